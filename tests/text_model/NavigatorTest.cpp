/*
 * Drives a TZorvaNavigator over a fake memo and checks how it turns a flat text position into
 * paragraph, offset, display line and word, and back again. A test fills the memo's store with
 * setText, may then cut paragraphs into wrapped lines with setLines, and finally moves and reads a
 * navigator built on that memo. The adjustment tests put the text into its state after an edit
 * first, give navigators positions from before it, and let AdjustNavigators move or destroy them.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/core/Exceptions.h"
#include "text_model/NavigatorAdjust.h"
#include "text_model/ParAccessors.h"
#include "FakeMemo.h"

namespace zorva {
namespace {

using test::TFakeMemo;

// Gives paragraph par the display lines ending at the given stops.
void setLines(TParagraphsList& list, int32_t par, std::vector<int32_t> stops) {
  TLinesList lines;
  lines.LLPar = list.getParPointers(par);
  lines.setCount(static_cast<int32_t>(stops.size()));
  int32_t start = 0;
  for (size_t i = 0; i < stops.size(); ++i) {
    LineInfo line = CompactFirstLine(0, 0);
    line.Start = start;
    line.Stop = stops[i];
    line.JustifyStart = stops[i];
    // The first line is stored through the paragraph pointer itself; only the further ones go
    // through SetItem.
    if (i == 0) SetFirstLine(lines.LLPar, line);
    else lines.SetItem(static_cast<int32_t>(i), line);
    start = stops[i];
  }
  // Counts on the paragraph still having a single line: stops {6, 11, 15} add two lines to both
  // totals. Calling this twice for one paragraph, or with no stops, would put the totals off.
  const int32_t delta = static_cast<int32_t>(stops.size()) - 1;
  list.UpdateLines(par + 1, delta);
  list.fTrueLineCount += delta;
  list.fVisibleLineCount += delta;
}

TEST(Navigator, BreakPositionsReadAsCrAndLf) {
  // The memo is declared before the navigator so that it is destroyed after it. A memo deletes the
  // navigators still registered with it, which must not happen to one on the stack.
  TFakeMemo memo;
  memo.setText(u"ab\r\ncd");
  TZorvaNavigator nav(&memo);
  const struct {
    int32_t pos, par, offset;
    char16_t text;
  } cases[] = {{0, 0, 0, u'a'}, {2, 0, 2, u'\r'}, {3, 0, 3, u'\n'}, {4, 1, 0, u'c'}, {6, 1, 2, u'\r'}};
  // Both break positions belong to the paragraph they end, so position 3 is offset 3 of a
  // two-character paragraph. The end of the text, position 6, also reads as CR although no break
  // is stored there.
  for (const auto& c : cases) {
    nav.setPos(c.pos);
    EXPECT_EQ(nav.getParNumber(), c.par) << c.pos;
    EXPECT_EQ(nav.getParOffset(), c.offset) << c.pos;
    EXPECT_EQ(nav.getText(), c.text) << c.pos;
  }
}

TEST(Navigator, PositionsAndSettersClampIntoTheText) {
  TFakeMemo memo;
  memo.setText(u"abc\r\nde");
  TZorvaNavigator nav(&memo);
  nav.setPos(-5);
  EXPECT_EQ(nav.getPos(), 0);
  EXPECT_EQ(nav.getParNumber(), 0);
  nav.setPos(1000);
  EXPECT_EQ(nav.getPos(), 7);
  EXPECT_EQ(nav.getParNumber(), 1);
  nav.setPos(0);
  nav.setParOffset(5);
  EXPECT_EQ(nav.getParOffset(), 3) << "a break position cannot be set through the offset";
  nav.setParOffset(-2);
  EXPECT_EQ(nav.getPos(), 0);
  nav.setParLine(7);
  EXPECT_EQ(nav.getParLine(), 0);
  nav.setParLine(-1);
  EXPECT_EQ(nav.getParLine(), 0);
  // Unlike positions, offsets and lines, a paragraph number out of range throws instead of being
  // clamped; the valid ones here are 0 and 1.
  EXPECT_THROW(nav.setParNumber(2), ERangeError);
}

TEST(Navigator, WrapBoundaryBelongsToEitherLineByHowItWasReached) {
  TFakeMemo memo;
  memo.setText(u"abc def");
  setLines(memo.Store, 0, {4, 7});
  TZorvaNavigator nav(&memo);
  nav.setPos(1);
  EXPECT_EQ(nav.getParLine(), 0);
  nav.setParOffset(4);
  EXPECT_EQ(nav.getParLine(), 0) << "setParOffset keeps the caret at the end of the wrapped line";
  nav.Invalidate();
  EXPECT_EQ(nav.getParLine(), 1) << "lazy resolution puts it at the start of the next one";
  EXPECT_EQ(nav.getCol(), 0);
  nav.setCol(99);
  EXPECT_EQ(nav.getParOffset(), 7) << "Col beyond the line stops at its Stop";
  EXPECT_EQ(nav.getLine(), u"def");
}

TEST(Navigator, LineNumbersAcrossParagraphs) {
  TFakeMemo memo;
  memo.setText(u"one two\r\nx\r\nthree four five");
  setLines(memo.Store, 0, {4, 7});
  setLines(memo.Store, 2, {6, 11, 15});
  TZorvaNavigator nav(&memo);
  const struct {
    int32_t line, par, offset;
  } cases[] = {{0, 0, 0}, {1, 0, 4}, {2, 1, 0}, {3, 2, 0}, {5, 2, 11}, {9, 2, 11}};
  for (const auto& c : cases) {
    nav.setVisibleLineNumber(c.line);
    EXPECT_EQ(nav.getParNumber(), c.par) << c.line;
    EXPECT_EQ(nav.getParOffset(), c.offset) << c.line;
    nav.setTrueLineNumber(c.line);
    EXPECT_EQ(nav.getParNumber(), c.par) << c.line;
    EXPECT_EQ(nav.getParOffset(), c.offset) << c.line;
  }
  // Offset 12 lies inside the last line, 11..15, so a line number must also come out right away
  // from a line start.
  nav.setPos(memo.Store.getStartOffset(2) + 12);
  EXPECT_EQ(nav.getVisibleLineNumber(), 5);
  EXPECT_EQ(nav.getTrueLineNumber(), 5);
  memo.WordWrap = false;
  EXPECT_EQ(nav.getTrueLineNumber(), 2) << "without word wrap true lines are paragraphs";
  nav.setTrueLineNumber(1);
  EXPECT_EQ(nav.getPos(), 9);
  for (const TAlignment alignment : {taCenter, taRightJustify}) {
    memo.Alignment = alignment;  // such text wraps at the width also without word wrap
    // WordWrap is still false here, yet all six wrapped lines must be reachable, not just the
    // three paragraphs.
    for (int32_t line = 0; line < memo.Store.fTrueLineCount; ++line) {
      nav.setTrueLineNumber(line);
      EXPECT_EQ(nav.getTrueLineNumber(), line) << "read and write agree, alignment " << alignment;
    }
  }
}

TEST(Navigator, WordsAndWordMoves) {
  TFakeMemo memo;
  memo.setText(u"foo.bar baz\r\nnext");
  TZorvaNavigator nav(&memo);
  const TSysCharSet& dels = memo.Delimiters;
  nav.setPos(3);
  EXPECT_EQ(nav.getWord(), u"foo") << "on a delimiter: the word that ends there";
  nav.setPos(5);
  EXPECT_EQ(nav.getWord(), u"bar");
  // Position 11 is the end of "baz"; the break takes up 11 and 12, so "next" starts at 13.
  nav.setPos(11);
  nav.ToNextWord(dels);
  EXPECT_EQ(nav.getPos(), 13) << "at a paragraph end it jumps the break and stops";
  nav.setPos(0);
  nav.ToNextWord(dels);
  EXPECT_EQ(nav.getPos(), 4);
  nav.ToNextWord(dels);
  EXPECT_EQ(nav.getPos(), 8);
  nav.setPos(0);
  nav.ToPreviousWord(dels);
  EXPECT_EQ(nav.getPos(), 0);
  nav.setPos(2);
  nav.ToPreviousWord(dels);
  EXPECT_EQ(nav.getPos(), 0);
  nav.setPos(10);
  nav.ToPreviousWord(dels);
  EXPECT_EQ(nav.getPos(), 8);
  nav.ToPreviousWord(dels);
  EXPECT_EQ(nav.getPos(), 4);
  nav.setPos(6);
  nav.ToStartOfWord(dels);
  EXPECT_EQ(nav.getPos(), 4);
  // The end of a word is the position after its last character: "bar" covers 4..6, giving 7.
  nav.ToEndOfWord(dels);
  EXPECT_EQ(nav.getPos(), 7);
}

TEST(Navigator, TextBufferCopiesAtMostWhatExists) {
  TFakeMemo memo;
  memo.setText(u"ab\r\ncd");
  TZorvaNavigator nav(&memo);
  char16_t buffer[16];
  nav.setPos(1);
  nav.GetTextBuf(buffer, 4);
  EXPECT_EQ(UnicodeString(buffer), u"b\r\nc");
  nav.setPos(3);
  // Only three characters remain from position 3, so the 16-unit buffer is enough for a count of
  // 50. The terminator must be written too, as the buffer still holds the longer result of the
  // first call.
  nav.GetTextBuf(buffer, 50);
  EXPECT_EQ(UnicodeString(buffer), u"\ncd");
}

TEST(Navigator, StyleFollowsCodesOnlyWithStaticFormat) {
  TFakeMemo memo;
  memo.Store.setStaticFormat(true);
  // The literal is split because the hex escape would otherwise take the following b as another
  // digit.
  memo.setText(u"a\x02" u"b\r\nc");
  TZorvaNavigator nav(&memo);
  nav.setPos(3);
  EXPECT_EQ(nav.getStyle(), TZorvaFontStyles{zfsBold});
  nav.setPos(5);
  EXPECT_EQ(nav.getStyle(), TZorvaFontStyles{zfsBold}) << "carried by the start attributes";
  memo.Store.setStaticFormat(false);
  EXPECT_TRUE(nav.getStyle().empty());
}

TEST(Navigator, ResolvesEveryPositionOfASkewedDocument) {
  TFakeMemo memo;
  // One paragraph of 200000 characters followed by 3000 of two, so a position says little about
  // its paragraph number.
  UnicodeString text(200000, u'x');
  for (int i = 0; i < 3000; ++i) text += u"\r\nab";
  memo.setText(text);
  TZorvaNavigator nav(&memo);
  // The fixed seed gives the same positions on each run, so a failure can be repeated.
  std::mt19937 random(3);
  for (int i = 0; i < 2000; ++i) {
    const int32_t pos = static_cast<int32_t>(random() % static_cast<uint32_t>(memo.Store.fTextLen + 1));
    // Dropping the resolved state and writing fPos directly makes getParNumber search afresh
    // instead of starting from the previous position.
    nav.Invalidate();
    nav.fPos = pos;
    // Paragraph 0 and its break fill 200002 positions, each later paragraph four. The end of the
    // text, 212000, gives 11998 / 4 + 1 = 3000.
    const int32_t expectedPar = pos < 200002 ? 0 : (pos - 200002) / 4 + 1;
    ASSERT_EQ(nav.getParNumber(), std::min(expectedPar, 3000)) << pos;
  }
}

TEST(Navigator, RegistrationAndOnFree) {
  auto* memo = new TFakeMemo;
  TComponent other(nullptr);
  EXPECT_THROW(TZorvaNavigator nav(&other), Exception);
  int freed = 0;
  {
    TZorvaNavigator nav(memo);
    EXPECT_EQ(memo->Navigators.getCount(), 1);
    nav.OnFree = [&](TObject*) { ++freed; };
  }
  EXPECT_EQ(memo->Navigators.getCount(), 0);
  EXPECT_EQ(freed, 1);
  // Allocated on the heap because the memo's destructor deletes it; the test must not delete it as
  // well.
  auto* kept = new TZorvaNavigator(memo);
  kept->OnFree = [&](TObject*) { ++freed; };
  delete memo;  // destroys the navigators still registered
  EXPECT_EQ(freed, 2);
}

TEST(NavigatorAdjust, AfterEditRule) {
  struct Case {
    int32_t pos;
    bool adjustRight, freeOnDelete;
    int32_t expected;  // -1: destroyed
  };
  // "abcdef": positions 2..4 replaced by "XYZW" (delta +2), one paragraph.
  const Case cases[] = {
      {1, false, true, 1},  {2, false, true, 2},  {3, false, true, -1}, {4, false, true, -1},
      {3, false, false, 2}, {2, true, true, -1},  {3, true, true, -1},  {4, true, true, 6},
      {3, true, false, 6},  {5, false, true, 7},  {6, true, true, 8},
  };
  for (const Case& c : cases) {
    TFakeMemo memo;
    memo.setText(u"abXYZWef");  // the text after the edit
    auto* nav = new TZorvaNavigator(&memo);
    // The position counts in the text before the edit while the store already holds the new one,
    // so it is written raw and left unresolved.
    nav->fPos = c.pos;
    nav->AdjustRight = c.adjustRight;
    nav->FreeOnDelete = c.freeOnDelete;
    bool freed = false;
    nav->OnFree = [&](TObject*) { freed = true; };
    // Navigators before the range stay and those behind it shift by 2, so 5 becomes 7. Inside it,
    // FreeOnDelete destroys them; otherwise 3 goes to the start, 2, or with AdjustRight to the new
    // end, 6. An edge survives FreeOnDelete only on the side AdjustRight picks: 2 without it, 4
    // with it.
    AdjustNavigators(memo, {2, 4, 2, 0, 0}, {});
    EXPECT_EQ(freed, c.expected < 0) << c.pos;
    // A destroyed navigator may not be touched again, so the flag set by OnFree decides whether to
    // read and delete it.
    if (!freed) {
      EXPECT_EQ(nav->getPos(), c.expected) << c.pos;
      delete nav;
    }
  }
}

TEST(NavigatorAdjust, OnFreeThatFreesAnotherDoomedNavigator) {
  TFakeMemo memo;
  memo.setText(u"abcdef");
  auto* first = new TZorvaNavigator(&memo);
  auto* second = new TZorvaNavigator(&memo);
  for (auto* nav : {first, second}) {
    nav->fPos = 3;
    nav->FreeOnDelete = true;
  }
  // Both navigators lie inside the deleted range 1..5, so second vanishes while AdjustNavigators
  // is still working. It must not be visited or deleted again afterwards.
  first->OnFree = [&](TObject*) { delete second; };
  AdjustNavigators(memo, {1, 5, -4, 0, 0}, {});
  EXPECT_EQ(memo.Navigators.getCount(), 0);
}

TEST(NavigatorAdjust, ResolvedNavigatorsFollowTheirParagraphs) {
  TFakeMemo memo;
  memo.setText(u"ab\r\ncd\r\nef");
  TZorvaNavigator inB(&memo), later(&memo), skipped(&memo);
  inB.setPos(5);  // "d"
  later.setPos(9);  // "f"
  skipped.setPos(5);
  EXPECT_EQ(later.getParNumber(), 2);
  // Inserting a break at position 4 (before "cd") as the store would have it afterwards;
  // the navigators keep their state from before the edit.
  memo.setText(u"ab\r\n\r\ncd\r\nef");
  const auto restore = [&](TZorvaNavigator& nav, int32_t pos, int32_t par, int32_t offset) {
    nav.fPos = pos;
    nav.fParNb = par;
    nav.fOffset = offset;
    // The old number is looked up in the new list, so for inB this is the inserted empty paragraph
    // until the adjustment moves it on to "cd".
    nav.fPar = memo.Store.par(par);
  };
  restore(inB, 5, 1, 1);
  restore(later, 9, 2, 1);
  skipped.fPos = 5;
  // The two inserted characters move "d" from 5 to 7 and its paragraph from 1 to 2, while the
  // offset stays 1. The navigator in the second argument is left as it is.
  AdjustNavigators(memo, {4, 4, 2, 1, 1}, {&skipped});
  EXPECT_EQ(inB.getPos(), 7);
  EXPECT_EQ(inB.getParNumber(), 2);
  EXPECT_EQ(inB.getParOffset(), 1);
  EXPECT_EQ(inB.getText(), u'd');
  EXPECT_EQ(later.getParNumber(), 3);
  EXPECT_EQ(later.getText(), u'f');
  EXPECT_EQ(skipped.getPos(), 5);
}

}  // namespace
}  // namespace zorva
