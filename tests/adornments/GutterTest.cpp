// The gutter beside a memo in one parent window: numbers aligned with the memo's lines at
// every scroll position, the width rule, bookmarks from the keys and through edits.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "adornments/ZorvaGutter.h"
#include "platform/core/Clock.h"
#include "platform/core/Stream.h"
#include "platform/core/SysUtils.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/RecordingCanvas.h"
#include "platform/window/CustomControl.h"
#include "platform/window/Messages.h"

namespace zorva {
namespace {

// Checks a gutter linked to a memo in two ways: by what the recording canvas logged and by what
// the gutter's getters report. The Gutter fixture places both controls in one window, fills the
// memo with forty lines and links the two last. Tests then scroll, fold, edit or send messages;
// those about drawing call numbers(), which forces a fresh paint and reads it back. The test of a
// memo destroyed first stands outside the fixture, whose destructor cuts the link itself.
UnicodeString numberedParagraphs(int count) {
  UnicodeString text;
  for (int i = 0; i < count; ++i) text += (i > 0 ? u"\r\n" : u"") + UnicodeString(u"line");
  return text;
}

// A window with the gutter at x 0..30 and the memo beside it, both at y 10; lines 14 high.
struct Gutter : ::testing::Test {
  TVirtualClock clock{1000};
  TRecordingCanvas canvas;
  THeadlessHostFactory factory{clock, &canvas};
  TCustomControl window{nullptr};
  TZorvaMemo memo{nullptr};
  TZorvaGutter gutter{nullptr};

  Gutter() {
    canvas.Logging = false;
    window.setHostFactory(&factory);
    window.SetBounds(0, 0, 500, 300);
    memo.setBorderStyle(bsNone);
    memo.setUpdateMode(umImmediate);
    memo.setScrollTime(0);
    memo.setWordWrap(false);
    memo.SetBounds(30, 10, 400, 150);
    memo.setParent(&window);
    gutter.SetBounds(0, 10, 30, 150);
    gutter.setParent(&window);
    window.HandleNeeded();
    memo.setText(numberedParagraphs(40));
    gutter.setZorvaMemo(&memo);
  }
  // The destructor body runs before the members are destroyed, so the link is cut while gutter and
  // memo both still exist.
  ~Gutter() override { gutter.setZorvaMemo(nullptr); }

  // The numbers the gutter drew in the last paint, with their baselines in window coordinates.
  std::vector<std::pair<UnicodeString, int32_t>> numbers() {
    // Pending work runs first and its drawing goes away with the log, so what is read below comes
    // from the repaint requested here.
    factory.PumpMessages();
    canvas.ClearDrawLog();
    window.Invalidate();
    factory.PumpMessages();
    std::vector<std::pair<UnicodeString, int32_t>> out;
    // Both controls draw into the same canvas, so x tells them apart: the gutter covers 0 to 30
    // and the memo begins at 30.
    for (const TDrawCall& c : canvas.CallsOf(TDrawKind::Text, 0))
      if (c.X < 30) out.emplace_back(c.Text, c.Baseline);
    return out;
  }
  void key(char16_t digit, bool shift) {
    // The key message carries no modifiers, so Ctrl and Shift come from the factory's key state,
    // which is emptied afterwards to keep later messages free of them.
    factory.KeyShiftState = TShiftState{TShiftStateE::ssCtrl};
    if (shift) factory.KeyShiftState.include(TShiftStateE::ssShift);
    memo.Perform(WM_KEYDOWN, digit, 0);
    factory.KeyShiftState = {};
  }
  TParagraphsList& list() { return memo.getIParList(); }
};

TEST_F(Gutter, NumbersSitOnTheBaselinesOfTheMemosLinesAtEveryScrollPosition) {
  for (int32_t top : {0, 14, 100, 14 * 30}) {
    memo.setTopOrigin(top);
    const auto drawn = numbers();
    ASSERT_FALSE(drawn.empty()) << top;
    for (const auto& [text, baseline] : drawn) {
      const int32_t line = std::stoi(std::string(text.begin(), text.end())) - 1;
      // The origin is read back from the memo, so the check holds wherever the memo really
      // scrolled. With an origin of 100, line index 7 starts at 98 and its baseline is 10 + 98 -
      // 100 = 8 plus the line base.
      EXPECT_EQ(baseline, 10 + line * 14 - memo.getTopOrigin() + memo.getLineBase()) << "top " << top;
    }
    // The division picks the line cut by the top edge: 100 / 14 + 1 gives 8, so a partly visible
    // line is numbered too.
    EXPECT_EQ(drawn.front().first, IntToStr(memo.getTopOrigin() / 14 + 1)) << top;
  }
}

TEST_F(Gutter, FoldedBlocksAndParagraphNumbersCountTheVisibleLines) {
  memo.MakeCollapsibleBlock(1, 3);
  memo.CollapseBlock(1, 1);
  auto drawn = numbers();
  // A number comes from the line's place in the whole text, its position from the visible rows.
  // Folding hides line indexes 2 and 3, so 5 follows 2.
  EXPECT_EQ(drawn[1].first, u"2");
  EXPECT_EQ(drawn[2].first, u"5");  // the line after the block, on the next row
  EXPECT_EQ(drawn[2].second, 10 + 2 * 14 + memo.getLineBase());
  memo.setWordWrap(true);
  memo.setText(u"a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a"
               u" a a a a a a a a a a a a a a a a a a a a a\r\nb");
  // Guards the checks below: if the first paragraph did not wrap, there would be two numbers with
  // or without paragraph numbering.
  ASSERT_GT(memo.getLineCount(), 2);
  gutter.setParagraphNumbers(true);
  drawn = numbers();  // nothing on the wrapped paragraph's later lines
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].first, u"1");
  EXPECT_EQ(drawn[1].first, u"2");
  EXPECT_EQ(drawn[1].second, 10 + (memo.getLineCount() - 1) * 14 + memo.getLineBase());
}

TEST_F(Gutter, TheLastEmptyLineGoesUnnumberedWhenAsked) {
  memo.setText(u"a\r\nb\r\n");
  EXPECT_EQ(numbers().size(), 3u);
  gutter.setIgnoreLastLineIfEmpty(true);
  EXPECT_EQ(numbers().size(), 2u);
}

TEST_F(Gutter, TheWidthFollowsTheDigitsTheLineCountNeeds) {
  gutter.setAutoWidth(true);
  // Measured with the gutter's own font on the same canvas, so the expected widths hold for
  // whatever font is set.
  const int32_t zero = [&] {
    TSize size;
    canvas.setFont(gutter.getFont());
    canvas.TextExtent(u"0", 1, size);
    return size.cx;
  }();
  // The pairs sit on both sides of each step: room for three digits is kept from 98 lines, before
  // the count reaches 100, and for four from 990. At 98 lines the width is (3 + 1) digit widths
  // plus 3.
  for (const auto& [lines, digits] : {std::pair{97, 2}, {98, 3}, {989, 3}, {990, 4}}) {
    memo.setText(numberedParagraphs(lines));
    EXPECT_EQ(gutter.getWidth(), (digits + 1) * zero + 3) << lines;
  }
}

TEST_F(Gutter, BookmarkKeysSetClearAndJumpEachSlotOnItsOwn) {
  // The offset of 2 inside the paragraph lets the jump below prove that it restores the exact
  // position and not just the line.
  memo.setSelStart(list().getStartOffset(5) + 2);
  key(u'3', true);
  EXPECT_EQ(gutter.getBookmarkLine(3), 5);
  key(u'4', true);  // a second one on the same line
  EXPECT_EQ(gutter.getBookmarkLine(4), 5);
  key(u'3', true);  // clears 3 only
  EXPECT_EQ(gutter.getBookmarkLine(3), -1);
  EXPECT_EQ(gutter.getBookmarkLine(4), 5);
  memo.setSelStart(0);
  key(u'4', false);
  EXPECT_EQ(memo.getSelStart(), list().getStartOffset(5) + 2);
  // The digit row by its position, whatever the layout types there: scan code 4 is "3".
  memo.setSelStart(list().getStartOffset(7));
  // Sent by hand because key() passes the digit as key code with a zero lParam. Here the scan code
  // travels in bits 16 to 23 of lParam.
  factory.KeyShiftState = {TShiftStateE::ssCtrl, TShiftStateE::ssShift};
  memo.Perform(WM_KEYDOWN, 0xDE, intptr_t{0x04} << 16);
  factory.KeyShiftState = {};
  EXPECT_EQ(gutter.getBookmarkLine(3), 7);
  gutter.setBookmarks(false);
  key(u'5', true);
  EXPECT_EQ(gutter.getBookmarkLine(5), -1);
}

TEST_F(Gutter, BookmarksFollowEditsAndGoWithTheirTextUnlessKept) {
  gutter.BookmarkPos(list().getStartOffset(6) + 2, 1);
  gutter.setKeepBookmarks(false);
  gutter.BookmarkPos(list().getStartOffset(8) + 2, 2);
  EXPECT_EQ(gutter.getBookmarkList(2)->getParOffset(), 0);  // at column 0
  memo.setSelStart(0);
  memo.SetSelTextBuf(u"new\r\n");
  EXPECT_EQ(gutter.getBookmarkLine(1), 7);
  EXPECT_EQ(gutter.getBookmarkLine(2), 9);
  // Deleting paragraph 9 (the second bookmark's) removes it; with KeepBookmarks on it stays.
  memo.setSelStart(list().getStartOffset(9));
  memo.setSelLength(list().getStartOffset(10) - memo.getSelStart());
  memo.SetSelTextBuf(u"");
  EXPECT_EQ(gutter.getBookmarkList(2), nullptr);
  gutter.setKeepBookmarks(true);
  gutter.BookmarkPos(list().getStartOffset(9) + 1, 2);
  memo.setSelStart(list().getStartOffset(8) + 2);
  // With its break "new" takes 5 characters and each "line" 6, so paragraph 8 starts at 47. The
  // selection runs from 49 to 59 and swallows the bookmark at 54, which must end up where the
  // deletion began, at 49.
  memo.setSelLength(list().getStartOffset(10) - memo.getSelStart());
  memo.SetSelTextBuf(u"");
  ASSERT_NE(gutter.getBookmarkList(2), nullptr);
  EXPECT_EQ(gutter.getBookmarkList(2)->getPos(), list().getStartOffset(8) + 2);
}

TEST_F(Gutter, NewContentClearsEveryBookmarkThroughTheHandlerThatMayRefuse) {
  gutter.BookmarkPos(0, 0);
  gutter.BookmarkPos(list().getStartOffset(2), 1);
  std::vector<int> asked;
  // Slots without a bookmark are not asked about, so only 0 and 1 are recorded. Refusing 1 keeps
  // that bookmark although the text was replaced.
  gutter.OnClearBookmark = [&](TObject*, TBookmarkRange index, TZorvaNavigator*, bool& accept) {
    asked.push_back(index);
    accept = index != 1;
  };
  const UnicodeString fresh = u"fresh";
  TMemoryStream stream;
  stream.WriteBuffer(fresh.data(), static_cast<int64_t>(fresh.size() * 2));
  stream.setPosition(0);
  memo.LoadFromStream(stream, false);
  EXPECT_EQ(asked, (std::vector<int>{0, 1}));
  EXPECT_EQ(gutter.getBookmarkList(0), nullptr);
  EXPECT_NE(gutter.getBookmarkList(1), nullptr);
  gutter.OnSetBookmark = [](TObject*, TBookmarkRange, TZorvaNavigator*, bool& accept) { accept = false; };
  EXPECT_FALSE(gutter.BookmarkLine(0, 5));
  EXPECT_EQ(gutter.getBookmarkList(5), nullptr);
}

TEST_F(Gutter, BookmarkIconsTakeTheirLinesPlace) {
  gutter.BookmarkPos(list().getStartOffset(2), 7);
  // Called only for the repaint it forces; the numbers it returns are not used.
  numbers();
  const auto bitmaps = canvas.CallsOf(TDrawKind::Bitmap, 0);
  ASSERT_EQ(bitmaps.size(), 1u);
  EXPECT_EQ(bitmaps[0].At.Y, 10 + 2 * 14 + 2);
  EXPECT_EQ(bitmaps[0].At.X, (28 - 10) / 2);
}

TEST_F(Gutter, OnDrawItemSuppliesEachLinesTextAndKeepsItUntilChanged) {
  gutter.BookmarkPos(0, 2);  // not drawn in this mode
  gutter.setOnDrawItem([](TObject*, int32_t line, UnicodeString& text, const TBitmap*&) {
    // Lines count from zero here. Odd ones leave the text as they received it, which shows that
    // the string is handed on from line to line.
    if (line % 2 == 0) text = u"#" + IntToStr(line);
  });
  const auto drawn = numbers();
  ASSERT_GE(drawn.size(), 4u);
  EXPECT_EQ(drawn[0].first, u"#0");
  EXPECT_EQ(drawn[1].first, u"#0");  // kept from the line before
  EXPECT_EQ(drawn[2].first, u"#2");
  EXPECT_TRUE(canvas.CallsOf(TDrawKind::Bitmap, 0).empty());
}

TEST_F(Gutter, ClicksReachItsEventsWithTheMemoLineUnderTheMouse) {
  memo.setTopOrigin(2 * 14 + 3);
  std::vector<std::pair<char, int32_t>> heard;  // (event, memo line under the mouse)
  gutter.OnClick = [&](TObject*) { heard.emplace_back('c', gutter.getMouseMemoLine()); };
  gutter.OnDblClick = [&](TObject*) { heard.emplace_back('2', gutter.getMouseMemoLine()); };
  gutter.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
    heard.emplace_back('u', gutter.getMouseMemoLine());
  };
  const auto mouse = [&](uint32_t msg, int32_t x, int32_t y, uintptr_t keys) {
    window.Perform(msg, keys, PointToLParam(x, y));
  };
  const int32_t y = 10 + 14 + 5;  // window y of the gutter's second line: memo line 3
  mouse(WM_MOUSEMOVE, 5, y, 0);
  mouse(WM_LBUTTONDOWN, 5, y, MK_LBUTTON);
  mouse(WM_MOUSEMOVE, 200, y + 14, MK_LBUTTON);  // over the memo, still the gutter's
  mouse(WM_LBUTTONUP, 200, y + 14, 0);
  mouse(WM_MOUSEMOVE, 5, y, 0);
  mouse(WM_LBUTTONDOWN, 5, y, MK_LBUTTON);
  mouse(WM_LBUTTONUP, 5, y, 0);
  mouse(WM_LBUTTONDBLCLK, 5, y, MK_LBUTTON);
  mouse(WM_LBUTTONUP, 5, y, 0);
  // The order is part of the check: a click is reported before its mouse-up, and the release after
  // a double click brings a click of its own.
  const std::vector<std::pair<char, int32_t>> expected = {{'u', 4}, {'c', 3}, {'u', 3}, {'2', 3}, {'c', 3}, {'u', 3}};
  EXPECT_EQ(heard, expected) << "a release outside is no click";
  EXPECT_EQ(memo.getSelStart(), 0) << "the memo saw none of it";
}

TEST(GutterLinks, AMemoDestroyedFirstLeavesTheGutterUnlinked) {
  TZorvaGutter gutter(nullptr);
  {
    TZorvaMemo memo(nullptr);
    gutter.setZorvaMemo(&memo);
    gutter.BookmarkPos(0, 1);
  }
  EXPECT_EQ(gutter.getZorvaMemo(), nullptr);
  EXPECT_EQ(gutter.getBookmarkList(1), nullptr);
}

}  // namespace
}  // namespace zorva
