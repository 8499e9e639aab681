/*
 * Checks how the memo's text is read, replaced and searched from outside: by character range, by
 * paragraph, by display line, as a serialized form of text plus style runs, and through FindTxt.
 * Positions count UTF-16 units over the whole text, and a paragraph break takes two of them. A
 * selection is a start, where the caret stands, and a signed length, so a negative length reaches
 * back from the caret. The style tests write runs with SetDynStyle, turn them into a string with
 * DynText and feed that string back through SetDynText. Several tests end with Undo or a fresh
 * edit to show that a compound operation formed one group or closed its batch.
 */
#include <gtest/gtest.h>

#include "HighlightFixture.h"
#include "MemoFixture.h"
#include "control/DynTextForm.h"
#include "platform/core/Exceptions.h"
#include "text_model/ParAccessors.h"

namespace zorva {
namespace {

using test::loadText;

struct TextAccess : test::MemoFixture {};

TEST_F(TextAccess, RangesAndBuffersClampAndCountBreaksAsTwo) {
  loadText(memo, u"a\r\nb");
  EXPECT_EQ(memo.GetTextPart(0, memo.getCharCount()), u"a\r\nb");
  // A range may end inside a break: the clamped range 0 to 2 stops between the \r and the \n.
  EXPECT_EQ(memo.GetTextPart(-5, 2), u"a\r");
  EXPECT_EQ(memo.GetTextPart(3, 99), u"b");
  EXPECT_EQ(memo.GetTextPart(3, 1), u"");
  // The two readers differ on a reversed range: GetTextPart gives an empty string, GetTextPartBuf
  // a null pointer. An empty range such as 2 to 2 still gives a buffer, holding just the
  // terminator.
  EXPECT_EQ(memo.GetTextPartBuf(3, 1), nullptr);
  const auto empty = memo.GetTextPartBuf(2, 2);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty[0], u'\0');
  EXPECT_EQ(UnicodeString(memo.GetTextPartBuf(1, 4).get()), u"\r\nb");
  EXPECT_EQ(memo.GetTextLen(), 4);
  EXPECT_EQ(memo.Chars(1), u'\r');
  EXPECT_EQ(memo.Chars(2), u'\n');
  EXPECT_EQ(memo.Chars(4), u'\0');

  char16_t buffer[8];
  // The filler shows whether a call wrote to the buffer at all.
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  EXPECT_EQ(memo.GetTextBuf(buffer, 0), 0);
  EXPECT_EQ(memo.GetTextBuf(buffer, -3), 0);
  EXPECT_EQ(buffer[0], u'#');  // nothing written
  EXPECT_EQ(memo.GetTextBuf(buffer, 1), 0);
  EXPECT_EQ(buffer[0], u'\0');
  // The size includes the terminator and the result does not: a size of 3 copies 2 characters, and
  // a size of 1 writes the terminator alone.
  EXPECT_EQ(memo.GetTextBuf(buffer, 3), 2);
  EXPECT_EQ(UnicodeString(buffer), u"a\r");
  EXPECT_EQ(memo.GetTextBuf(buffer, 8), 4);
  EXPECT_EQ(UnicodeString(buffer), u"a\r\nb");

  memo.setSelStart(4);
  memo.setSelLength(-3);  // caret at the end
  EXPECT_EQ(memo.GetSelTextBuf(buffer, 8), 3);
  EXPECT_EQ(UnicodeString(buffer), u"\r\nb");
  EXPECT_EQ(memo.GetSelTextBuf(buffer, 2), 1);
  EXPECT_EQ(UnicodeString(buffer), u"\r");
  EXPECT_EQ(memo.GetSelTextBuf(buffer, 0), 0);
}

TEST_F(TextAccess, ParagraphsByIndex) {
  loadText(memo, u"zero\r\none");
  EXPECT_EQ(memo.getParsArray(1), u"one");
  EXPECT_EQ(UnicodeString(memo.getPargrphBuf(0).get()), u"zero");
  EXPECT_EQ(memo.getParBuffers(0)[0], u'z');
  // "zero" and its break take up offsets 0 to 5, so offset 6 is the first character of paragraph
  // 1.
  EXPECT_EQ(memo.getPargrphNumber(6), 1);
  EXPECT_EQ(memo.getPargrphOffset(1), 6);
  EXPECT_THROW(memo.getParsArray(2), ERangeError);
  EXPECT_THROW(memo.getPargrphOffset(-1), ERangeError);

  memo.setSelStart(7);  // in "one", after the o
  // Replacing "zero" by "0" shortens the text before the caret by 3, which takes the caret from 7
  // to 4.
  memo.setParsArray(0, u"0");
  EXPECT_EQ(memo.getText(), u"0\r\none");
  EXPECT_EQ(memo.getSelStart(), 4);  // moved with the text before it

  // Reading beyond the last paragraph throws, but writing there extends the text: with two
  // paragraphs present, index 5 adds the empty paragraphs 2 to 4 and then the one asked for.
  memo.setParsArray(5, u"five");
  EXPECT_EQ(memo.getParagraphCount(), 6);
  for (int32_t p = 2; p < 5; ++p) EXPECT_EQ(memo.getParsArray(p), u"");
  EXPECT_EQ(memo.getParsArray(5), u"five");
  EXPECT_EQ(memo.getSelStart(), 4);
  EXPECT_TRUE(memo.Undo());  // one group
  EXPECT_EQ(memo.getText(), u"0\r\none");

  try {
    // A negative index cannot be reached by adding paragraphs, so it raises the list error and
    // leaves the text as it was.
    memo.setParsArray(-1, u"x");
    FAIL() << "no exception";
  } catch (const ERangeError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds");
  }
  EXPECT_EQ(memo.getText(), u"0\r\none");
}

TEST_F(TextAccess, DisplayLinesColoursAndWrapFlags) {
  memo.setUpdateMode(umImmediate);
  showWindow();
  const UnicodeString longPar(200, u'w');
  loadText(memo, u"short\r\n" + longPar + u" " + longPar);
  // At least three display lines must come from the long paragraph, or the joining below would
  // prove little about wrapping.
  ASSERT_GT(memo.getLineCount(), 3);
  EXPECT_EQ(memo.getLinesArray(0), u"short");
  UnicodeString joined;
  for (int32_t i = 1; i < memo.getLineCount(); ++i) joined += memo.getLinesArray(i);
  // Joined without separators, the display lines give back the paragraph exactly, so the space
  // between the two words belongs to one of the lines and is not dropped at a wrap.
  EXPECT_EQ(joined, longPar + u" " + longPar);
  EXPECT_EQ(memo.getLinesArray(memo.getLineCount()), u"");
  EXPECT_EQ(memo.getLinesBuf(-1), nullptr);
  EXPECT_EQ(UnicodeString(memo.getLinesBuf(0).get()), u"short");

  EXPECT_TRUE(memo.getParagraphsWrapable(1));
  memo.setParagraphsWrapable(1, false);
  EXPECT_FALSE(memo.getParagraphsWrapable(1));
  // Without wrapping the long paragraph takes a single display line, which together with "short"
  // makes 2.
  EXPECT_EQ(memo.getLineCount(), 2);
  memo.setParagraphsWrapable(1, true);
  EXPECT_GT(memo.getLineCount(), 3);

  // A paragraph without a colour of its own reports -1.
  EXPECT_EQ(memo.getParagraphsBackground(0), -1);
  memo.setParagraphsBackground(0, 0x00FF00);
  memo.setParagraphsForeground(1, 0x0000FF);
  EXPECT_EQ(memo.getParagraphsBackground(0), 0x00FF00);
  EXPECT_EQ(memo.getParagraphsForeground(1), 0x0000FF);
  EXPECT_THROW(memo.setParagraphsBackground(2, 0), ERangeError);
}

struct DynTextFixture : test::HighlightFixture {};

TEST_F(DynTextFixture, TheLayoutHoldsTheRunInForceAndOneRecordPerRunStart) {
  load(u"plain text\r\nmore");
  const UnicodeString none = memo.DynText(6, 2);  // reversed: swapped
  // The text starts at unit 66, after 4 leading units and one record slot of 62. The remaining 4
  // units are the text from 2 to 6, "ain ". A record is there even without styles, for the run in
  // force at the start of the range.
  ASSERT_EQ(none.size(), 4u + 66u);
  EXPECT_EQ(none[0], 1);
  EXPECT_EQ(none.substr(66), u"ain ");
  // An empty range gives an empty string, without the leading units or a record.
  EXPECT_EQ(memo.DynText(3, 3), u"");

  memo.SetDynStyle(2, 4, 1, false, 7, 0, 0x102030, -1, false);
  // The range 0 to 12 takes in the break after the 10 characters of "plain text", so the decoded
  // text ends in \r\n.
  const UnicodeString form = memo.DynText(0, 12);
  const TDynTextContent content = DecodeDynText(form);
  ASSERT_EQ(content.Records.size(), 3u);  // in force at 0, the run at 2, the inactive one at 4
  EXPECT_EQ(content.Records[1].Position, 2);
  EXPECT_EQ(content.Records[1].Run.Context, 7);
  EXPECT_EQ(content.Records[1].Run.Backgnd, 0x102030);
  EXPECT_EQ(content.Records[1].Run.Level, -1);
  EXPECT_EQ(content.Records[1].Run.DynStyle, kDynActive | 1);
  EXPECT_EQ(content.Records[2].Position, 4);
  EXPECT_FALSE(isDynActive(content.Records[2].Run));
  EXPECT_EQ(content.Text, u"plain text\r\n");
  // The bytes of a record: its position in units 58 and 59 of its slot.
  EXPECT_EQ(form[4 + 62 + 58], 2);
  EXPECT_EQ(form[4 + 62 + 4], 0x2030);  // Backgnd's low unit: bytes 8 and 9 of the run
}

TEST_F(DynTextFixture, SetDynTextRebuildsTextAndRunsAndKeepsTheSelection) {
  load(u"abcdef\r\nghij");
  // The run from 1 to 9 crosses the break: it covers "bcdef", the two break units and the "g". The
  // range 0 to 11 taken next ends before the "j".
  memo.SetDynStyle(1, 9, 0, false, 3, 0, -1, 0xFF, false);
  const UnicodeString form = memo.DynText(0, 11);
  const std::string before0 = ctx(0), before1 = ctx(1);
  memo.setSelStart(12);
  memo.setSelLength(-1);  // "j", right after the range, the caret at its end
  // Clearing the styles first means that the contexts seen after SetDynText must have come from
  // the form.
  memo.ClearStyleRange(0, memo.getCharCount());
  EXPECT_EQ(ctx(0), "......");
  memo.SetDynText(0, 11, form);
  EXPECT_EQ(memo.getText(), u"abcdef\r\nghij");
  EXPECT_EQ(ctx(0), before0);
  EXPECT_EQ(ctx(1), before1);
  EXPECT_EQ(memo.DynText(0, 11), form);
  EXPECT_EQ(memo.getSelStart(), 12);
  EXPECT_EQ(memo.getSelLength(), -1);
  memo.CheckIntegrity();

  // 3 is the context given to SetDynStyle above; this one call clears its runs in both paragraphs.
  memo.ClearStyle(3);
  EXPECT_EQ(ctx(0), "......");
  EXPECT_EQ(ctx(1), "....");
}

TEST_F(DynTextFixture, SetDynTextRefusesCountsThatDoNotFitAndClampsPositions) {
  load(u"abc");
  UnicodeString bad(4, u'\0');
  bad[0] = 2;  // two records announced, none there
  EXPECT_THROW(memo.SetDynText(0, 1, bad), EConvertError);
  // The record count takes the first two units as one signed 32-bit number, so 0xFFFF in both
  // reads as -1.
  bad[0] = 0xFFFF;
  bad[1] = 0xFFFF;  // negative
  EXPECT_THROW(memo.SetDynText(0, 1, bad), EConvertError);
  EXPECT_EQ(memo.getText(), u"abc");
  // An empty form leaves the range alone and does not delete the "a" in it.
  memo.SetDynText(0, 1, u"");  // nothing
  EXPECT_EQ(memo.getText(), u"abc");

  DynInfoRec run;
  run.DynStyle = kDynActive;
  run.Context = 4;
  // The form replaces "a" by "xy" and starts the active run at position 1, so "y" alone gets
  // context 4. The record at 100000 lies far beyond the two inserted characters and must not carry
  // the style on into "bc".
  UnicodeString form = EncodeDynText({{DynInfoRec{}, 0}, {run, 1}, {run, 100000}}, u"xy");
  memo.SetDynText(0, 1, form);
  EXPECT_EQ(memo.getText(), u"xybc");
  EXPECT_EQ(ctx(0), ".4..");
}

TEST_F(DynTextFixture, AHandlerRaisingInsideTheBatchLeavesTheControlUnlocked) {
  load(u"abc");
  const UnicodeString form = memo.DynText(0, 3);
  // The handler throws while SetDynText and setParsArray are in the middle of their batch, so both
  // have to close it on the way out. A batch left open would hold back the OnChange counted below.
  memo.OnBeforeChange = [](TObject*, UnicodeString&) { throw Exception("refused"); };
  EXPECT_THROW(memo.SetDynText(0, 3, form), Exception);
  EXPECT_THROW(memo.setParsArray(0, u"x"), Exception);
  memo.OnBeforeChange = nullptr;
  int changes = 0;
  memo.OnChange = [&](TObject*) { ++changes; };
  edit(0, 1, u"z");
  EXPECT_EQ(changes, 1);  // a modification pass of its own: no batch left open
  EXPECT_EQ(memo.getText(), u"zbc");
}

struct FindText : test::MemoFixture {
  std::pair<int32_t, int32_t> selection() { return {memo.getSelStart(), memo.getSelLength()}; }
};

// After the text to find, the arguments are forward, match case, whole words, and global, which
// starts from an end of the text instead of the caret. The matches lie at 4 "Two", 8 "two", 13 in
// "twofold" and 21 "two".
TEST_F(FindText, ForwardBackwardWholeWordsAndCase) {
  loadText(memo, u"one Two two\r\ntwofold two");
  EXPECT_TRUE(memo.FindTxt(u"two", true, false, false, false));
  EXPECT_EQ(selection(), std::make_pair(7, -3));  // caret after the match
  EXPECT_TRUE(memo.FindTxt(u"two", true, false, false, false));
  EXPECT_EQ(selection(), std::make_pair(11, -3));
  EXPECT_TRUE(memo.FindTxt(u"two", true, false, false, false));
  EXPECT_EQ(selection(), std::make_pair(16, -3));  // "twofold" on the next line
  EXPECT_TRUE(memo.FindTxt(u"two", true, false, false, false));
  EXPECT_FALSE(memo.FindTxt(u"two", true, false, false, false));
  EXPECT_EQ(selection(), std::make_pair(24, -3));  // kept

  // Searching backward from the caret at 24 finds the match that was just selected, now with the
  // caret at its start.
  EXPECT_TRUE(memo.FindTxt(u"two", false, false, false, false));
  EXPECT_EQ(selection(), std::make_pair(21, 3));  // the match before the caret, caret at its start
  EXPECT_TRUE(memo.FindTxt(u"two", false, false, false, false));
  EXPECT_EQ(selection(), std::make_pair(13, 3));
  EXPECT_TRUE(memo.FindTxt(u"two", false, true, false, false));
  EXPECT_EQ(selection(), std::make_pair(8, 3));  // case matched: "Two" skipped
  // Before the caret at 8 only "Two" is left, and it differs in case.
  EXPECT_FALSE(memo.FindTxt(u"two", false, true, false, false));

  EXPECT_TRUE(memo.FindTxt(u"two", true, false, true, true));  // global from the start
  EXPECT_EQ(selection(), std::make_pair(7, -3));
  EXPECT_TRUE(memo.FindTxt(u"two", true, false, true, false));
  EXPECT_EQ(selection(), std::make_pair(11, -3));
  EXPECT_TRUE(memo.FindTxt(u"two", true, false, true, false));  // not inside "twofold"
  EXPECT_EQ(selection(), std::make_pair(24, -3));
  EXPECT_TRUE(memo.FindTxt(u"TWOFOLD", false, false, true, true));  // global from the end
  EXPECT_EQ(selection(), std::make_pair(13, 7));
  EXPECT_FALSE(memo.FindTxt(u"fold", true, false, true, true));
  EXPECT_FALSE(memo.FindTxt(u"", true, false, false, true));
  // The sequence does occur in the text, at 8, but a match may not run across a paragraph break.
  EXPECT_FALSE(memo.FindTxt(u"two\r\ntwo", true, false, false, true));
}

TEST_F(FindText, CaseRulesOtherThanAsciiReadTheUpperCasedCopy) {
  loadText(memo, u"stra\u00dfe \u00e9t\u00e9 \u00c9T\u00c9");
  EXPECT_FALSE(memo.FindTxt(u"\u00e9t\u00c9", true, false, false, true));  // ASCII: \u00e9 is not \u00c9
  memo.setUpperCaseType(zmuAnsi);
  EXPECT_TRUE(memo.FindTxt(u"\u00e9t\u00c9", true, false, false, true));
  // The ß at 4 comes before both matches. If upper-casing turned it into two letters in the
  // searched copy, the offsets found would be one too high for the memo's own text.
  EXPECT_EQ(selection(), std::make_pair(10, -3));
  EXPECT_TRUE(memo.FindTxt(u"\u00e9t\u00c9", true, false, false, false));
  EXPECT_EQ(selection(), std::make_pair(14, -3));
}

TEST_F(TextAccess, InsertBlockPutsLinesAtTheCaretColumn) {
  memo.setUpdateMode(umImmediate);
  memo.setWordWrap(false);
  showWindow();
  loadText(memo, u"abcdef\r\nab\r\n\tx");
  memo.setSelStart(3);  // column 3 of "abcdef"
  // The block has four lines, parted by \r\n, \n and \r, and each goes in at column 3 of the next
  // paragraph. "ab" gets one space to reach that column, and the fourth line, for which no
  // paragraph exists, gets a new one with three spaces.
  memo.InsertBlock(u"12\r\n34\n56\r78");
  EXPECT_EQ(memo.getText(), u"abc12def\r\nab 34\r\n   56\tx\r\n   78");  // inside the tab: padded before it
  EXPECT_TRUE(memo.Undo());  // one group
  EXPECT_EQ(memo.getText(), u"abcdef\r\nab\r\n\tx");
}

TEST_F(TextAccess, LoadingResetsHistoryAndNavigators) {
  loadText(memo, UnicodeString(60, u'x'));
  TZorvaNavigator nav(&memo);
  nav.setPos(40);
  memo.setSelStart(50);
  memo.SetSelTextBuf(u"typed");
  ASSERT_TRUE(memo.CanUndo());
  loadText(memo, u"new");
  // The navigator goes back to 0 and is not merely clamped to the new length of 3.
  EXPECT_EQ(nav.getPos(), 0);
  EXPECT_EQ(memo.getSelStart(), 0);
  EXPECT_FALSE(memo.CanUndo());
  EXPECT_FALSE(memo.CanRedo());
}

}  // namespace
}  // namespace zorva
