// The caret and the selection as the window shows them, and the edit commands' queries.
#include <gtest/gtest.h>

#include "MemoFixture.h"
#include "text_model/ParAccessors.h"

namespace zorva {
namespace {

using test::TRecordingListener;

// The update mode leaves its background default before the window exists, because creating the
// window in that mode also starts the format thread. "second line" begins at position 9, after
// seven characters, the CR and the LF.
struct MemoCaret : test::MemoFixture {
  MemoCaret() {
    memo.setUpdateMode(umImmediate);
    memo.setText(u"abc def\r\nsecond line");
    showWindow();
    memo.SetFocus();
  }
  const THeadlessHost::TCaretState& caret() { return THeadlessHostFactory::HostOf(memo)->getCaret(); }
};

// Narrow and wide letters, kerned pairs and a bold that measures wider.
struct MemoCaretPixels : MemoCaret {
  // Letter widths differ and the kerning is negative, so a position found by multiplying a single
  // character width would miss. The narrow bounds make the longer texts wrap.
  MemoCaretPixels() {
    canvas.setCharWidth(u'i', 3);
    canvas.setCharWidth(u'W', 11);
    canvas.setKerning(u'A', u'V', -2);
    canvas.setKerning(u'V', u'A', -1);
    memo.SetBounds(0, 0, 130, 200);
  }
};

// Position 11 is two characters into the second paragraph, which starts at 9, so the caret stands
// 2 * 7 pixels right of the margin and one line down. Losing the focus destroys the caret instead
// of hiding it.
TEST_F(MemoCaret, FocusCreatesTheCaretAtTheCaretPosition) {
  ASSERT_TRUE(caret().Visible());
  EXPECT_EQ(caret().Width, 1);
  EXPECT_EQ(caret().Height, memo.getLineHeightRT());
  memo.setSelStart(11);  // "se|cond"
  EXPECT_EQ(caret().X, memo.getLeftMargin() + 2 * 7);
  EXPECT_EQ(caret().Y, memo.getLineHeightRT());
  EXPECT_EQ(memo.getCaretY(), memo.getLineHeightRT());
  memo.Perform(WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(caret().Created);
}

// The cases share one control and run in order, each building on the state left before it. The
// width 4 set while display only creates no caret, yet the caret has it once the control is
// editable again.
TEST_F(MemoCaret, CaretWidthDisplayOnlyAndOverwriteRecreateIt) {
  struct Case {
    const char* what;
    void (*set)(TZorvaMemo&);
    bool created;
    int32_t width;
  };
  // Integer division: a line height below 14 gives a caret 1 pixel wide, 14 to 27 gives 2.
  const int32_t automatic = memo.getLineHeightRT() / 14 + 1;
  const Case cases[] = {
      {"fixed width", [](TZorvaMemo& m) { m.setCaretWidth(5); }, true, 5},
      {"automatic width", [](TZorvaMemo& m) { m.setCaretWidth(0); }, true, automatic},
      {"display only", [](TZorvaMemo& m) { m.setDisplayOnly(true); }, false, 0},
      {"width while display only", [](TZorvaMemo& m) { m.setCaretWidth(4); }, false, 0},
      {"recreated while display only", [](TZorvaMemo& m) { m.UpdateCaret(true); }, false, 0},
      {"focus while display only",
       [](TZorvaMemo& m) {
         m.Perform(WM_KILLFOCUS, 0, 0);
         m.Perform(WM_SETFOCUS, 0, 0);
       },
       false, 0},
      {"editable again", [](TZorvaMemo& m) { m.setDisplayOnly(false); }, true, 4},
      // With zmoWideOverwriteCaret (a default) and no selection: the width of the character.
      {"overwrite", [](TZorvaMemo& m) { m.setOverwrite(true); }, true, 7},
      {"overwrite over a selection",
       [](TZorvaMemo& m) {
         m.setOverwrite(false);
         m.setSelLength(2);
         m.setOverwrite(true);
       },
       true, 4},
      {"overwrite at a paragraph end", [](TZorvaMemo& m) { m.setSelStart(7); }, true, 1},
  };
  for (const Case& c : cases) {
    c.set(memo);
    EXPECT_EQ(caret().Created, c.created) << c.what;
    // Rows that expect no caret carry 0 as a filler, so their width is not compared.
    if (c.created) {
      EXPECT_EQ(caret().Width, c.width) << c.what;
    }
  }
  // The property still reads 4 although overwrite showed carets 7 and 1 wide: those widths are for
  // display and are not stored in it.
  EXPECT_EQ(memo.getCaretWidth(), 4);
}

// SelectAll leaves the caret at the end, 20 here, and the length counts from the caret, hence -20.
// Setting the same position again reports nothing, while inserting X at 2 moves the caret to 3 and
// counts as a move.
TEST_F(MemoCaret, SelectionMovesAreReportedOnce) {
  int moves = 0;
  memo.OnSelMove = [&](TObject*) { ++moves; };
  TRecordingListener listener;
  memo.getNotifyList().Add(&listener);
  memo.SelectAll();
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(memo.getSelStart(), memo.getCharCount());
  EXPECT_EQ(memo.getSelLength(), -memo.getCharCount());
  EXPECT_EQ(memo.getSelStartNav().getPos(), 0);
  memo.setSelStart(2);
  EXPECT_EQ(moves, 2);
  memo.setSelStart(2);
  EXPECT_EQ(moves, 2) << "nothing moved";
  memo.SetSelTextBuf(u"X");
  EXPECT_EQ(moves, 3) << "the caret went behind the new text";
  ASSERT_FALSE(listener.events.empty());
  EXPECT_TRUE(listener.events.back().contains(zmeSelMove));
  // The listener is a local and the memo a fixture member that outlives it, so the list must let
  // go of it here.
  memo.getNotifyList().Remove(&listener);
}

// In "hello", -2 from 5 reaches back to 3, 100 from 1 is cut to 4 at the end of the text, and -100
// from 1 is cut to -1 at its start.
TEST_F(MemoCaret, SelectionLengthIsClampedAndSignedFromTheCaret) {
  memo.setText(u"hello");
  memo.setSelStart(5);
  memo.setSelLength(-2);
  EXPECT_EQ(memo.getSelStart(), 5);
  EXPECT_EQ(memo.getSelStartNav().getPos(), 3);
  memo.setSelStart(1);
  memo.setSelLength(100);
  EXPECT_EQ(memo.getSelLength(), 4);
  memo.setSelLength(-100);
  EXPECT_EQ(memo.getSelLength(), -1);
}

TEST_F(MemoCaret, StyleChangesAtTheCaretAreReported) {
  memo.setStaticFormat(true);
  // The literal is split because c and d are hex digits that would otherwise join the escape. The
  // code itself takes position 2, so c is at 3 and d at 4.
  memo.setText(u"ab\x02" u"cd");  // cd is bold
  int styleChanges = 0;
  memo.OnStyleChange = [&](TObject*) { ++styleChanges; };
  TRecordingListener listener;
  memo.getNotifyList().Add(&listener);
  memo.setSelStart(4);
  EXPECT_EQ(styleChanges, 1);
  EXPECT_TRUE(memo.getSelStyle().contains(zfsBold));
  ASSERT_EQ(listener.events.size(), 1u);
  EXPECT_EQ(listener.events[0], (TzmEvents{zmeSelMove, zmeStyleChange})) << "one call carries both";
  memo.setSelStart(5);
  EXPECT_EQ(styleChanges, 1);
  memo.getNotifyList().Remove(&listener);
}

// Display only drops the request for Tab although WantTabs is still on; the other flags stay.
TEST_F(MemoCaret, DialogCodeAsksForTabOnlyWhenItIsTyped) {
  const intptr_t always = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
  EXPECT_EQ(memo.Perform(WM_GETDLGCODE, 0, 0), always | DLGC_WANTTAB);
  memo.setDisplayOnly(true);
  EXPECT_EQ(memo.Perform(WM_GETDLGCODE, 0, 0), always);
  memo.setDisplayOnly(false);
  memo.setWantTabs(false);
  EXPECT_EQ(memo.Perform(WM_GETDLGCODE, 0, 0), always);
}

// A display-only control refuses copying and selecting too, whereas a read-only one allows both.
// Empty text can be pasted into but has nothing to select. CanDelete has no column of its own: it
// is held to the value for cut.
TEST(MemoEditCommands, WhatTheActionsMayDo) {
  struct Case {
    const char* what;
    const char16_t* text;
    int32_t selLength;
    bool readOnly, displayOnly;
    bool cut, copy, paste, selectAll;
  };
  const Case cases[] = {
      {"editable, nothing selected", u"abc", 0, false, false, false, false, true, true},
      {"editable, a selection", u"abc", 2, false, false, true, true, true, true},
      {"read-only, a selection", u"abc", 2, true, false, false, true, false, true},
      {"display only, a selection", u"abc", 2, false, true, false, false, false, false},
      {"empty text", u"", 0, false, false, false, false, true, false},
  };
  for (const Case& c : cases) {
    TZorvaMemo m(nullptr);
    m.setText(c.text);
    m.setSelLength(c.selLength);
    m.setReadOnly(c.readOnly);
    m.setDisplayOnly(c.displayOnly);
    EXPECT_EQ(m.CanCut(), c.cut) << c.what;
    EXPECT_EQ(m.CanDelete(), c.cut) << c.what;
    EXPECT_EQ(m.CanCopy(), c.copy) << c.what;
    EXPECT_EQ(m.CanPaste(), c.paste) << c.what;
    EXPECT_EQ(m.CanSelectAll(), c.selectAll) << c.what;
  }
}

TEST(MemoEditCommands, ClearSelectionDeletesIt) {
  TZorvaMemo m(nullptr);
  m.setText(u"abcdef");
  m.setSelStart(1);
  m.setSelLength(3);
  m.ClearSelection();
  EXPECT_EQ(m.getText(), u"aef");
  EXPECT_EQ(m.getSelStart(), 1);
}

}  // namespace
}  // namespace zorva

namespace zorva {
namespace {

// The caret of every position, read back through the hit test, is that position again.
TEST_F(MemoCaretPixels, EveryPositionMapsToPixelsAndBack) {
  struct Case {
    const char* name;
    bool wrap;
    TAlignment alignment;
    bool justified;
    int32_t leftOrigin;
    const char16_t* text;
  } cases[] = {
      {"wrapped", true, taLeftJustify, false, 0, u"AVAV WAVA iii Wide words wrap over the lines here\r\nAV"},
      {"justified", true, taLeftJustify, true, 0, u"aa b ccc d ee f ggg h ii jj k lll m nn AVA WA"},
      {"tabbed", false, taLeftJustify, false, 0, u"a\tbbb\tAV\t\tWd\r\n\tx"},
      {"tabbed, scrolled sideways", false, taLeftJustify, false, 12, u"a\tbbb\tAV\t\tWd\r\n\tx"},
      {"right", true, taRightJustify, false, 0, u"in a Wide line AVA here\r\nsecond"},
      {"centre", true, taCenter, false, 0, u"odd iii width VAV\r\nxWx"},
  };
  for (const Case& c : cases) {
    memo.setWordWrap(c.wrap);
    memo.setAlignment(c.alignment);
    memo.setJustified(c.justified);
    memo.setText(c.text);
    memo.SetTopLeft(0, c.leftOrigin, 0);
    TZorvaNavigator nav(&memo);
    for (int32_t pos = 0; pos <= memo.getCharCount(); ++pos) {
      nav.setPos(pos);
      // An offset equal to the paragraph length is the place before the CR and is tested; one more
      // lies between CR and LF and is skipped.
      if (nav.getParOffset() > GetParLength(nav.getPar())) continue;  // inside a break
      memo.setSelStart(pos);
      // The window's caret must first agree with the computed position; the hit test then starts
      // from the computed one, with Y telling wrapped lines apart.
      ASSERT_EQ(caret().X, memo.getCaretX()) << c.name << " " << pos;
      nav.setDisplayPos({memo.getCaretX(), memo.getCaretY()});
      EXPECT_EQ(nav.getPos(), pos) << c.name << ": caret at " << memo.getCaretX() << ", " << memo.getCaretY();
    }
  }
}

}  // namespace
}  // namespace zorva
