// The widest-line figure kept through edits and layouts equals a walk over every paragraph.
#include <gtest/gtest.h>

#include <random>

#include "MemoFixture.h"
#include "control/WidestLineTally.h"
#include "platform/core/Exceptions.h"

namespace zorva {
namespace {

using test::loadText;

// The widest line any paragraph stores, and the first line of the first paragraph that has it.
struct Scan {
  // Width 0 with line -1 stands for no line of positive width, the same pair the control reports
  // once its text is emptied.
  int32_t width = 0;
  int32_t line = -1;
};
Scan freshScan(TZorvaMemo& memo) {
  const TParagraphsList& list = memo.getIParList();
  Scan scan;
  for (int32_t p = 0; p < list.getCount(); ++p) {
    const int32_t width = WidestLineOf(list.par(p));
    // Skipping equal widths keeps the first of several equally wide paragraphs, and skipping zero
    // leaves the line at -1 when nothing has a width yet.
    if (width <= scan.width) continue;
    scan.width = width;
    scan.line = list.getStartLine(p);
  }
  return scan;
}

// Every test runs once per update mode. Wrapping is switched off, so the line numbers the tests
// expect, such as 1 for the second paragraph, are paragraph indexes too.
struct WidestLine : test::MemoFixture, ::testing::WithParamInterface<TzmUpdateMode> {
  WidestLine() {
    memo.setUpdateMode(GetParam());
    memo.setWordWrap(false);
    showWindow();
  }
  // Edits through the selection, as typing or pasting would: length 0 makes it a plain insertion
  // at pos, and an empty text a plain deletion.
  void replace(int32_t pos, int32_t length, UnicodeView text) {
    memo.setSelStart(pos);
    memo.setSelLength(length);
    memo.SetSelTextBuf(text);
  }
  ::testing::AssertionResult matchesFreshScan() {
    const Scan scan = freshScan(memo);
    if (memo.getMaxLineWidth() != scan.width)
      return ::testing::AssertionFailure() << "kept " << memo.getMaxLineWidth() << ", scanned " << scan.width;
    // The line is not compared with the scan's own. When several paragraphs tie for the widest,
    // the control may name another one than the first, so the check below accepts any paragraph
    // whose stored width equals the scanned one.
    const int32_t number = memo.getMaxLineNumber();
    const TParagraphsList& list = memo.getIParList();
    if (scan.width > 0) {
      // Walks to the last paragraph starting at or before the reported line. The start must then
      // be equal, so a number past the last paragraph's start, or inside a paragraph, fails.
      int32_t p = 0;
      while (p + 1 < list.getCount() && list.getStartLine(p + 1) <= number) ++p;
      if (number < 0 || list.getStartLine(p) != number || WidestLineOf(list.par(p)) != scan.width)
        return ::testing::AssertionFailure() << "line " << number << " does not hold the widest line";
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_P(WidestLine, ShrinkingTheWidestLineFallsBackToTheNextWidest) {
  loadText(memo, u"short\r\nthe widest line\r\nmiddling line\r\nx");
  memo.FormatNow(0, 3, false, false);
  const int32_t widest = memo.getMaxLineWidth();
  EXPECT_EQ(memo.getMaxLineNumber(), 1);
  // "short" and its line break take 7 characters and "the " 4 more, so the edit begins at 11 and
  // removes the 7 characters of "widest ".
  replace(7 + 4, 7, u"");  // "the line": "middling line" is the widest now
  EXPECT_LT(memo.getMaxLineWidth(), widest);
  EXPECT_EQ(memo.getMaxLineNumber(), 2);
  EXPECT_TRUE(matchesFreshScan());
  // Two breaks at the top move the widest line from 2 to 4 without changing its width, so the kept
  // number has to shift even though its paragraph was not edited.
  replace(0, 0, u"\r\n\r\n");
  EXPECT_EQ(memo.getMaxLineNumber(), 4) << "lines came above it";
  EXPECT_TRUE(matchesFreshScan());
  replace(0, memo.getCharCount(), u"");
  EXPECT_EQ(memo.getMaxLineWidth(), 0);
  EXPECT_EQ(memo.getMaxLineNumber(), -1);
}

TEST_P(WidestLine, ARefusedEditLeavesTheFigure) {
  memo.setText(u"longer line\r\nabc");
  memo.FormatNow(0, 1, false, false);
  const int32_t widest = memo.getMaxLineWidth();
  {
    // Lives just for the refused insertion, which goes into paragraph 0, the wider of the two. A
    // figure updated before the refusal would show in the checks after this block.
    test::TTooLongParagraph tooLong(memo, 0);
    memo.setSelStart(1);
    EXPECT_THROW(memo.SetSelTextBuf(u"x"), Exception);
  }
  EXPECT_EQ(memo.getMaxLineWidth(), widest);
  EXPECT_TRUE(matchesFreshScan());
}

TEST_P(WidestLine, RandomEditsKeepTheFigureOfAFreshScan) {
  static const char16_t* const pieces[] = {u"x", u"a few words", u"\r\n", u"\r\nnew line\r\n",
                                           u"a much longer piece of text than most", u" ", u"\r\n\r\n"};
  UnicodeString text;
  std::mt19937 random(20270101);
  // Lengths run from 0 to 59 characters, so 300 paragraphs must contain repeats, and ties for the
  // widest line can arise.
  for (int i = 0; i < 300; ++i) text += UnicodeString(random() % 60, u'w') + u"\r\n";
  loadText(memo, text);
  // Formats the first 41 paragraphs of about 300, so the edits can also meet paragraphs this call
  // did not cover.
  memo.FormatNow(0, 40, false, false);
  for (int step = 0; step < 600; ++step) {
    const int32_t length = memo.getCharCount();
    const int32_t pos = std::uniform_int_distribution<int32_t>(0, length)(random);
    const uint32_t kind = random() % 4;
    if (kind == 0) replace(pos, std::min<int32_t>(length - pos, 1), u"");  // Delete or Backspace
    else if (kind == 1) replace(pos, std::min<int32_t>(length - pos, static_cast<int32_t>(random() % 200)), u"");
    else if (kind == 2) replace(pos, std::min<int32_t>(length - pos, static_cast<int32_t>(random() % 30)), pieces[random() % 7]);
    else replace(pos, 0, pieces[random() % std::size(pieces)]);
    // Runs at step 0, 50 and so on up to 550, so the figure is checked both right after a full
    // format and after runs of edits without one.
    if (step % 50 == 0) memo.FormatNow(0, memo.getParagraphCount() - 1, false, false);
    const auto matches = matchesFreshScan();
    ASSERT_TRUE(matches) << "step " << step;
  }
  memo.CheckIntegrity();
}

// The mode's integer value becomes the test name's suffix, since GoogleTest wants names of plain
// alphanumeric characters.
INSTANTIATE_TEST_SUITE_P(Modes, WidestLine, ::testing::Values(umImmediate, umOnNeed, umBackground),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)); });

}  // namespace
}  // namespace zorva
