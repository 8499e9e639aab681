/*
 * Edits small documents and compares the store's text, length and line changes, paragraph count,
 * style codes, dynamic runs and navigators with fixed expected values. A case loads text into a
 * fake control, replaces the range [a, b) through replaceRange and reads the store back; offsets
 * count a CR LF as two units. The last test calls InsertBuf itself with two navigators and a
 * pretended length to reach its refusal.
 */
#include <gtest/gtest.h>

#include "EditFixture.h"
#include "StoreFixture.h"
#include "platform/core/Exceptions.h"
#include "text_model/DynRecords.h"
#include "text_model/TextBuffer.h"

namespace zorva {
namespace {

using test::replaceRange;
using test::TFakeMemo;
using test::wholeText;

DynInfoRec activeRun() {
  DynInfoRec run;
  run.DynStyle = kDynActive;
  return run;
}

// lengthChange counts stored units and linesChange breaks, as unformatted paragraphs have one line
// each. Replacing 2 to 12 of the three-line text takes out ten units with both breaks and puts in
// one: -9 and -2.
TEST(InsertBuf, ReplacementTable) {
  struct Case {
    const char16_t* before;
    int32_t a, b;
    const char16_t* text;
    const char16_t* after;
    int32_t lengthChange, linesChange, paragraphs;
  };
  const Case cases[] = {
      {u"", 0, 0, u"a\r\nb", u"a\r\nb", 4, 1, 2},
      {u"ab\r\ncd", 2, 4, u"", u"abcd", -2, -1, 1},
      {u"abc", 1, 2, u"XY", u"aXYc", 1, 0, 1},
      {u"abc", 1, 1, u"x\n\ry", u"ax\r\nybc", 4, 1, 2},
      {u"abc", 1, 1, u"\r\r", u"a\r\n\r\nbc", 4, 2, 3},
      {u"abc", 1, 1, u"\f\t\x0b", u"a\f\t\x0b" u"bc", 3, 0, 1},
      {u"one\r\ntwo\r\nthree", 2, 12, u"-", u"on-ree", -9, -2, 1},
      {u"one\r\ntwo\r\nthree", 5, 8, u"X\r\nY", u"one\r\nX\r\nY\r\nthree", 1, 1, 4},
      {u"abc", 3, 3, u"\r\n", u"abc\r\n", 2, 1, 2},
  };
  for (const Case& c : cases) {
    TFakeMemo memo;
    memo.setText(c.before);
    const auto r = replaceRange(memo, c.a, c.b, c.text);
    EXPECT_EQ(wholeText(memo), c.after) << toUtf8(c.before) << " / " << c.a;
    EXPECT_EQ(r.lengthChange, c.lengthChange) << toUtf8(c.before) << " / " << c.a;
    EXPECT_EQ(r.linesChange, c.linesChange) << toUtf8(c.before) << " / " << c.a;
    EXPECT_EQ(memo.Store.getCount(), c.paragraphs) << toUtf8(c.before) << " / " << c.a;
    EXPECT_TRUE(memo.Store.fModified);
    test::expectValid(memo.Store);
  }
}

// Trimming drops blanks that would end a paragraph, whether typed or already there, and keeps
// those with text behind them: a space typed at 3 of abc vanishes, at 1 it stays.
TEST(InsertBuf, TrailingBlanksWithTrimSpaces) {
  struct Case {
    const char16_t* before;
    int32_t a;
    const char16_t* text;
    const char16_t* after;
  };
  const Case cases[] = {
      {u"abc   ", 6, u"\r\n", u"abc\r\n"},
      {u"abc", 3, u" ", u"abc"},
      {u"abc", 1, u" ", u"a bc"},
      {u"ab  cd", 4, u"\r\n", u"ab\r\ncd"},
      {u"x", 1, u"y  \r\nz  ", u"xy\r\nz"},
  };
  for (const Case& c : cases) {
    TFakeMemo memo;
    memo.setText(c.before);
    replaceRange(memo, c.a, c.a, c.text, true);
    EXPECT_EQ(wholeText(memo), c.after) << toUtf8(c.before);
    test::expectValid(memo.Store);
  }
}

TEST(InsertBuf, RestoringCodesKeepTheStyleAfterTheEdit) {
  TFakeMemo memo;
  memo.Store.setStaticFormat(true);
  memo.setText(u"a\x02" u"bc");
  replaceRange(memo, 1, 2, u"");
  EXPECT_EQ(wholeText(memo), u"a\x02" u"bc") << "deleting a lone bold code puts one back";
  memo.setText(u"a\x02" u"b\x02" u"c");
  replaceRange(memo, 1, 4, u"");
  EXPECT_EQ(wholeText(memo), u"ac") << "a matching pair goes without a trace";
  memo.setText(u"x\x02\x15" u"y\r\nz");
  replaceRange(memo, 1, 3, u"Q\r\n");
  EXPECT_EQ(wholeText(memo), u"xQ\r\n\x15\x02" u"y\r\nz") << "underline first, then bold";
  // The restored codes stand inside paragraph 1, so it starts plain and only the paragraph after
  // it starts bold and underlined.
  EXPECT_EQ(GetStartAttrib(memo.Store.getParPointers(1)), TZorvaFontStyles{});
  EXPECT_EQ(GetStartAttrib(memo.Store.getParPointers(2)), (TZorvaFontStyles{zfsBold, zfsUnderline}));
  test::expectValid(memo.Store);
  memo.setText(u"ab");
  replaceRange(memo, 1, 1, u"\x02", true, false);
  EXPECT_EQ(wholeText(memo), u"a\x02" u"b") << "CheckFormat off adds nothing";
}

TEST(InsertBuf, OtherNavigatorsFollowTheirCharacters) {
  TFakeMemo memo;
  memo.setText(u"abcdef");
  TZorvaNavigator other(&memo);
  other.setPos(4);
  replaceRange(memo, 2, 2, u"\r\n");
  // The e moves from 4 to 6; its paragraph now starts at 4, which leaves offset 2.
  EXPECT_EQ(other.getParNumber(), 1);
  EXPECT_EQ(other.getParOffset(), 2);
  EXPECT_EQ(other.getText(), u'e');
}

TEST(InsertBuf, JoiningKeepsRunsOnTheirCharacters) {
  TFakeMemo memo;
  memo.setText(u"ab\r\ncdef");
  ParInfo* second = memo.Store.getParPointers(1);
  SetDynCount(second, 1);
  DynRunsToChange(second).SetOffset(0, 2);  // on "e"
  DynRunsToChange(second).SetAttributes(0, activeRun());
  const auto r = replaceRange(memo, 2, 4, u"");
  EXPECT_EQ(r.lengthChange, -2);
  EXPECT_FALSE(r.removedDyn);
  const ParInfo* joined = memo.Store.getParPointers(0);
  ASSERT_EQ(GetDynCount(joined), 1);
  // Offset 2 in cdef plus the two units of ab now in front.
  EXPECT_EQ(GetDynArray(joined).Offset(0), 4);
  test::expectValid(memo.Store);
}

TEST(InsertBuf, TypingWhereARunBeginsRemovesIt) {
  TFakeMemo memo;
  memo.setText(u"abcd");
  ParInfo* par = memo.Store.getParPointers(0);
  SetDynCount(par, 1);
  DynRunsToChange(par).SetOffset(0, 2);
  DynRunsToChange(par).SetAttributes(0, activeRun());
  // Position 2 is exactly where the run starts; the run goes and removedDyn reports it.
  const auto r = replaceRange(memo, 2, 2, u"x");
  EXPECT_TRUE(r.removedDyn);
  EXPECT_EQ(GetDynCount(memo.Store.getParPointers(0)), 0);
}

TEST(InsertBuf, GrowingPastTheCompactLimitKeepsWorking) {
  TFakeMemo memo;
  memo.setText(UnicodeString(65534, u'x'));
  // 65534 + 1 makes 65535, which must already be held in an extended record; the second insertion
  // goes beyond 16 bits.
  replaceRange(memo, 100, 100, u"y");
  const ParInfo* par = memo.Store.getParPointers(0);
  EXPECT_TRUE(par->extended());
  EXPECT_EQ(GetParLength(par), 65535);
  test::expectValid(memo.Store);
  replaceRange(memo, 0, 0, u"z");
  EXPECT_EQ(GetParLength(memo.Store.getParPointers(0)), 65536);
  const char16_t* text = memo.Store.getParPointers(0)->ParText;
  // One unit more than the text, for the terminating zero.
  EXPECT_GE(TextBufferCapacity(text), 65536 + 1);
}

TEST(InsertBuf, TextTooLongChangesNothing) {
  TFakeMemo memo;
  memo.setText(u"abc");
  // Cleared so that the check after the refusal shows whether InsertBuf set it.
  memo.Store.fModified = false;
  TZorvaNavigator nav1(&memo), nav2(&memo);
  nav1.setPos(1);
  nav2.setPos(1);
  int32_t lc = 0, lines = 0;
  bool removed = false;
  // A text whose paragraph would need a buffer beyond a 32-bit count is refused up front.
  const int32_t huge = 2140000000;
  ParInfo* par = memo.Store.getParPointers(0);
  SetParLength(par, huge);  // pretend: only the lengths are read before the refusal
  memo.Store.fTextLen = huge;
  try {
    memo.Store.InsertBuf(u"x", nav1, nav2, false, true, lc, lines, removed);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Text too long");
  }
  EXPECT_FALSE(memo.Store.fModified);
  EXPECT_EQ(nav1.getPos(), 1);
  EXPECT_EQ(memo.Store.fModStopPar, 0);
  // The buffer still holds only abc, so the true lengths go back before memo is destroyed.
  SetParLength(par, 3);
  memo.Store.fTextLen = 3;
}

}  // namespace
}  // namespace zorva
