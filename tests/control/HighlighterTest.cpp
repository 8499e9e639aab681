/*
 * Checks how a highlighter linked to a memo control adds its keyword and section runs to those the
 * control finds with its own lists. Two small highlighters write runs into the store through
 * navigators, one for keywords and one for sections. The tests load a text and compare ctx(),
 * which gives one character per text position: the context of the run there, or a dot for none.
 * The rest covers links between controls and highlighters, which either side may end first, and
 * the settings of the control's own lists.
 */
#include <gtest/gtest.h>

#include <memory>

#include "HighlightFixture.h"
#include "highlighting/HighlightRuns.h"
#include "highlighting/Highlighter.h"
#include "text_model/DynStyle.h"

namespace zorva {
namespace {

// Colours every "hl" as its keyword 0 and opens a section of its own 0 at "<<" up to ">>",
// remembering the bases it is given.
struct TTestHighlighter : TZorvaHighlighter {
  using TZorvaHighlighter::TZorvaHighlighter;
  // Starts at -1 because 0 is a real base, handed over when the control has no keywords of its
  // own.
  int32_t keywordBase = -1;
  int32_t ssBase = -1;

  void ApplyKeywordsList(TZorvaNavigator& start, TZorvaNavigator&, int32_t base) override {
    keywordBase = base;
    const UnicodeView text(start.getPar()->ParText, static_cast<size_t>(GetParLength(start.getPar())));
    auto* control = dynamic_cast<TComponent*>(start.getMemo());
    for (size_t at = text.find(u"hl"); at != UnicodeView::npos; at = text.find(u"hl", at + 2)) {
      TZorvaNavigator from(control);
      TZorvaNavigator to(control);
      from.moveTo(start.getParNumber(), static_cast<int32_t>(at));
      to.moveTo(start.getParNumber(), static_cast<int32_t>(at) + 2);
      DynInfoRec run;
      run.DynStyle = kDynActive | kDynContentDependent;
      run.Level = 0;
      run.Context = 3;
      // This highlighter's numbering begins at the base, so its keyword 0 gets the base itself.
      run.KeyIndex[0] = static_cast<int16_t>(base);
      run.StartKlen = run.StopKLen = 2;
      SetDynStyleP(start.getMemo()->getStore(), from, to, run, true, false);
    }
  }
  bool FindStart(TZorvaNavigator&, TZorvaNavigator&, int32_t base) override {
    ssBase = base;
    return false;
  }
};

// Opens a section of its own 0 (context 4) at "<<", reaching to the paragraph end.
struct TSectionHighlighter : TZorvaHighlighter {
  using TZorvaHighlighter::TZorvaHighlighter;
  // Searches for "<<" from start's offset on. On success the run is already in the store and stop
  // stands just behind the key; on false neither has been changed.
  bool FindStart(TZorvaNavigator& start, TZorvaNavigator& stop, int32_t base) override {
    const int32_t length = GetParLength(start.getPar());
    const UnicodeView text(start.getPar()->ParText, static_cast<size_t>(length));
    // Stop limits the search only if it lies in start's paragraph. A key exactly at the limit is
    // still accepted.
    const int32_t last = stop.getParNumber() == start.getParNumber() ? stop.getParOffset() : length;
    const size_t at = text.find(u"<<", static_cast<size_t>(start.getParOffset()));
    if (at == UnicodeView::npos || static_cast<int32_t>(at) > last) return false;
    auto* control = dynamic_cast<TComponent*>(start.getMemo());
    TZorvaNavigator from(control);
    TZorvaNavigator to(control);
    from.moveTo(start.getParNumber(), static_cast<int32_t>(at));
    from.RightOfDyn();
    if (DynToLevel(from.getDynAttr()) >= 0) return false;  // inside a section
    to.moveTo(start.getParNumber(), length);
    DynInfoRec run;
    run.DynStyle = kDynActive | kDynContentDependent;
    run.Level = 0;
    run.Context = 4;
    // Section indexes count up from -32768 and keyword indexes from 0, so the sign of a stored
    // index tells them apart. Base 0 becomes -32768.
    run.KeyIndex[0] = static_cast<int16_t>(base - 32768);
    run.StartKlen = 2;
    SetDynStyleP(start.getMemo()->getStore(), from, to, run, true, false);
    stop.moveTo(start.getParNumber(), static_cast<int32_t>(at) + 2);
    return true;
  }
};

using Highlighters = test::HighlightFixture;

TEST_F(Highlighters, TheLeftmostStartKeyOfTheChainOpensItsSection) {
  section(u"/*", u"*/", 5);
  TSectionHighlighter highlighter(nullptr);
  memo.setHighlighter(&highlighter);
  load(u"x << y /* z");
  EXPECT_EQ(ctx(), "..444444444") << "the highlighter's earlier start wins over the control's later one";
  load(u"x /* y << z");
  EXPECT_EQ(ctx(), "..555555555");
  section(u"<<", u">>", 6);
  memo.ReApplyKeywords();
  load(u"x << y");
  EXPECT_EQ(ctx(), "..6666") << "at the same position the control's own list wins";
  memo.setHighlighter(nullptr);
}

// Two keywords and three sections in the control make the bases 2 and 3. The digits in ctx() are
// contexts, not indexes: "hl" shows 3 while its KeyIndex is 2.
TEST_F(Highlighters, KeyIndexesAreNumberedAcrossTheChain) {
  keyword(u"if", 1);
  keyword(u"do", 2);
  section(u"/*", u"*/", 5);
  section(u"//", u"", 6, true);
  section(u"'", u"'", 7);
  TTestHighlighter highlighter(nullptr);
  memo.setHighlighter(&highlighter);
  load(u"if hl do");
  EXPECT_EQ(highlighter.keywordBase, 2);
  EXPECT_EQ(highlighter.ssBase, 3);
  EXPECT_EQ(ctx(), "11.33.22");
  EXPECT_EQ(test::attrAt(memo, 0, 3).KeyIndex[0], 2);
  memo.setHighlighter(nullptr);
}

// The control applies no keywords and has empty lists, so it adds nothing to the numbering and
// both bases are 0.
TEST_F(Highlighters, AControlWithOnlyAHighlighterStillGetsItsKeywords) {
  memo.setApplyKeyWords(false);
  TTestHighlighter highlighter(nullptr);
  memo.setHighlighter(&highlighter);
  load(u"a hl");
  EXPECT_EQ(highlighter.keywordBase, 0);
  EXPECT_EQ(highlighter.ssBase, 0);
  EXPECT_EQ(ctx(), "..33");
  memo.setHighlighter(nullptr);
}

TEST_F(Highlighters, DestroyingASharedHighlighterDetachesEveryControl) {
  auto highlighter = std::make_unique<TTestHighlighter>(nullptr);
  TZorvaMemo second(nullptr);
  TZorvaMemo third(nullptr);
  for (TZorvaMemo* m : {&memo, &second, &third}) m->setHighlighter(highlighter.get());
  EXPECT_EQ(highlighter->MemoList.size(), 3u);
  // The destructor has to clear the pointer in each linked control, or getHighlighter would return
  // a dangling one.
  highlighter.reset();
  for (TZorvaMemo* m : {&memo, &second, &third}) EXPECT_EQ(m->getHighlighter(), nullptr);
}

TEST_F(Highlighters, ADestroyedControlLeavesItsHighlightersList) {
  TTestHighlighter highlighter(nullptr);
  memo.setHighlighter(&highlighter);
  {
    TZorvaMemo other(nullptr);
    other.setHighlighter(&highlighter);
    EXPECT_EQ(highlighter.MemoList.size(), 2u);
  }
  ASSERT_EQ(highlighter.MemoList.size(), 1u);
  EXPECT_EQ(highlighter.MemoList[0], static_cast<IzmHighlightHost*>(&memo));
  memo.setHighlighter(nullptr);
  EXPECT_TRUE(highlighter.MemoList.empty());
}

TEST_F(Highlighters, AHighlighterThatComesOrGoesAtRunTimeIsReappliedOverTheWholeText) {
  keyword(u"if", 1);
  load(u"if hl");
  EXPECT_EQ(ctx(), "11...");
  {
    TTestHighlighter highlighter(nullptr);
    memo.setHighlighter(&highlighter);
    EXPECT_EQ(ctx(), "11.33") << "its runs appear on the text already there";
    TZorvaMemo second(nullptr);
    second.setUpdateMode(umImmediate);
    test::loadText(second, u"hl");
    second.setHighlighter(&highlighter);
    second.DoDynParse(0, 0, false);  // no window: brought up to date as an exporter does
    EXPECT_EQ(test::contexts(second, 0), "33");
    memo.setHighlighter(nullptr);
    EXPECT_EQ(ctx(), "11...") << "unlinked: its runs are gone";
    memo.setHighlighter(&highlighter);
    EXPECT_EQ(ctx(), "11.33");
  }  // destroyed while both controls use it
  // No setHighlighter call removed the runs this time; the end of the highlighter did.
  EXPECT_EQ(ctx(), "11...");
  memo.CheckIntegrity();
}

// The control copies the lists it is given: the caller's stay the caller's.
TEST_F(Highlighters, SettingListsCopiesThem) {
  load(u"if x /* y */");
  {
    TKeywordList words;
    words.AddKeyWord(u"if", {}, {}, 1, 0, clNone, clNone);
    TStartStopKeyList sections;
    sections.AddStartStopKey(u"/*", u"*/", {woMatchCase}, {}, 5, 0, clNone, clNone, false);
    memo.setKeywords(words);
    memo.setStartStopKeys(sections);
    words.Clear();
  }
  EXPECT_EQ(memo.getKeywords().GetCount(), 1);
  EXPECT_EQ(memo.getStartStopKeys().getCount(), 1);
  // The text was loaded before the lists were set, so this also shows that it is highlighted anew:
  // "if" at 0 to 1, the comment at 5 to 11.
  EXPECT_EQ(ctx(), "11...5555555");
}

TEST_F(Highlighters, UpperCaseTypeReachesBothListsAndDelimitersInvalidateChecks) {
  memo.setUpperCaseType(zmuAnsi);
  EXPECT_EQ(memo.getKeywords().getUpperCaseType(), zmuAnsi);
  EXPECT_EQ(memo.getStartStopKeys().getUpperCaseType(), zmuAnsi);
  section(u"rem", u"", 5, true, {woWholeWordsOnly});
  load(u"x rem y");
  // Loading has checked the section keys against the delimiters. That result holds for one
  // delimiter set only, so a new set has to void it.
  EXPECT_TRUE(memo.getStartStopKeys().getDelChecked());
  memo.setDelimiters(TSysCharSet{' '});
  EXPECT_FALSE(memo.getStartStopKeys().getDelChecked());
}

}  // namespace
}  // namespace zorva
