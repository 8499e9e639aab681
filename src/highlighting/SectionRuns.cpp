/*
 * Finds the stop keys of sections and edits paragraph runs where a section opens or closes. For an
 * opening, ClearStartKey empties the key's span and returns the enclosing attribute, and
 * PlaceOpeningRun then relies on nav2 standing where that call left it. For a closing,
 * ClearStopKey empties the stop key's span and PlaceRunAfterSection sets what follows. Collapsed
 * blocks are expanded before the runs opening them are erased or overwritten.
 */
#include "highlighting/SectionRuns.h"

#include <algorithm>

#include "highlighting/UnitScan.h"
#include "highlighting/UpperCase.h"
#include "text_model/BlockLevels.h"
#include "text_model/Navigator.h"
#include "text_model/ParChangeLog.h"
#include "text_model/RunRecords.h"

namespace zorva {

bool MatchedAsItStands(const StartStopInfo& entry, const UnicodeString& key) {
  return entry.Attributes.Options.contains(woMatchCase) || UpperCasingKeeps(key);
}

// Returns the offset of the first stop key starting from `from` through `through`, or -1; an empty
// stop key is never found.
int32_t FindStopKey(TParText& text, const StartStopInfo& entry, int32_t from, int32_t through) {
  if (entry.StopLen == 0 || from > through) return -1;
  const bool matchCase = MatchedAsItStands(entry, entry.StopKey);
  // The key may start as late as through, so its units can lie beyond it. With from 0, through 9,
  // a two-unit key and 8 units of text, to is 8 and starts 0 to 6 are tried.
  const int32_t to = std::min(through + entry.StopLen, text.length());
  if (to - from < entry.StopLen) return -1;
  TUnitSet first;
  first.include(entry.StopKey[0]);
  const char16_t* units = text.units(from, matchCase, from, to);  // from `from` on
  // A key starting after to - StopLen does not fit.
  const auto end = static_cast<size_t>(std::min(through, to - entry.StopLen) - from + 1);
  for (size_t i = 0;; ++i) {
    i = FindUnitOfEither(units, first, units, TUnitSet(), i, end);
    if (i >= end) return -1;
    const int32_t p = from + static_cast<int32_t>(i);
    if (!text.keyAt(p, entry.StopKey, matchCase, from, to)) continue;
    // A key failing a side check is passed by one unit only, so one overlapping it is still found.
    if ((entry.StopLeftCheck && !text.leftCheck(p)) || (entry.StopRightCheck && !text.rightCheck(p + entry.StopLen)))
      continue;
    return p;
  }
}

void ExpandBlocksOpenedBy(TParagraphsList& list, int32_t parNb, int32_t from, int32_t to) {
  if (!run_records::AnyCollapsedRecord()) return;  // no scan of a long line's runs
  const TDynInfoArray& runs = GetDynArray(list.par(parNb));
  for (int32_t k = from; k < to; ++k)
    if ((runs[static_cast<size_t>(k)].CollpsState & zmdCollapsed) != 0)
      ExpandDynBlockOpenedBy(list, parNb, static_cast<size_t>(k));
}

// Here from and keep are run numbers, while limit is an offset. A keep outside the range spares
// nothing. Returns how many runs went.
int32_t RemoveRuns(TParagraphsList& list, int32_t parNb, int32_t from, int32_t limit, int32_t keep) {
  ParInfo* par = list.par(parNb);
  if (GetDynCount(par) == 0) return 0;
  TDynInfoArray& runs = DynRunsToChange(par);
  const auto end = static_cast<int32_t>(runs.RunsUpTo(limit));
  if (from >= end) return 0;
  NoteRunChange(par, runs.Offset(static_cast<size_t>(from)), limit);
  for (int32_t k = from; k < end; ++k)
    if (k != keep) ExpandBlocksOpenedBy(list, parNb, k, k + 1);
  if (keep < from || keep >= end) {
    runs.Erase(static_cast<size_t>(from), static_cast<size_t>(end));
    return end - from;
  }
  // The tail goes first so that keep still names the same run. With from 2, end 6 and keep 4, run
  // 5 goes, then 2 and 3, and 3 is returned.
  runs.Erase(static_cast<size_t>(keep) + 1, static_cast<size_t>(end));
  runs.Erase(static_cast<size_t>(from), static_cast<size_t>(keep));
  return end - from - 1;
}

DynInfoRec OwnSectionRun(const StartStopInfo& entry, int32_t index, const DynInfoRec& enclosing, int32_t level) {
  DynInfoRec run = LevelledRun(entry.Attributes, SectionKeyIndex(index), enclosing, level);
  run.StopKLen = static_cast<uint16_t>(entry.StopLen);
  return run;
}

DynInfoRec OwnOpeningRun(const StartStopInfo& entry, int32_t index, const DynInfoRec& enclosing, int32_t level) {
  DynInfoRec run = OwnSectionRun(entry, index, enclosing, level);
  // The right check adds one unit to the key: a StartCheckLen of 4 gives 5 with it and 4 without.
  run.StartKlen = static_cast<uint16_t>(entry.StartCheckLen + (entry.StartRightCheck ? 1 : 0));
  return run;
}

// Only entries after s are looked at, and the first one naming s as its Previous wins; -1 means
// there is none.
int32_t ContinuationOf(const TStartStopKeyList& keys, int32_t s) {
  for (int32_t h = s + 1; h < keys.getCount(); ++h)
    if (keys.GetPointer(h)->Previous == s) return h;
  return -1;
}

// Walks back from the run before dynNb, through earlier paragraphs if needed, to the nearest run
// below level. For level 2 after runs at levels 0, 1, 2 and 2, that is the level 1 run.
DynInfoRec EnclosingAttribute(const TParagraphsList& list, int32_t parNb, int32_t dynNb, int32_t level) {
  for (int32_t p = parNb; p >= 0; --p) {
    const TDynInfoArray& runs = GetDynArray(list.par(p));
    for (int32_t i = p == parNb ? dynNb - 1 : static_cast<int32_t>(runs.size()) - 1; i >= 0; --i)
      if (DynToLevel(runs[static_cast<size_t>(i)]) < level) return runs.Get(static_cast<size_t>(i));
  }
  return *DefaultDynInfo();
}

DynInfoRec ClearStartKey(TParagraphsList& list, TZorvaNavigator& nav1, TZorvaNavigator& nav2, int32_t p, int32_t q) {
  const int32_t parNb = nav1.getParNumber();
  TZorvaNavigator& at = nav2;  // free until it moves to the key's end
  at.AssignAt(nav1, p);
  at.RightOfDyn();
  // Taken as a copy before the removal below changes the array.
  const DynInfoRec enclosing = at.getDynAttr();
  if (DynToLevel(enclosing) >= 0) SetPieceStopKLen(list, parNb, at.getDynNb(), 0);
  RemoveRuns(list, parNb, at.getDynNb(), q);
  return enclosing;
}

void PlaceOpeningRun(TParagraphsList& list, TZorvaNavigator& nav1, TZorvaNavigator& nav2, int32_t p, int32_t q,
                     const DynInfoRec& run) {
  TZorvaNavigator& at = nav2;  // at p, past the runs there
  ParInfo* par = at.getPar();
  const int32_t k = at.getDynNb();
  // A run already starting at p is overwritten, so no second run is added at the same offset.
  if (k > 0 && GetDynArray(par).Offset(static_cast<size_t>(k - 1)) == p) {
    ExpandBlocksOpenedBy(list, at.getParNumber(), k - 1, k);
    DynRunsToChange(par).SetAttributes(static_cast<size_t>(k - 1), run);
    NoteRunChange(par, p, p);
  } else {
    at.AddDyn(run);
  }
  nav1.fDynNb = -1;  // runs before it may have gone
  nav2.moveInParagraph(q);
  nav2.RightOfDyn();
}

int32_t ClearStopKey(TParagraphsList& list, TZorvaNavigator& nav1, int32_t p, int32_t q, int32_t own,
                     uint16_t stopKLen) {
  ParInfo* par = nav1.getPar();
  RemoveRuns(list, nav1.getParNumber(), FirstRunAtOrAfter(par, p), q, own);
  // Counts the runs at or before nav1: with runs at 0, 4 and 9 and nav1 at 4, the result is 2.
  // Counting after the removal keeps the number valid for the caller.
  const int32_t pieceIndex = FirstRunAtOrAfter(par, nav1.getParOffset() + 1);
  SetPieceStopKLen(list, nav1.getParNumber(), pieceIndex, stopKLen);
  return pieceIndex;
}

void PlaceRunAfterSection(TZorvaNavigator& nav1, TZorvaNavigator& nav2, int32_t q, const DynInfoRec& next) {
  nav2.AssignAt(nav1, q);
  // Going past the runs at q first puts next after them, so it is the one in force from q on.
  nav2.RightOfDyn();
  nav2.AddDyn(next);  // nav2 now stands past every run at q
  nav1.fDynNb = -1;
}

}  // namespace zorva
