/*
 * Pins down which runs keyword matching leaves on a paragraph, read through ctx() as one character
 * per text position: a dot where nothing colours it, otherwise the digit of its context. The tests
 * add their entries first, since the order of adding decides overlaps, then load text and compare.
 * Some go on to edit the loaded text, which shows that matching again after an edit reaches the
 * right result.
 */
#include <gtest/gtest.h>

#include "HighlightFixture.h"

namespace zorva {
namespace {

using KeywordMatching = test::HighlightFixture;

TEST_F(KeywordMatching, EarlierEntryWinsAnOverlapAndContextZeroStaysUncoloured) {
  keyword(u"for", 1);
  keyword(u"format", 2);
  keyword(u"mat", 0);
  // "for" was added first and takes offsets 0 to 2, so the longer "format" finds its place
  // occupied. Offsets 3 to 5 read as dots because "mat" has context 0.
  load(u"format for");
  EXPECT_EQ(ctx(), "111....111");
  const DynInfoRec run = test::attrAt(memo, 0, 0);
  EXPECT_EQ(run.Level, 0);
  EXPECT_EQ(run.KeyIndex[0], 0);
  EXPECT_EQ(run.StartKlen, 3);
}

TEST_F(KeywordMatching, WholeWordsNeedDelimitersOrParagraphEnds) {
  // A dot counts as a delimiter here, so "x.end" matches while "xend" does not.
  keyword(u"end", 1, {woWholeWordsOnly});
  const struct {
    const char16_t* text;
    const char* expected;
  } cases[] = {{u"endx", "...."}, {u"xend", "...."}, {u"x.end", "..111"}, {u"end", "111"}, {u"a end b", "..111.."}};
  for (const auto& c : cases) {
    load(c.text);
    EXPECT_EQ(ctx(), c.expected) << std::string(c.expected);
  }
}

TEST_F(KeywordMatching, CaseIsIgnoredUnlessTheKeywordMatchesCase) {
  keyword(u"Begin", 1);
  keyword(u"End", 2, {woMatchCase});
  load(u"BEGIN begin End end");
  EXPECT_EQ(ctx(), "11111.11111.222....");
}

TEST_F(KeywordMatching, SectionsShieldKeywordsUnlessTheirContextIsZero) {
  keyword(u"if", 1);
  section(u"/*", u"*/", 5);
  section(u"\"", u"\"", 0);
  load(u"if /* if */ \"if\"");
  EXPECT_EQ(ctx(), "11.55555555.0110");
  // Offset 13 is the "i" between the quotes. The section takes level 0 and the keyword goes one
  // level deeper, so its index is found in KeyIndex[1].
  const DynInfoRec nested = test::attrAt(memo, 0, 13);
  EXPECT_EQ(nested.Level, 1);
  EXPECT_LT(nested.KeyIndex[0], 0);  // the enclosing string section
  EXPECT_EQ(nested.KeyIndex[1], 0);
}

// The search window reaches the paragraph end while the longest keyword is far longer than
// the one found there: nothing may be read or written past the window.
TEST_F(KeywordMatching, MatchesAtTheParagraphEndAfterAnEditThere) {
  keyword(u"averyveryverylongkeyword", 2);
  keyword(u"for", 1);
  load(u"x fo\r\nnext");
  // Offset 4 is the end of "x fo", so the typed letter completes "for" on the last characters of
  // the paragraph.
  edit(4, 0, u"r");
  EXPECT_EQ(ctx(0), "..111");
  edit(0, 0, u"for ");
  EXPECT_EQ(ctx(0), "111...111");
}

TEST_F(KeywordMatching, ManyMatchesInOneParagraphAreAllApplied) {
  keyword(u"ab", 1);
  UnicodeString text;
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    text += u"ab ";
    expected += "11.";
  }
  load(text);
  EXPECT_EQ(ctx(), expected);
}

TEST_F(KeywordMatching, TypingInsideOrAfterAKeywordMatchesAgain) {
  keyword(u"for", 1, {woWholeWordsOnly});
  load(u"a for b");
  edit(5, 0, u"x");
  EXPECT_EQ(ctx(), "........");
  edit(5, 1, u"");
  EXPECT_EQ(ctx(), "..111..");
  edit(3, 1, u"");
  EXPECT_EQ(ctx(), "......");
  edit(3, 0, u"o");
  EXPECT_EQ(ctx(), "..111..");
}

TEST_F(KeywordMatching, ResetKeywordsLetsAKeywordRunBeMatchedAgain) {
  keyword(u"ab", 1);
  keyword(u"abc", 2);
  memo.getKeywords().setResetKeywords(true);
  load(u"abc");
  // "ab" is the earlier entry and keeps the overlap even with resetting on, so the "c" stays
  // uncoloured.
  EXPECT_EQ(ctx(), "11.");
}

}  // namespace
}  // namespace zorva
