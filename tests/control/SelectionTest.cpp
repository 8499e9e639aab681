// The selection model: signed selections, the selected text, line, column and paragraph,
// column blocks with virtual columns, word selection, the independent caret, keeping a
// selection across an edit and the batching of OnSelMove.
#include <gtest/gtest.h>

#include <stdexcept>

#include "PaintFixture.h"

namespace zorva {
namespace {

// 7 pixels per unit, margins 8, lines 14 high; no word wrap unless a test turns it on.
struct Selection : test::PaintFixture {
  // Counts OnSelMove calls. Tests set it back to 0 after loading their text, so that only the
  // steps they examine are counted.
  int moves = 0;
  Selection() {
    memo.setWordWrap(false);
    memo.HandleNeeded();
    memo.OnSelMove = [this](TObject*) { ++moves; };
  }
  // Adds to the options already set, and they stay set for the rest of the test. To take one away,
  // a test subtracts it from getOptions().
  void withOptions(TZorvaMemoOptions add) { memo.setOptions(memo.getOptions() + add); }
  // Reads the caret from the headless host instead of the memo, so a test can check the position
  // that reached the host as well as the one the memo reports.
  const THeadlessHost::TCaretState& caret() { return THeadlessHostFactory::HostOf(memo)->getCaret(); }
};

TEST_F(Selection, TheLengthIsSignedFromTheCaretAndClampedToTheText) {
  struct Case {
    int32_t start, length;
    // selStart is the caret, whichever end of the range that is. anchorNav is the lower end,
    // selStart + min(selLength, 0): 5 - 2 = 3 in the first row, but 1 in the second, where the
    // range runs forwards.
    int32_t selStart, selLength, anchorNav;
    const char16_t* selText;
  } cases[] = {
      {5, -2, 5, -2, 3, u"lo"},     // caret at the end, anchor two back
      {1, 100, 1, 4, 1, u"ello"},   // clamped at the end of the text
      {1, -100, 1, -1, 0, u"h"},    // and at its start
      {2, 0, 2, 0, 2, u""},
  };
  memo.setText(u"hello");
  for (const Case& c : cases) {
    memo.setSelStart(c.start);
    memo.setSelLength(c.length);
    EXPECT_EQ(memo.getSelStart(), c.selStart) << c.start << " " << c.length;
    EXPECT_EQ(memo.getSelLength(), c.selLength) << c.start << " " << c.length;
    EXPECT_EQ(memo.getSelStartNav().getPos(), c.anchorNav) << c.start << " " << c.length;
    EXPECT_EQ(memo.getSelText(), c.selText) << c.start << " " << c.length;
  }
  memo.setSelStart(4);
  memo.setSelLength(-3);
  // The first length selected "ell", from 1 to 4. The second is measured from caret 4 again, not
  // from the end at 1, and is cut from 2 to 1 because the text ends at 5.
  memo.setSelLength(2) /* from the same caret, now forwards */;
  EXPECT_EQ(memo.getSelText(), u"o");
  EXPECT_EQ(memo.getSelStart(), 4);
}

TEST_F(Selection, SelTextReadsBreaksAsCrLfAndWritingPutsVirtualColumnsFirst) {
  // The lone line feed is stored as a two-position break: "ab" is 0 and 1, the break 2 and 3, "cd"
  // 4 and 5. Four positions from 1 therefore take in b, the whole break and c.
  memo.setText(u"ab\ncd");
  memo.setSelStart(1);
  memo.setSelLength(4);
  EXPECT_EQ(memo.getSelText(), u"b\r\nc");
  EXPECT_EQ(memo.GetTextPart(3, 100), u"\ncd") << "from the second half of a break, as far as the text goes";
  EXPECT_EQ(memo.GetTextPart(-4, 2), u"ab");

  withOptions({zmoKeepColumnPos});
  memo.setSelStart(0);
  memo.setSelCol(5);  // three virtual spaces after "ab"
  memo.setSelText(u"x");
  EXPECT_EQ(memo.getText(), u"ab   x\r\ncd");
  // The three virtual spaces have become text. If they were still pending, the caret's column
  // would count them twice.
  EXPECT_TRUE(memo.getExtraCols().empty());
  memo.setOptions(memo.getOptions() - TZorvaMemoOptions{zmoPutExtraSpaces});
  // The first line is now six characters and a break, so "cd" starts at 8. Column 4 is two past
  // its end, and y still lands directly after d.
  memo.setSelStart(8);
  memo.setSelCol(4);
  memo.setSelText(u"y");
  EXPECT_EQ(memo.getText(), u"ab   x\r\ncdy") << "without zmoPutExtraSpaces the blanks stay virtual";
}

TEST_F(Selection, LineColumnAndParagraph) {
  memo.setText(u"abc\r\ndefgh\r\ni");
  // Without word wrap each paragraph is one line, so line and paragraph numbers agree here. The
  // lines start at 0, 5 and 12.
  memo.setSelLine(1);
  EXPECT_EQ(memo.getSelStart(), 5);
  EXPECT_EQ(memo.getSelLine(), 1);
  memo.setSelCol(3);
  EXPECT_EQ(memo.getSelStart(), 8);
  EXPECT_EQ(memo.getSelCol(), 3);
  memo.setSelCol(10);
  EXPECT_EQ(memo.getSelStart(), 10) << "at most the line's end";
  EXPECT_TRUE(memo.getExtraCols().empty()) << "no virtual columns without zmoKeepColumnPos";
  memo.setSelLine(-3);
  EXPECT_EQ(memo.getSelStart(), 0) << "negative lines count as 0";
  memo.setSelLine(99);
  EXPECT_EQ(memo.getSelLine(), 2);
  memo.setSelPar(1);
  EXPECT_EQ(memo.getSelStart(), 5);
  EXPECT_EQ(memo.getSelPar(), 1);
  memo.setSelPar(-1);
  EXPECT_EQ(memo.getSelPar(), 0);
  memo.setSelPar(7);
  EXPECT_EQ(memo.getSelPar(), 2);

  // With zmoKeepColumnPos the missing columns become virtual spaces, and the caret is drawn
  // where they end.
  withOptions({zmoKeepColumnPos});
  memo.SetFocus();
  memo.setSelPar(0);
  memo.setSelCol(10);
  EXPECT_EQ(memo.getSelStart(), 3);
  // The line has three characters, so 10 - 3 = 7 columns are virtual. They are not part of the
  // text: the position stays 3, while the column and the caret's x count them.
  EXPECT_EQ(memo.getExtraCols(), u"       ");
  EXPECT_EQ(memo.getSelCol(), 10);
  EXPECT_EQ(memo.getCaretX(), 8 + 10 * 7);
  EXPECT_EQ(caret().X, 8 + 10 * 7);
}

TEST_F(Selection, SelLineUnderWordWrapFormatsUpToTheLine) {
  memo.setWordWrap(true);
  memo.setUpdateMode(umOnNeed);
  UnicodeString text;
  for (int i = 0; i < 200; ++i) text += u"aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa\r\n";
  memo.setText(text);  // each paragraph wraps to several lines
  memo.setSelLine(301);
  TZorvaNavigator nav(&memo);
  // A separate navigator looks up the same line, so the expected position need not be written down
  // and does not depend on where the lines wrap.
  nav.setTrueLineNumber(301);
  EXPECT_EQ(memo.getSelStart(), nav.getPos());
  EXPECT_EQ(memo.getSelLine(), 301);
  EXPECT_GT(memo.getSelPar(), 0);
  EXPECT_LT(memo.getSelPar(), 300) << "the line lies in formatted paragraphs, not 300 one-line ones";
}

TEST_F(Selection, ColumnBlockSelectReadAndReport) {
  memo.setText(u"abcdef\r\nab\r\nabcdefgh");
  moves = 0;
  memo.SelectBlock(2, 0, 5, 2);
  EXPECT_TRUE(memo.getColumnBlockSelection());
  EXPECT_EQ(memo.SelectedBlockText(), u"cde\r\n\r\ncde\r\n");
  EXPECT_EQ(memo.getSelText(), u"cde\r\n\r\ncde\r\n");
  EXPECT_EQ(memo.getSelStart(), 12 + 5) << "the caret at the stop corner";
  EXPECT_TRUE(memo.getExtraCols().empty());
  EXPECT_EQ(memo.getColumnBlockXY(), (TRect{2, 0, 5, 2}));
  EXPECT_EQ(moves, 1) << "one report for the whole selection";

  memo.SelectBlock(5, 2, 2, 0);  // corners the other way round
  EXPECT_EQ(memo.getColumnBlockXY(), (TRect{2, 0, 5, 2}));
  EXPECT_EQ(memo.getSelStart(), 2);
  EXPECT_GT(memo.getSelLength(), 0);

  // Both corners fall on position 10, the end of "ab", so the signed length is 0. Only the virtual
  // columns, 5 - 2 = 3, tell the stop corner from the start corner.
  memo.SelectBlock(2, 1, 5, 1);  // the short line alone
  EXPECT_EQ(memo.getSelStart(), 8 + 2);
  EXPECT_EQ(memo.getSelLength(), 0);
  EXPECT_EQ(memo.getExtraCols(), u"   ");
  EXPECT_EQ(memo.SelectedBlockText(), u"") << "an empty selection has no block text";

  memo.SelectBlock(1, -4, 3, 50);  // lines clamped to the paragraphs
  EXPECT_EQ(memo.getColumnBlockXY(), (TRect{1, 0, 3, 2}));

  memo.setSelLength(memo.getSelLength());
  EXPECT_FALSE(memo.getColumnBlockSelection()) << "any length written ends the block";
  EXPECT_EQ(memo.getColumnBlockXY(), (TRect{}));

  memo.SelectBlock(2, 0, 5, 2);
  TMemoryStream stream;
  // Eight UTF-16 units are 16 bytes. The position must go back to 0 afterwards, or loading would
  // begin at the end of what was written.
  stream.WriteBuffer(u"new text", 16);
  stream.setPosition(0);
  memo.LoadFromStream(stream, false);
  EXPECT_FALSE(memo.getColumnBlockSelection()) << "a new text has no block";

  memo.setWordWrap(true);
  memo.setSelStart(0);
  memo.SelectBlock(2, 0, 5, 2);
  EXPECT_FALSE(memo.getColumnBlockSelection()) << "no blocks under word wrap";
}

TEST_F(Selection, ColumnBlocksCountTabsAsColumnsToTheNextStop) {
  memo.setTabStops(4);
  memo.setText(u"a\tbcdef\r\nabcdefgh\r\n\tx");
  memo.SelectBlock(2, 0, 6, 2);
  // Line 0: the tab spans columns 1..3, so the block starts with it; "bc" are columns 4 and 5.
  // Line 2: column 2 lies inside its tab (0..3); x is column 4 and the line ends before 6.
  EXPECT_EQ(memo.SelectedBlockText(), u"\tbc\r\ncdef\r\n\tx\r\n");
  EXPECT_EQ(memo.getExtraCols(), u" ") << "the caret's line ends at column 5";
}

TEST_F(Selection, DeletingAColumnBlockCutsEachLineAndLeavesTheCaretOnItsLine) {
  struct Case {
    const char* what;
    const char16_t* typed;
    const char16_t* text;
    int32_t caret;
  } cases[] = {
      {"deleted", u"", u"abf\r\nab\r\nabfgh", 9 + 2},
      {"typed over", u"XY", u"abf\r\nab\r\nabXYfgh", 9 + 4},
  };
  for (const Case& c : cases) {
    memo.setText(u"abcdef\r\nab\r\nabcdefgh");
    // After the cut, "abf" and "ab" with their breaks take 5 + 4 = 9 positions, so the last line
    // starts at 9 and the caret at column 2 is 11. Typed text goes in on the caret's line alone,
    // which moves it on to 13.
    memo.SelectBlock(2, 0, 5, 2);
    int changes = 0;
    memo.OnChange = [&](TObject*) { ++changes; };
    memo.setSelText(c.typed);
    // The handler refers to the local counter, so it must be gone before the next round's setText
    // could call it.
    memo.OnChange = nullptr;
    EXPECT_EQ(memo.getText(), c.text) << c.what;
    EXPECT_EQ(memo.getSelStart(), c.caret) << c.what;
    EXPECT_FALSE(memo.getColumnBlockSelection()) << c.what;
    EXPECT_LE(changes, 2) << c.what << ": the block goes in one pass";
    memo.CheckIntegrity();
  }
  // The caret at the start corner stays on the first line.
  memo.setText(u"abcdef\r\nabcdef");
  memo.SelectBlock(4, 1, 1, 0);
  memo.ClearSelection();
  EXPECT_EQ(memo.getText(), u"aef\r\naef");
  EXPECT_EQ(memo.getSelStart(), 1);
}

TEST_F(Selection, AColumnBlockPaintsItsColumnsOnEachOfItsLines) {
  memo.setHideSelection(false);
  show(u"abcdef\r\nab\r\nabcdefgh\r\nnot in it");
  memo.SelectBlock(2, 0, 5, 2);
  paint();
  const auto inverted = lineCalls(TDrawKind::Invert);
  ASSERT_EQ(inverted.size(), 3u) << "one range per line, the short one too, no break marks";
  // Columns 2 to 5 at 7 pixels each, after the margin of 8, give x from 22 to 43. Top and bottom
  // are the same for all three lines because the rectangles are relative to the line, not the
  // window.
  for (const TDrawCall& c : inverted) EXPECT_EQ(c.Rect, (TRect{8 + 14, 0, 8 + 35, 14}));

  withOptions({zmoWindowsSelColors});
  paint();
  EXPECT_TRUE(lineCalls(TDrawKind::Invert).empty());
  std::vector<UnicodeString> selected;
  for (const TDrawCall& c : texts())
    if (c.FontColor == clHighlightText) selected.push_back(c.Text);
  // The short line has no characters in the block, so two texts are expected here but three
  // background fills below.
  EXPECT_EQ(selected, (std::vector<UnicodeString>{u"cde", u"cde"})) << "the block's characters in selection colours";
  int fills = 0;
  for (const TDrawCall& f : lineCalls(TDrawKind::Fill))
    fills += f.Rect == TRect{8 + 14, 0, 8 + 35, 14} && f.FillRGB == ColorToRGB(clHighlight);
  EXPECT_EQ(fills, 3);

  memo.SetTopLeft(0, 7, 0);  // scrolled sideways by one unit
  memo.setOptions(memo.getOptions() - TZorvaMemoOptions{zmoWindowsSelColors});
  paint();
  for (const TDrawCall& c : lineCalls(TDrawKind::Invert)) EXPECT_EQ(c.Rect, (TRect{8 + 7, 0, 8 + 28, 14}));
}

TEST_F(Selection, SelectWordsWidensToWholeWords) {
  memo.setText(u"one two, three\r\nfour");
  struct Case {
    const char* what;
    int32_t start, length;
    // extendEnd false widens only the start: from "w" at 5 the range grows back to 4 and still
    // ends at 6, giving "tw".
    bool extendEnd, large;
    const char16_t* selected;
    int32_t selLength;
  } cases[] = {
      {"inside one word", 5, 1, true, false, u"two", 3},
      {"over two words", 1, 5, true, false, u"one two", 7},
      {"start only", 5, 1, false, false, u"tw", 2},
      {"large: the delimiters after it", 5, 1, true, true, u"two, ", 5},
      {"caret at the start", 6, -1, true, false, u"two", -3},
      {"to the paragraph end", 10, 1, true, true, u"three", 5},
  };
  for (const Case& c : cases) {
    // Set or cleared explicitly in every round, because options outlive the case that set them.
    memo.setOptions(c.large ? memo.getOptions() + TZorvaMemoOptions{zmoLargeWordSelect}
                            : memo.getOptions() - TZorvaMemoOptions{zmoLargeWordSelect});
    memo.setSelStart(c.start);
    memo.setSelLength(c.length);
    memo.SelectWords(c.extendEnd);
    EXPECT_EQ(memo.getSelText(), c.selected) << c.what;
    EXPECT_EQ(memo.getSelLength(), c.selLength) << c.what;
  }
}

TEST_F(Selection, TheIndependentCaretMovesWhileTheSelectionStays) {
  memo.setText(u"hello world");
  memo.SetFocus();
  memo.setSelStart(6);
  memo.setSelLength(5);
  // From here getSelStart gives the independent caret, while getSelText still reads the selection
  // from 6 to 11.
  memo.MoveCp(2);
  EXPECT_EQ(memo.getSelStart(), 2);
  EXPECT_EQ(memo.getSelText(), u"world");
  EXPECT_EQ(caret().X, 8 + 2 * 7);
  memo.MoveCp(500);
  EXPECT_EQ(memo.getSelStart(), 11) << "clamped to the text";
  // The length counts from the selection's own caret at 6, not from the independent one at 11,
  // which would have given "ld".
  memo.setSelLength(-2);  // the caret rejoins the selection's caret end
  EXPECT_EQ(memo.getSelStart(), 6);
  EXPECT_EQ(memo.getSelText(), u"o ");
}

TEST_F(Selection, KeptSelectionsFollowAnEditAtTheCaret) {
  struct Case {
    const char* what;
    TZorvaMemoOptions options;
    int32_t independentCaret;  // -1: the caret stays the selection's end
    const char16_t* text;
    const char16_t* selected;
    int32_t caret;
  } cases[] = {
      {"persistent", {zmoNoOverwriteBlocks, zmoPersistentBlocks}, 1, u"oxne two", u"two", 2},
      {"not persistent", {zmoNoOverwriteBlocks}, -1, u"one xtwo", u"", 5},
  };
  for (const Case& c : cases) {
    // Starts from the defaults each time, so the persistent option of the first case does not
    // reach the second.
    memo.setOptions(kDefaultMemoOptions + c.options);
    memo.setText(u"one two");
    memo.setSelStart(4);
    memo.setSelLength(3);
    if (c.independentCaret >= 0) memo.MoveCp(c.independentCaret);
    // The edit must stand between this call and EndKeepBlock. In the first case x goes in at 1,
    // before the block, and "two" stays selected although it has moved from 4 to 5.
    memo.PrepareKeepBlock();
    memo.setSelText(u"x");
    memo.EndKeepBlock();
    EXPECT_EQ(memo.getText(), c.text) << c.what;
    EXPECT_EQ(memo.getSelText(), c.selected) << c.what;
    EXPECT_EQ(memo.getSelStart(), c.caret) << c.what << ": the caret after the typed character";
  }
  // A column block keeps its columns relative to its ends, and its lines move with the text.
  memo.setOptions(kDefaultMemoOptions + TZorvaMemoOptions{zmoNoOverwriteBlocks, zmoPersistentBlocks});
  memo.setText(u"zz\r\nabcdef\r\nabcdef");
  memo.SelectBlock(2, 1, 4, 2);
  memo.MoveCp(0);
  memo.PrepareKeepBlock();
  memo.setSelText(u"\r\n");
  memo.EndKeepBlock();
  EXPECT_EQ(memo.getText(), u"\r\nzz\r\nabcdef\r\nabcdef");
  EXPECT_TRUE(memo.getColumnBlockSelection());
  EXPECT_EQ(memo.getColumnBlockXY(), (TRect{2, 2, 4, 3}));
  EXPECT_EQ(memo.SelectedBlockText(), u"cd\r\ncd\r\n");
  EXPECT_EQ(memo.getSelStart(), 2) << "the independent caret after the new break";
}

TEST_F(Selection, OnSelMoveComesOncePerBatchAndGuardsSurviveThrowingHandlers) {
  memo.setText(u"abc def\r\nghi");
  moves = 0;
  {
    // Three changes of the selection follow, but the count stays 0 until End, which makes the
    // single report.
    TZorvaMemo::TSelMoveBatch batch(memo);
    memo.setSelStart(1);
    memo.setSelLength(2);
    memo.setSelStart(5);
    EXPECT_EQ(moves, 0);
    batch.End();
  }
  EXPECT_EQ(moves, 1);
  memo.SelectAll();
  EXPECT_EQ(moves, 2);

  // A handler that raises inside a batch: the hold goes with the scope.
  memo.setStaticFormat(true);
  // The literal is split because b is a hexadecimal digit: written together, the escape would
  // swallow it and give one different character.
  memo.setText(u"a\x02" u"b");
  memo.OnStyleChange = [](TObject*) { throw std::runtime_error("handler"); };
  // The exception skips the rest of the block, so only the batch's destructor can release the
  // hold. The move after it shows that reports arrive again.
  EXPECT_THROW(
      {
        TZorvaMemo::TSelMoveBatch batch(memo);
        memo.setSelStart(2);  // bold at the caret: the handler raises
        batch.End();
      },
      std::runtime_error);
  memo.OnStyleChange = nullptr;
  moves = 0;
  memo.setSelStart(0);
  EXPECT_EQ(moves, 1) << "nothing holds OnSelMove any more";

  // A kept block whose edit raises: the lock and the kept ends go with the scope.
  memo.setOptions(memo.getOptions() + TZorvaMemoOptions{zmoPersistentBlocks});
  memo.setStaticFormat(false);
  memo.setText(u"one two");
  memo.setSelStart(4);
  memo.setSelLength(3);
  // Parts the caret from the selection, so the edit is tried at 0 while "two" is the block to be
  // kept.
  memo.MoveCp(0);
  memo.OnBeforeChange = [](TObject*, UnicodeString&) { throw std::runtime_error("veto"); };
  EXPECT_THROW(
      {
        TZorvaMemo::TKeptBlockScope kept(memo, true);
        memo.setSelText(u"x");
        kept.End();
      },
      std::runtime_error);
  memo.OnBeforeChange = nullptr;
  EXPECT_EQ(memo.getSelText(), u"two") << "the selection came back";
  // A second edit, now without the handler, shows that the first left nothing locked. The z goes
  // in at 0 and the caret ends up behind it, at 1.
  memo.setSelStart(0);
  memo.setSelText(u"z");
  EXPECT_EQ(memo.getText(), u"zone two") << "no lock is left: edits go through";
  EXPECT_EQ(memo.getSelStart(), 1);
}

}  // namespace
}  // namespace zorva
