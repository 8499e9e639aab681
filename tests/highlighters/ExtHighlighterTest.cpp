#include <gtest/gtest.h>

#include "ExtFixture.h"
#include "FormRoundTrip.h"
#include "highlighting/HighlightRuns.h"
#include "platform/core/Exceptions.h"

namespace zorva {
namespace {

using ExtHighlighters = test::ExtFixture;

// Where a keyword applies relative to a section of the same highlighter (context 7,
// priority 0) by the keyword's scope and priority.
TEST_F(ExtHighlighters, ScopeAndPriorityDecideWhereAKeywordApplies) {
  struct Case {
    int16_t scope;
    int16_t priority;
    const char* contexts;
  };
  const Case cases[] = {
      {0, 0, "1.777.1"},      // plain text only
      {0, 1, "1.717.1"},      // also inside the section of lower priority
      {7, 0, "..717.."},      // only inside runs of context 7
      {0, 32767, "1.717.1"},  // everywhere
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scope " << c.scope << " priority " << c.priority);
    ext.getKeywords().Clear();
    ext.getStartStopKeys().Clear();
    extSection(u"{", u"}", 7);
    extKeyword(u"x", 1, c.scope, c.priority);
    memo.ReApplyKeywords();
    load(u"x {x} x");
    EXPECT_EQ(ctx(), c.contexts);
  }
}

TEST_F(ExtHighlighters, AKeywordCoversWholeKeywordRunsButNeverPartOfOne) {
  extKeyword(u"end", 1);
  extKeyword(u"end if", 2);
  extKeyword(u"d i", 3);  // would cover part of "end"
  load(u"end if; end");
  EXPECT_EQ(ctx(), "222222..111");
  EXPECT_EQ(keyAt(0), 1);
}

TEST_F(ExtHighlighters, AnEntryOfPriority32767AppliesInsideOtherKeywords) {
  extKeyword(u"abc", 1);
  extKeyword(u"b", 2, 0, 32767);
  load(u"abc");
  EXPECT_EQ(ctx(), "121");
  EXPECT_EQ(test::attrAt(memo, 0, 1).Level, 1);
}

TEST_F(ExtHighlighters, KeyIndexesAreNumberedFromTheBasesDownTheChain) {
  keyword(u"if", 1);
  keyword(u"do", 1);
  section(u"((", u"))", 2);
  TExtHighlighter sub(nullptr);
  ext.setSubHighlighter(&sub);
  extKeyword(u"a", 3);
  extSection(u"<", u">", 4);
  extKeyword(sub, u"b", 5);
  extSection(sub, u"[", u"]", 6);
  load(u"a b <x> [y] if");
  EXPECT_EQ(ctx(), "3.5.444.666.11");
  EXPECT_EQ(keyAt(0), 2);  // after the control's two keywords
  EXPECT_EQ(keyAt(2), 3);  // after the first highlighter's one
  EXPECT_EQ(keyAt(4), SectionKeyIndex(1));
  EXPECT_EQ(keyAt(8), SectionKeyIndex(2));
  // An inactive highlighter passes the same bases on.
  ext.setActive(false);
  memo.ReApplyKeywords();
  EXPECT_EQ(ctx(), "..5.....666.11");
  EXPECT_EQ(keyAt(2), 3);
  EXPECT_EQ(keyAt(8), SectionKeyIndex(2));
}

// The priority of a section under a keyword is looked up with the section base, also where
// the keyword and section bases differ and down the chain.
TEST_F(ExtHighlighters, SectionPrioritiesAreFoundWithTheSectionBase) {
  keyword(u"q", 1);
  keyword(u"w", 1);
  keyword(u"e", 1);
  section(u"((", u"))", 2);
  TExtHighlighter sub(nullptr);
  ext.setSubHighlighter(&sub);
  extSection(u"<", u">", 4);
  extSection(sub, u"[", u"]", 6, 0, 5);
  extKeyword(sub, u"k", 7, 0, 3);  // priority 3: not inside the section of priority 5
  extKeyword(sub, u"m", 8, 0, 6);  // priority 6: inside it too
  load(u"k [k m]");
  EXPECT_EQ(ctx(), "7.66686");
}

TEST_F(ExtHighlighters, CircularChainsAreRefused) {
  TExtHighlighter b(nullptr);
  TExtHighlighter c(nullptr);
  ext.setSubHighlighter(&b);
  b.setSubHighlighter(&c);
  for (TExtHighlighter* closing : {&c, &b}) {
    try {
      closing->setSubHighlighter(&ext);
      FAIL() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Circular highlighting references");
    }
  }
  EXPECT_EQ(c.getSubHighlighter(), nullptr);
  EXPECT_EQ(b.getSubHighlighter(), &c);
  EXPECT_THROW(ext.setSubHighlighter(&ext), Exception);
}

// The runs of a sub-highlighter unlinked or destroyed go from the controls, those of a new
// one come.
TEST_F(ExtHighlighters, LinkingUnlinkingAndDestroyingASubHighlighterReappliesKeywords) {
  auto sub = std::make_unique<TExtHighlighter>(nullptr);
  extKeyword(*sub, u"s", 2);
  load(u"s t");
  EXPECT_EQ(ctx(), "...");
  ext.setSubHighlighter(sub.get());
  EXPECT_EQ(ctx(), "2..");
  ext.setSubHighlighter(nullptr);
  EXPECT_EQ(ctx(), "...");
  ext.setSubHighlighter(sub.get());
  sub.reset();
  EXPECT_EQ(ext.getSubHighlighter(), nullptr);
  EXPECT_EQ(ctx(), "...");
}

TEST_F(ExtHighlighters, VetoesRejectKeywordsStartsAndStops) {
  extKeyword(u"ab", 1);
  extSection(u"<", u">", 2);
  extSection(u"<", u"|", 3);
  ext.OnKeyword = [](TObject*, TZorvaNavigator* start, TZorvaNavigator*, int, bool& accept) {
    accept = start->getParOffset() != 0;
  };
  // Entry 0 refused at the first "<": entry 1 opens there.
  int starts = 0;
  ext.OnStart = [&](TObject*, TZorvaNavigator*, TZorvaNavigator* stop, int kIndex, bool& accept) {
    EXPECT_EQ(stop, nullptr);
    accept = !(kIndex == 0 && starts++ == 0);
  };
  // The first ">" refused: the section ends at the second.
  int stops = 0;
  ext.OnStop = [&](TObject*, TZorvaNavigator*, TZorvaNavigator*, int kIndex, bool& accept) {
    accept = !(kIndex == 0 && stops++ == 0);
  };
  load(u"ab ab <x| <y>z>");
  EXPECT_EQ(ctx(), "...11.333.22222");
}

TEST_F(ExtHighlighters, PositionalOptionsHoldWhereTheyAreGiven) {
  extKeyword(u"case", 1, 0, 0, {woMatchCase, woFirstNonBlank});
  extKeyword(u"go", 2, 0, 0, {woMatchCase, woFirstParWord});
  extSection(u"@", u"", 3, 0, 0, {ssoParStop}, {woMatchCase, woStartPar});
  load(u"  case\r\nx case\r\n., go\r\nx go\r\n@a @\r\n @");
  EXPECT_EQ(ctx(0), "..1111");
  EXPECT_EQ(ctx(1), "......");
  EXPECT_EQ(ctx(2), "...22");
  EXPECT_EQ(ctx(3), "....");
  EXPECT_EQ(ctx(4), "3333");
  EXPECT_EQ(ctx(5), "..");
}

// An edit among the leading blanks re-parses through the first word, where a first-non-blank
// key starts or stops applying.
TEST_F(ExtHighlighters, EditingLeadingBlanksReparsesThroughTheFirstWord) {
  extSection(u"#", u"", 4, 0, 0, {ssoParStop}, {woMatchCase, woFirstNonBlank});
  load(u"    #x");
  EXPECT_EQ(ctx(), "....44");
  edit(0, 0, u"x");
  EXPECT_EQ(ctx(), ".......");
  edit(0, 1, u"");
  EXPECT_EQ(ctx(), "....44");
}

TEST_F(ExtHighlighters, AQuoteThatStartsAndStopsClosesTheOpenString) {
  extSection(u"\"", u"\"", 2);
  load(u"a \"b\" c \"d");
  EXPECT_EQ(ctx(), "..222...22");
}

TEST_F(ExtHighlighters, ADelimiterStopEndsBeforeTheNextDelimiter) {
  extSection(u"$", u"", 3, 0, 0, {ssoDelStop});
  load(u"x $name y $v");
  EXPECT_EQ(ctx(), "..33333...33");
}

TEST_F(ExtHighlighters, ASectionOfAScopeOpensOnlyInRunsOfThatContext) {
  extSection(u"{", u"}", 5);
  extSection(u"!", u"!", 6, 5);
  load(u"!a! {!b!}");
  EXPECT_EQ(ctx(), "....56665");
}

TEST_F(ExtHighlighters, AContinuationEntryTakesOverAtTheStopKey) {
  extSection(u"<", u" ", 2);
  extSection(u"<", u">", 3);
  load(u"<b x>y");
  EXPECT_EQ(ctx(), "22233.");
  EXPECT_EQ(keyAt(3), SectionKeyIndex(1));
}

TEST_F(ExtHighlighters, NoRunIsSetDeeperThanLevel15) {
  for (int i = 0; i < 17; ++i) extSection(UnicodeString(1, static_cast<char16_t>(u'a' + i)), u"", 1, 0, 32767);
  load(u"abcdefghijklmnopq");
  for (int32_t i = 0; i < 17; ++i) EXPECT_LE(test::attrAt(memo, 0, i).Level, kMaxDynLevel) << i;
}

TEST_F(ExtHighlighters, SeparatorsNameTheDelimitersFrom27On) {
  EXPECT_EQ(ext.getSeparators(), u" ,.;");
  ext.setSeparators(u"+ ");
  EXPECT_TRUE(ext.getDelimiters().contains(0));
  EXPECT_TRUE(ext.getDelimiters().contains('+'));
  EXPECT_TRUE(ext.getDelimiters().contains(26));
  EXPECT_FALSE(ext.getDelimiters().contains(','));
  EXPECT_EQ(ext.getSeparators(), u" +");
}

TEST(ExtHighlighterStream, ListsAndSettingsSurviveAFormStream) {
  TExtHighlighter written(nullptr);
  test::ExtFixture::extKeyword(written, u"k", 3, 4, 5);
  test::ExtFixture::extSection(written, u"$", u"", 6, 0, 2, {ssoDelStop});
  written.setActive(false);
  written.setSeparators(u" +");
  TExtHighlighter read(nullptr);
  test::formRoundTrip(written, read);
  EXPECT_FALSE(read.getActive());
  EXPECT_EQ(read.getSeparators(), u" +");
  ASSERT_EQ(read.getKeywords().GetCount(), 1);
  EXPECT_EQ(read.getKeywords().getScope(0), 4);
  EXPECT_EQ(read.getKeywords().getPriority(0), 5);
  ASSERT_EQ(read.getStartStopKeys().getCount(), 1);
  EXPECT_EQ(read.getStartStopKeys().GetPointer(0)->ssOptions, TssOptions{ssoDelStop});
  EXPECT_EQ(read.getStartStopKeys().getPriority(0), 2);
}

}  // namespace
}  // namespace zorva
