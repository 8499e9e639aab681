#include "text_model/DynStyle.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/core/List.h"
#include "text_model/DynRecords.h"
#include "text_model/Navigator.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParagraphsList.h"

namespace zorva {

DynInfoRec PreparedRun(const DynInfoRec& rec, const DynInfoRec& before, bool active) {
  DynInfoRec run = rec;
  const bool opensBlock = active && (rec.CollpsState & zmdCollapsible) != 0;
  run.CollpsLevel = static_cast<int8_t>(DynToCollapseLevel(before) + (opensBlock ? 1 : 0));
  run.CollpsState &= static_cast<uint8_t>(~zmdCollapsed);
  if (active) run.DynStyle |= kDynActive;
  else run.DynStyle = 0;
  return run;
}

namespace {

// Removes the runs from index `from` on that begin at or before limit; the last of them is
// stored in `last`. Returns whether any was removed.
bool removeRunsUpTo(ParInfo* par, int32_t from, int32_t limit, DynInfoRec& last) {
  if (GetDynCount(par) == 0) return false;
  TDynInfoArray& runs = DynRunsToChange(par);
  auto end = static_cast<size_t>(from);
  while (end < runs.size() && runs.Offset(end) <= limit) ++end;
  if (end == static_cast<size_t>(from)) return false;
  last = runs.Get(end - 1);
  NoteRunChange(par, runs.Offset(static_cast<size_t>(from)), last.DynOffset);
  runs.Erase(static_cast<size_t>(from), end);
  return true;
}

}  // namespace

void SetDynStyleP(TParagraphsList& list, TZorvaNavigator& nav1, TZorvaNavigator& nav2, const DynInfoRec& rec,
                  bool active, bool extendMods) {
  TZorvaNavigator* start = &nav1;
  TZorvaNavigator* stop = &nav2;
  if (start->getPos() > stop->getPos()) std::swap(start, stop);
  const int32_t startPar = start->getParNumber();
  const int32_t stopPar = stop->getParNumber();
  const int32_t stopPos = stop->getPos();
  const int32_t stopOffset = stop->getParOffset();
  if (extendMods) list.ExtendMods(startPar, start->getParLine(), stopPar);

  // Count the runs before the start afresh: the first run at the start must be replaced.
  start->fDynNb = -1;
  DynInfoRec atEnd = start->getDynAttr();  // the run in force at the end, once the range is cleared
  const DynInfoRec run = PreparedRun(rec, atEnd, active);
  if (active || isDynActive(atEnd)) start->AddDyn(run);

  int32_t removeFrom = start->getDynNb();  // in the start paragraph: the runs after the new one
  int32_t lastRemovedPos = start->getPos();
  DynInfoRec* sharedStart = nullptr;  // made on first use, so a one-paragraph range allocates none
  for (int32_t p = startPar; p <= stopPar; ++p) {
    ParInfo* par = list.par(p);
    par->ParState.exclude(zmpFormatted);
    if (p > startPar) {
      removeFrom = 0;
      if (active && sharedStart == nullptr) {
        sharedStart = new DynInfoRec(run);
        sharedStart->DynOffset = 0;
      }
      SetStartDynAttrib(par, sharedStart, false);
    }
    const int32_t limit = p == stopPar ? stopOffset : std::numeric_limits<int32_t>::max();
    DynInfoRec removed;
    if (removeRunsUpTo(par, removeFrom, limit, removed)) {
      lastRemovedPos = list.getStartOffset(p) + removed.DynOffset;
      atEnd = removed;
    }
  }

  // The new run covers the part of the end run's start key inside the range.
  atEnd.StartKlen = static_cast<uint16_t>(std::max(0, atEnd.StartKlen - (stopPos - lastRemovedPos)));
  if (stopPos < list.fTextLen && (active || isDynActive(atEnd)))
    InsertDyn(list.par(stopPar), removeFrom, atEnd, stopOffset);
  // The run indexes of both ends changed.
  start->fDynNb = stop->fDynNb = -1;
}

void InvalidateNavs(const TList& navigators, int32_t fromPos, int32_t toPar) {
  for (int i = 0; i < navigators.getCount(); ++i) {
    auto* nav = static_cast<TZorvaNavigator*>(navigators.Get(i));
    if (nav == nullptr || nav->fPar == nullptr || nav->fPos < fromPos || nav->fParNb > toPar) continue;
    nav->fDynNb = nav->fParLine = -1;
  }
}

void TPendingNavInvalidation::Apply() {
  if (fRanges.empty()) return;
  // A navigator goes when some call reaching its paragraph starts at or before it: with the
  // calls by paragraph, the least start from the first reaching it on decides.
  // Parsing adds them paragraph by paragraph: mostly in order already.
  if (!std::is_sorted(fRanges.begin(), fRanges.end())) std::sort(fRanges.begin(), fRanges.end());
  for (size_t i = fRanges.size() - 1; i > 0; --i)
    fRanges[i - 1].second = std::min(fRanges[i - 1].second, fRanges[i].second);
  for (int i = 0; i < fNavigators.getCount(); ++i) {
    auto* nav = static_cast<TZorvaNavigator*>(fNavigators.Get(i));
    if (nav == nullptr || nav->fPar == nullptr) continue;
    const auto reaching = std::lower_bound(fRanges.begin(), fRanges.end(), std::make_pair(nav->fParNb, std::numeric_limits<int32_t>::min()));
    if (reaching == fRanges.end() || nav->fPos < reaching->second) continue;
    nav->fDynNb = nav->fParLine = -1;
  }
  fRanges.clear();
}

}  // namespace zorva
