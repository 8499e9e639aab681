// Applying a dynamic attribute run to a range of the text, and dropping the run caches of
// navigators over a range whose runs changed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "text_model/ParRecords.h"

namespace zorva {

class TList;
class TParagraphsList;
class TZorvaNavigator;

// Makes rec (active, or an inactive run that restores the static style) the run in force
// between the two navigators (either order); the text after the range keeps its attributes.
// With extendMods the range's paragraphs join the store's modification range. Callers then
// drop navigator caches over the range (InvalidateNavs).
void SetDynStyleP(TParagraphsList& list, TZorvaNavigator& nav1, TZorvaNavigator& nav2, const DynInfoRec& rec,
                  bool active, bool extendMods);

// rec as SetDynStyleP stores it over a range whose start has the run in force `before`:
// collapse level from there, not collapsed, and active or wholly inactive.
DynInfoRec PreparedRun(const DynInfoRec& rec, const DynInfoRec& before, bool active);

// Forgets the cached run index and display line of every resolved navigator of the list
// (TZorvaNavigator* entries) at or after fromPos whose paragraph is at most toPar.
void InvalidateNavs(const TList& navigators, int32_t fromPos, int32_t toPar);

// InvalidateNavs calls on a list held back over a parse in which none of its navigators is
// read, then made in one pass over the list with the effect of making each in turn; at the
// latest when this goes, so that a parse ended by an exception leaves no stale cache.
class TPendingNavInvalidation {
 public:
  explicit TPendingNavInvalidation(const TList& navigators) : fNavigators(navigators) {}
  ~TPendingNavInvalidation() { Apply(); }
  TPendingNavInvalidation(const TPendingNavInvalidation&) = delete;
  TPendingNavInvalidation& operator=(const TPendingNavInvalidation&) = delete;

  void Add(int32_t fromPos, int32_t toPar) {
    // A call for the paragraph of the last one counts from the lesser start.
    if (!fRanges.empty() && fRanges.back().first == toPar) fRanges.back().second = std::min(fRanges.back().second, fromPos);
    else fRanges.emplace_back(toPar, fromPos);
  }
  // Makes the calls held and forgets them.
  void Apply();

 private:
  const TList& fNavigators;
  std::vector<std::pair<int32_t, int32_t>> fRanges;  // (toPar, fromPos)
};

}  // namespace zorva
