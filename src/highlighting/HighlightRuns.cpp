/*
 * Compares, builds and adjusts the runs that keyword matching and section parsing share.
 * LevelledRun gives a run its enclosing key path plus its own key index, and SameDynState compares
 * that path only down to the run's level. SetPieceStopKLen changes a run already stored in a
 * paragraph.
 */
#include "highlighting/HighlightRuns.h"

#include <algorithm>

#include "highlighting/HighlightHost.h"
#include "text_model/DynRecords.h"
#include "text_model/Navigator.h"
#include "text_model/ParagraphsList.h"

namespace zorva {

bool SameDynState(const DynInfoRec& a, const DynInfoRec& b) {
  const bool activeA = (a.DynStyle & kDynActive) != 0;
  const bool activeB = (b.DynStyle & kDynActive) != 0;
  if (!activeA || !activeB) return activeA == activeB;
  if ((a.DynStyle & kDynContentDependent) != (b.DynStyle & kDynContentDependent) || a.Level != b.Level ||
      a.Context != b.Context)
    return false;
  // Entries past the level do not count: at level 2, KeyIndex[0] to KeyIndex[2] are compared.
  const int32_t level = std::min<int32_t>(a.Level, kMaxDynLevel);
  return std::equal(a.KeyIndex, a.KeyIndex + (level + 1), b.KeyIndex);  // level -1 (an application run): none
}

void SetPieceStopKLen(TParagraphsList& list, int32_t par, int32_t dynNb, uint16_t stopKLen) {
  int32_t p = par;
  // With no run before the position in this paragraph, the run in force comes from an earlier one;
  // a paragraph without runs yields 0 and the walk goes on.
  while (dynNb == 0) {
    if (--p < 0) return;
    dynNb = GetDynCount(list.par(p));
  }
  TDynInfoArray& runs = DynRunsToChange(list.par(p));
  const auto i = static_cast<size_t>(dynNb - 1);
  if (runs[i].StopKLen == stopKLen) return;
  DynInfoRec rec = runs[i];
  rec.StopKLen = stopKLen;
  runs.SetAttributes(i, rec);
}

IzmHighlightHost* HighlightHostOf(const TZorvaNavigator& nav) {
  return dynamic_cast<IzmHighlightHost*>(nav.getMemo());
}

DynInfoRec LevelledRun(const TKeywordInfo& info, int16_t keyIndex, const DynInfoRec& enclosing, int32_t level) {
  DynInfoRec run;
  // The path is copied before keyIndex is written, so entries below level keep naming the
  // enclosing runs.
  std::copy(std::begin(enclosing.KeyIndex), std::end(enclosing.KeyIndex), run.KeyIndex);
  run.DynStyle = static_cast<uint8_t>(info.Style.bits() | kDynActive | kDynContentDependent);
  run.Level = static_cast<int8_t>(level);
  run.Backgnd = info.Backgnd;
  run.Foregnd = info.Foregnd;
  run.Cursor = info.Cursor;
  run.Context = info.ContextNumber;
  run.KeyIndex[level] = keyIndex;
  return run;
}

}  // namespace zorva
