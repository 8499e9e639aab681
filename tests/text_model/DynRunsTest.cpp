/*
 * Checks how style runs are stored in paragraphs and how navigators walk them. A range is applied
 * through two navigators; its runs go into the paragraph lists, and paragraphs that begin inside
 * it point to a shared, counted start record. The tests then read the lists directly or ask a
 * navigator for the context at a position. The fixture's style helper validates the whole store
 * after each range, so a broken count or order fails at the step that caused it.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "platform/core/Exceptions.h"
#include "text_model/DynRecords.h"
#include "text_model/DynStyle.h"
#include "FakeMemo.h"
#include "StoreFixture.h"

namespace zorva {
namespace {

using test::TFakeMemo;

DynInfoRec activeRun(int32_t context, uint8_t extraStyle = 0) {
  DynInfoRec r;
  r.DynStyle = static_cast<uint8_t>(kDynActive | extraStyle);
  r.Context = context;
  return r;
}

std::vector<int32_t> runOffsets(const TParagraphsList& list, int32_t par) {
  std::vector<int32_t> offsets;
  const TDynInfoArray& runs = GetDynArray(list.getParPointers(par));
  for (size_t k = 0; k < runs.size(); ++k) offsets.push_back(runs.Offset(k));
  return offsets;
}

// Goes through DynToContext, so an inactive run reads as 0 whatever its Context field holds.
std::vector<int32_t> runContexts(const TParagraphsList& list, int32_t par) {
  std::vector<int32_t> contexts;
  const TDynInfoArray& runs = GetDynArray(list.getParPointers(par));
  for (size_t k = 0; k < runs.size(); ++k) contexts.push_back(DynToContext(runs[k]));
  return contexts;
}

// The store invariants, plus: runs ordered and inside their paragraph, every counted start
// record holding exactly one count per paragraph that points to it, the default never counted.
void expectRunsValid(const TParagraphsList& list) {
  test::expectValid(list);
  // Keyed by address, not by value: two equal records at different addresses must each carry their
  // own count.
  std::map<const DynInfoRec*, int32_t> users;
  for (int32_t i = 0; i < list.getCount(); ++i) {
    const ParInfo* par = list.getParPointers(i);
    const TDynInfoArray& runs = GetDynArray(par);
    for (size_t k = 0; k < runs.size(); ++k) {
      EXPECT_GE(runs.Offset(k), 0) << "paragraph " << i;
      // A run may begin up to one unit past the paragraph's length.
      EXPECT_LE(runs.Offset(k), GetParLength(par) + 1) << "paragraph " << i;
      if (k > 0) {
        EXPECT_LE(runs.Offset(k - 1), runs.Offset(k)) << "paragraph " << i;
      }
    }
    const DynInfoRec* start = GetStartDynAttrib(par);
    if (start != DefaultDynInfo()) ++users[start];
  }
  // In a start record DynOffset holds the number of paragraphs using it, not an offset.
  for (const auto& [record, count] : users) EXPECT_EQ(record->DynOffset, count);
  // Paragraphs without a start record of their own yield this common record, so a write through it
  // would change them all.
  EXPECT_EQ(*DefaultDynInfo(), DynInfoRec{});
}

// The context of the character at pos: the last run beginning at or before it.
int32_t contextAt(TFakeMemo& memo, int32_t pos) {
  // A new navigator has no run number cached from an earlier position.
  TZorvaNavigator nav(&memo);
  nav.setPos(pos);
  // Without this step a run beginning exactly at pos would not count yet, as setPos leaves the
  // navigator before it.
  nav.RightOfDyn();
  return nav.getContext();
}

class DynRuns : public ::testing::Test {
 protected:
  // Applies rec over [from, to] as the control does: the runs, then the navigator caches.
  void style(int32_t from, int32_t to, const DynInfoRec& rec, bool active = true) {
    TZorvaNavigator a(&memo), b(&memo);
    a.setPos(from);
    b.setPos(to);
    SetDynStyleP(memo.Store, a, b, rec, active, true);
    // The range is given in mixed units: a character position for its start, a paragraph number
    // for its end.
    InvalidateNavs(memo.Navigators, from, b.getParNumber());
    expectRunsValid(memo.Store);
  }
  const DynInfoRec* startRecord(int32_t par) { return GetStartDynAttrib(memo.Store.getParPointers(par)); }

  TFakeMemo memo;
};

// The level needs both style bits, active and content dependent; context and collapse level need
// the active bit alone. Where the bits are lacking the readers give -1, 0 and 0, though the fields
// still hold 3, 7 and 2.
TEST(DynRecordValues, LevelContextAndCollapseLevelOnlyCountForTheirRuns) {
  constexpr uint8_t parsed = kDynActive | kDynContentDependent;
  const struct {
    uint8_t style;
    int8_t level;
    int32_t wantLevel, wantContext, wantCollapse;
  } cases[] = {
      {parsed, 3, 3, 7, 2},           // a parsed run
      {parsed, -1, -1, 7, 2},         // an application run stores level 255
      {kDynActive, 3, -1, 7, 2},      // active, not content dependent
      {kDynContentDependent, 3, -1, 0, 0},  // inactive
  };
  for (const auto& c : cases) {
    DynInfoRec r;
    r.DynStyle = c.style;
    r.Level = c.level;
    r.Context = 7;
    r.CollpsLevel = 2;
    EXPECT_EQ(DynToLevel(r), c.wantLevel) << int(c.style);
    EXPECT_EQ(DynToContext(r), c.wantContext) << int(c.style);
    EXPECT_EQ(DynToCollapseLevel(r), c.wantCollapse) << int(c.style);
  }
}

// An inactive start record and a clear over unstyled text both amount to no style, so nothing may
// be stored for them. The range 1 to 10 runs from inside the first paragraph to the start of the
// third.
TEST_F(DynRuns, InactiveStartRecordsAndClearingLeaveParagraphsCompact) {
  memo.setText(u"abc\r\ndef\r\nghi");
  DynInfoRec inactive;
  inactive.Context = 5;
  SetStartDynAttrib(memo.Store.getParPointers(1), &inactive, true);
  style(1, 10, DynInfoRec{}, false);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(memo.Store.getParPointers(i)->extended()) << i;
    EXPECT_EQ(startRecord(i), DefaultDynInfo()) << i;
  }
}

TEST_F(DynRuns, SettingTheStartRecordInForceKeepsIt) {
  memo.setText(u"abc");
  ParInfo* par = memo.Store.getParPointers(0);
  DynInfoRec run = activeRun(4);
  SetStartDynAttrib(par, &run, true);
  DynInfoRec* installed = GetStartDynAttrib(par);
  // Passes the paragraph the very record it already uses. The count must end at 1: neither raised
  // for a second use nor dropped along with the record.
  SetStartDynAttrib(par, installed, false);
  ASSERT_EQ(GetStartDynAttrib(par), installed);
  EXPECT_EQ(installed->DynOffset, 1);
  EXPECT_EQ(installed->Context, 4);
  expectRunsValid(memo.Store);
}

// The end of a range is exclusive: positions 1 and 2 get context 9, and a second run at 3 brings
// back the 0 that was in force before.
TEST_F(DynRuns, RangeInsideOneParagraphEndsWithTheRunThatWasInForce) {
  memo.setText(u"abcdef\r\ngh");
  style(1, 3, activeRun(9));
  EXPECT_EQ(runOffsets(memo.Store, 0), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(runContexts(memo.Store, 0), (std::vector<int32_t>{9, 0}));
  EXPECT_EQ(startRecord(1), DefaultDynInfo());  // the shared start copy is never made
  EXPECT_EQ(contextAt(memo, 0), 0);
  EXPECT_EQ(contextAt(memo, 2), 9);
  EXPECT_EQ(contextAt(memo, 3), 0);
  EXPECT_FALSE(memo.Store.getParPointers(1)->extended());
}

// The paragraphs begin at 0, 4, 8 and 12, so the range ends 5, 9 and 13 each lie one unit into
// theirs. Paragraph 0 holds the start of the range as a run at offset 1 and needs no start record,
// so the count covers paragraphs 1 to lastPar.
TEST_F(DynRuns, RangesOverSeveralParagraphsShareOneStartRecord) {
  const struct {
    int32_t to;         // range end: in paragraph 1, 2 or 3 of a b c d
    int32_t lastPar;    // the paragraph holding it
    int32_t wantCount;  // paragraphs sharing the start record
  } cases[] = {{5, 1, 1}, {9, 2, 2}, {13, 3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    memo.setText(u"ab\r\ncd\r\nef\r\ngh");
    // Marks the paragraphs as formatted, so that the check below can tell which ones styling has
    // sent back for formatting.
    for (int32_t i = 0; i < 4; ++i) memo.Store.getParPointers(i)->ParState.include(zmpFormatted);
    memo.Store.fModStartPar = 0;
    memo.Store.fModStopPar = -1;  // nothing pending
    style(1, c.to, activeRun(3));
    const DynInfoRec* shared = startRecord(1);
    ASSERT_NE(shared, DefaultDynInfo());
    EXPECT_EQ(shared->DynOffset, c.wantCount);
    EXPECT_EQ(shared->Context, 3);
    for (int32_t i = 1; i <= c.lastPar; ++i) EXPECT_EQ(startRecord(i), shared) << i;
    for (int32_t i = 0; i < 4; ++i)
      EXPECT_EQ(memo.Store.getParPointers(i)->ParState.contains(zmpFormatted), i > c.lastPar) << i;
    EXPECT_EQ(memo.Store.fModStartPar, 0);
    EXPECT_EQ(memo.Store.fModStopPar, c.lastPar);
    EXPECT_EQ(runOffsets(memo.Store, c.lastPar), (std::vector<int32_t>{1}));  // the end of the range
    EXPECT_EQ(contextAt(memo, c.to - 1), 3);
    EXPECT_EQ(contextAt(memo, c.to), 0);
  }
}

// A highlighted paragraph keeps its runs and start record beside its compact record; they go
// into its extension when it is extended, and their place is given back when the runs are set
// to none.
TEST_F(DynRuns, CompactParagraphsKeepTheirRunsUntilExtended) {
  memo.setText(u"abcdef\r\ngh\r\nij");
  style(1, 3, activeRun(9));
  // Position 4 is in paragraph 0 and position 10 is offset 2 of paragraph 1, so this range adds a
  // run to the first and a start record to the second.
  style(4, 10, activeRun(5));  // into paragraph 1, which gets the start record
  ParInfo* first = memo.Store.getParPointers(0);
  ParInfo* second = memo.Store.getParPointers(1);
  ASSERT_FALSE(first->extended());
  ASSERT_FALSE(second->extended());
  const std::vector<int32_t> offsets = runOffsets(memo.Store, 0);
  const std::vector<int32_t> contexts = runContexts(memo.Store, 0);
  const DynInfoRec* shared = startRecord(1);
  EXPECT_EQ(shared->Context, 5);
  SetFirstLine(first, CompactFirstLine(6, 70000));  // too wide for the compact form
  SetFirstLine(second, CompactFirstLine(2, 70000));
  ASSERT_TRUE(first->extended());
  EXPECT_EQ(runOffsets(memo.Store, 0), offsets);
  EXPECT_EQ(runContexts(memo.Store, 0), contexts);
  EXPECT_EQ(startRecord(1), shared);
  EXPECT_EQ(shared->DynOffset, 1);
  EXPECT_EQ(contextAt(memo, 2), 9);
  // Position 9 is offset 1 of paragraph 1, ahead of the run that ends the range at offset 2, so
  // context 5 can come only from the start record. It must have survived the move into the
  // extension.
  EXPECT_EQ(contextAt(memo, 9), 5);
  ParInfo* third = memo.Store.getParPointers(2);
  // Gives the third paragraph two runs, at offsets 0 and 1, the second ending the range.
  style(12, 13, activeRun(7));
  ASSERT_EQ(GetDynCount(third), 2);
  EXPECT_NE(static_cast<uint32_t>(third->Compact.Dyn), 0u);
  SetDynCount(third, 0);  // as re-highlighting from scratch clears runs: the room stays
  EXPECT_EQ(GetDynCount(third), 0);
  SetParDyns(third, TDynInfoArray());
  EXPECT_EQ(static_cast<uint32_t>(third->Compact.Dyn), 0u);  // nothing left to keep
  EXPECT_FALSE(third->extended());
  expectRunsValid(memo.Store);
}

// Clearing the same range that was set must leave an empty list, not leftover runs of context 0 at
// 2 and 5.
TEST_F(DynRuns, ClearingExactlyARunRemovesItWithoutAnInactiveRun) {
  memo.setText(u"abcdefg\r\nx");
  style(2, 5, activeRun(1));
  style(2, 5, DynInfoRec{}, false);
  EXPECT_TRUE(runOffsets(memo.Store, 0).empty());
}

TEST_F(DynRuns, ClearingInsideAnActiveRunRestoresItAfterTheRange) {
  memo.setText(u"abcdefg\r\nx");
  style(0, 6, activeRun(1));
  // The 99 must not appear anywhere: with active false the record's own context is ignored. The
  // outer run is split, giving context 1 at 0, 0 at 2, 1 again at 4 and 0 at 6.
  style(2, 4, activeRun(99), false);
  EXPECT_EQ(runOffsets(memo.Store, 0), (std::vector<int32_t>{0, 2, 4, 6}));
  EXPECT_EQ(runContexts(memo.Store, 0), (std::vector<int32_t>{1, 0, 1, 0}));
  // runContexts shows 0 for an inactive run in any case, so the style byte is checked itself.
  EXPECT_EQ(GetDynArray(memo.Store.getParPointers(0))[1].DynStyle, 0);
}

// The outer run covers 0 to 6, and the inner range splits it into runs at 0, from, to and 6; index
// 2 is the outer run resumed. Its StartKlen shrinks: 4 becomes 2 after the range 2 to 4, and 1
// stops at 0 after the range 2 to 5 instead of going below zero.
TEST_F(DynRuns, TheEndRunLosesTheStartKeyCoveredByTheRange) {
  const struct {
    int32_t from, to;
    uint16_t keyLength, want;
  } cases[] = {{2, 4, 4, 2}, {2, 5, 1, 0}};
  for (const auto& c : cases) {
    memo.setText(u"abcdefgh");
    DynInfoRec key = activeRun(1);
    key.StartKlen = c.keyLength;
    style(0, 6, key);
    style(c.from, c.to, activeRun(2));
    const TDynInfoArray& runs = GetDynArray(memo.Store.getParPointers(0));
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs.Offset(2), c.to);
    EXPECT_EQ(runs[2].StartKlen, c.want) << c.from << ".." << c.to;
  }
}

// A collapsible range gets the level at its start plus one: 1 for the outer range and 2 for the
// inner one, whatever CollpsLevel was passed in. The plain range at 5 is not collapsible and keeps
// the surrounding level 1. The five runs begin at 0, 2, 4, 5 and 6; the outer range reaches the
// end of the text and gets no end run. The collapsed bit is dropped from plain runs too.
TEST_F(DynRuns, CollapsibleRunsNestOneLevelDeeperAndStartExpanded) {
  memo.setText(u"abcdefgh");
  DynInfoRec outer = activeRun(1);
  outer.CollpsLevel = 5;  // replaced by the level at the range start
  outer.CollpsState = zmdCollapsible | zmdCollapsed;
  style(0, 8, outer);
  DynInfoRec inner = outer;
  style(2, 4, inner);
  DynInfoRec plain = activeRun(3);
  plain.CollpsState = zmdCollapsed;
  style(5, 6, plain);
  const TDynInfoArray& runs = GetDynArray(memo.Store.getParPointers(0));
  ASSERT_EQ(runs.size(), 5u);
  const int wantLevels[] = {1, 2, 1, 1, 1};
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].CollpsLevel, wantLevels[i]) << i;
    EXPECT_EQ(runs[i].CollpsState & zmdCollapsed, 0) << i;
  }
}

TEST_F(DynRuns, AfterRightOfDynTheLastRunAtTheOffsetIsInForce) {
  memo.setText(u"abcdef");
  TZorvaNavigator nav(&memo);
  nav.setPos(2);
  nav.AddDyn(activeRun(1));
  nav.AddDyn(activeRun(2));
  // AddDyn leaves the navigator past the run it added, so the second run follows the first at the
  // same offset.
  EXPECT_EQ(nav.getDynNb(), 2);
  TZorvaNavigator reader(&memo);
  reader.setPos(2);
  // setPos alone stands before the runs at its offset, with the default still in force. AdvanceDyn
  // then passes one run and RightOfDyn the rest, after which AdvanceDyn has nothing left to pass.
  EXPECT_EQ(reader.getDynNb(), 0);
  EXPECT_EQ(reader.getpDynAttr(), DefaultDynInfo());
  EXPECT_TRUE(reader.AdvanceDyn());
  EXPECT_EQ(reader.getContext(), 1);
  reader.RightOfDyn();
  EXPECT_EQ(reader.getDynNb(), 2);
  EXPECT_EQ(reader.getDynAttr().Context, 2);
  EXPECT_FALSE(reader.AdvanceDyn());
  expectRunsValid(memo.Store);
}

// RemoveDyn needs a navigator standing on the start of a run. Elsewhere it throws, and both the
// navigator's run number and the run list must be as they were before the call.
TEST_F(DynRuns, RemoveDynOffARunStartRaisesAndChangesNothing) {
  memo.setText(u"abcdef\r\ngh");
  TZorvaNavigator nav(&memo);
  nav.setPos(2);
  nav.AddDyn(activeRun(1));
  for (int32_t pos : {1, 3, 8}) {  // before, after, in a paragraph without runs
    nav.setPos(pos);
    const int32_t dynNb = nav.getDynNb();
    try {
      nav.RemoveDyn();
      ADD_FAILURE() << pos;
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Internal ZorvaMemo error");
    }
    EXPECT_EQ(nav.getDynNb(), dynNb) << pos;
    EXPECT_EQ(runOffsets(memo.Store, 0), (std::vector<int32_t>{2})) << pos;
  }
  // The same call on the run's own offset succeeds, so the failures above come from the position
  // alone.
  nav.setPos(2);
  nav.RemoveDyn();
  EXPECT_TRUE(runOffsets(memo.Store, 0).empty());
}

// Run number k stands just past the k-th run: with runs at 2 and 3, k = 2 moves to 3 and k = 1 to
// 2, while 0 goes to the paragraph start. The cases share one navigator and depend on their order:
// k = 3 stays at 0 because the case before it went there.
TEST_F(DynRuns, SetDynNbMovesToTheRunStartsOfItsParagraph) {
  memo.setText(u"abcdef");
  style(2, 3, activeRun(1));
  TZorvaNavigator nav(&memo);
  nav.setPos(5);
  const struct {
    int32_t k, wantPos, wantDynNb;
  } cases[] = {{2, 3, 2}, {1, 2, 1}, {0, 0, 0}, {3, 0, 0}};  // 3: beyond the runs, stays
  for (const auto& c : cases) {
    nav.setDynNb(c.k);
    EXPECT_EQ(nav.getPos(), c.wantPos) << c.k;
    EXPECT_EQ(nav.getDynNb(), c.wantDynNb) << c.k;
  }
}

// Text "ab", "cd", "ef" (positions 0, 4, 8) with runs starting at 5 and 8.
class DynWalk : public DynRuns {
 protected:
  // Position 5 is offset 1 of paragraph 1, and 8 is the very start of paragraph 2, so the walks
  // meet a run inside a paragraph and one on its first unit.
  void SetUp() override {
    memo.setText(u"ab\r\ncd\r\nef");
    TZorvaNavigator nav(&memo);
    nav.setPos(5);
    nav.AddDyn(activeRun(1));
    nav.setPos(8);
    nav.AddDyn(activeRun(2));
  }
};

// max is inclusive: from 0 the run at 5 is found with max 5 but not with 4. A run at the starting
// position counts as well, since the navigator stands before it. When nothing is found the
// position stays as it was.
TEST_F(DynWalk, ForwardToDynStopsAtMaxAndAtTheLastParagraph) {
  const struct {
    int32_t from, max;
    bool found;
    int32_t wantPos;
  } cases[] = {{0, 4, false, 0}, {0, 5, true, 5},  {5, 100, true, 5},
               {6, 7, false, 6}, {6, 8, true, 8}, {9, 100, false, 9}};
  for (const auto& c : cases) {
    TZorvaNavigator nav(&memo);
    nav.setPos(c.from);
    EXPECT_EQ(nav.ForwardToDyn(c.max), c.found) << c.from << " max " << c.max;
    EXPECT_EQ(nav.getPos(), c.wantPos) << c.from << " max " << c.max;
    if (c.found) {
      EXPECT_EQ(nav.getDynNb(), 0);  // standing on the run, not past it
    }
  }
}

// min is inclusive too, but the run at the starting position does not count: from 8 the search
// goes on to 5, and from 5 it finds nothing. The navigator stands before that run, so it isn't
// behind it.
TEST_F(DynWalk, BackToDynStopsAtMinAndAtTheFirstParagraph) {
  const struct {
    int32_t from, min;
    bool found;
    int32_t wantPos;
  } cases[] = {{10, 9, false, 10}, {10, 8, true, 8}, {8, 0, true, 5},
               {8, 6, false, 8},   {5, 0, false, 5}, {3, 0, false, 3}};
  for (const auto& c : cases) {
    TZorvaNavigator nav(&memo);
    nav.setPos(c.from);
    EXPECT_EQ(nav.BackToDyn(c.min), c.found) << c.from << " min " << c.min;
    EXPECT_EQ(nav.getPos(), c.wantPos) << c.from << " min " << c.min;
    if (c.found) {
      EXPECT_EQ(nav.getDynNb(), 0);
    }
  }
}

TEST_F(DynWalk, NextAndPreviousDynVisitEveryRunStart) {
  TZorvaNavigator nav(&memo);
  std::vector<int32_t> forward;
  // NextDyn passes the run it finds, unlike ForwardToDyn, which stops before it. That is what lets
  // this loop move on and end.
  while (nav.NextDyn()) {
    forward.push_back(nav.getPos());
    EXPECT_EQ(nav.getDynNb(), 1);  // passed the run it stands on
  }
  EXPECT_EQ(forward, (std::vector<int32_t>{5, 8}));
  EXPECT_EQ(nav.getPos(), 8);
  // Backwards each step puts the previous run in force, from where it is in force in the
  // navigator's paragraph: the paragraph start for the record inherited from before.
  std::vector<int32_t> backward;
  while (nav.PreviousDyn()) {
    backward.push_back(nav.getPos());
    EXPECT_EQ(nav.getDynNb(), 0);
  }
  EXPECT_EQ(backward, (std::vector<int32_t>{8, 4}));
  EXPECT_EQ(nav.getPos(), 4);
}

// Paragraph 1 begins at 8 with context 2 inherited from the run at 3. Stepping back over that run
// puts the one at 1 in force again, so the navigator lands in paragraph 0 at position 1, past the
// run there, with run number 1 and context 1.
TEST_F(DynRuns, PreviousDynFromAParagraphStartLandsBeforeTheInheritedRun) {
  memo.setText(u"abcdef\r\ngh");
  style(1, 3, activeRun(1));
  style(3, 9, activeRun(2));  // into paragraph 1: its start record comes from the run at 3
  TZorvaNavigator nav(&memo);
  nav.setPos(8);
  EXPECT_EQ(nav.getContext(), 2);
  ASSERT_TRUE(nav.PreviousDyn());
  EXPECT_EQ(nav.getPos(), 1);
  EXPECT_EQ(nav.getDynNb(), 1);
  EXPECT_EQ(nav.getContext(), 1);
}

TEST_F(DynRuns, PreviousDynWithoutEarlierRunReturnsFalse) {
  memo.setText(u"ab\r\ncd");
  TZorvaNavigator nav(&memo);
  nav.setPos(5);
  EXPECT_FALSE(nav.PreviousDyn());
  EXPECT_EQ(nav.getPos(), 5);
}

TEST_F(DynRuns, InvalidateNavsDropsCachesOnlyInTheRange) {
  memo.setText(u"ab\r\ncd\r\nef");
  TZorvaNavigator before(&memo), inside(&memo), beyond(&memo), unresolved(&memo);
  before.setPos(1);
  inside.setPos(5);
  beyond.setPos(9);
  for (TZorvaNavigator* nav : {&before, &inside, &beyond}) {
    // These calls fill the caches; without them the fields would not show whether InvalidateNavs
    // had dropped or kept anything.
    nav->getDynNb();
    nav->getParLine();
  }
  // Lies inside the range, but its paragraph has not been looked up yet. Invalidating must neither
  // look it up nor move it.
  unresolved.setPos(6);
  // Covers position 4 up to the end of paragraph 1. In the fields checked below, -1 marks a value
  // to be worked out again, while 0 is a cached one.
  InvalidateNavs(memo.Navigators, 4, 1);
  EXPECT_EQ(before.fDynNb, 0);
  EXPECT_EQ(beyond.fDynNb, 0);
  EXPECT_EQ(beyond.fParLine, 0);
  EXPECT_EQ(inside.fDynNb, -1);
  EXPECT_EQ(inside.fParLine, -1);
  EXPECT_EQ(inside.fParNb, 1);  // still resolved
  EXPECT_EQ(unresolved.fPar, nullptr);
  EXPECT_EQ(unresolved.fPos, 6);
}

// Random ranges applied and cleared over several paragraphs, compared character by
// character with a plain model of the context in force.
TEST_F(DynRuns, RandomRangesMatchAPlainModel) {
  // The second paragraph is empty, so ranges also start in, end in and cross a paragraph without
  // text.
  memo.setText(u"abc\r\n\r\ndefgh\r\nij\r\nklmnop");
  const int32_t length = memo.Store.fTextLen;
  std::vector<int32_t> model(static_cast<size_t>(length), 0);
  std::mt19937 rng(20240601);
  for (int step = 0; step < 300; ++step) {
    // Both ends may be the end of the text, and from may lie after to or equal it.
    int32_t from = static_cast<int32_t>(rng() % (length + 1));
    int32_t to = static_cast<int32_t>(rng() % (length + 1));
    const bool active = rng() % 4 != 0;
    const int32_t context = 1 + static_cast<int32_t>(rng() % 5);
    SCOPED_TRACE(testing::Message() << "step " << step << ": " << from << ".." << to
                                    << (active ? " set " : " clear ") << context);
    style(from, to, activeRun(context), active);
    // Swapped only after style has run, so SetDynStyleP gets reversed ranges as they were drawn,
    // and just the model needs them in order.
    if (from > to) std::swap(from, to);
    // Context 0 stands for cleared text, which is why the drawn contexts begin at 1. For a clear,
    // the drawn context goes to style but must leave no trace.
    std::fill(model.begin() + from, model.begin() + to, active ? context : 0);
    for (int32_t pos = 0; pos < length; ++pos) ASSERT_EQ(contextAt(memo, pos), model[static_cast<size_t>(pos)]) << pos;
  }
}

}  // namespace
}  // namespace zorva
