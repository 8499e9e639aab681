// The navigator's dynamic-run members: the run index, the run in force, and walking and
// editing the runs of the text.

#include "platform/core/Exceptions.h"
#include "text_model/DynRecords.h"
#include "text_model/Navigator.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParagraphsList.h"

namespace zorva {

namespace {
int32_t runCount(const ParInfo* par) { return GetDynCount(par); }
int32_t runOffset(const ParInfo* par, int32_t index) { return GetDynArray(par).Offset(static_cast<size_t>(index)); }
}  // namespace

// Counts afresh from the offset and stores the result, so an index chosen among runs sharing that
// offset is lost.
int32_t TZorvaNavigator::countDynNb() {
  fDynNb = RunsBefore(GetDynArray(fPar), fOffset);
  return fDynNb;
}

// k is the number of runs passed, so the navigator lands on the offset of run k - 1, or on the
// paragraph start for 0. With runs at 0, 5 and 5, k = 2 gives offset 5 with the third run still
// ahead. fDynNb is set after the move because the offset alone cannot tell these cases apart. A k
// outside 0..run count is ignored.
void TZorvaNavigator::setDynNb(int32_t k) {
  resolve();
  if (k < 0 || k > runCount(fPar)) return;
  moveTo(fParNb, k == 0 ? 0 : runOffset(fPar, k - 1));
  fDynNb = k;
}

DynInfoRec TZorvaNavigator::getDynAttr() {
  const int32_t k = getDynNb();
  if (k == 0) return *GetStartDynAttrib(fPar);
  return GetDynArray(fPar).Get(static_cast<size_t>(k - 1));
}

int32_t TZorvaNavigator::getContext() { return DynToContext(*getpDynAttr()); }

// The new run goes in at the present index and is then stepped over, so it is in force afterwards
// and repeated calls at one offset keep their order.
void TZorvaNavigator::AddDyn(const DynInfoRec& rec) {
  const int32_t k = getDynNb();
  InsertDyn(fPar, k, rec, fOffset);
  fDynNb = k + 1;
}

// Removes the run just ahead, which must begin exactly at the navigator's offset; otherwise it
// throws before changing anything. The index stays and then stands before the run that followed.
void TZorvaNavigator::RemoveDyn() {
  const int32_t k = getDynNb();
  if (k >= runCount(fPar) || runOffset(fPar, k) != fOffset) throw Exception("Internal ZorvaMemo error");
  DynRunsToChange(fPar).Erase(static_cast<size_t>(k), static_cast<size_t>(k) + 1);
  NoteRunChange(fPar, fOffset, fOffset);
  fParLine = -1;
}

bool TZorvaNavigator::AdvanceDyn() {
  const int32_t k = getDynNb();
  if (k >= runCount(fPar) || runOffset(fPar, k) != fOffset) return false;
  ++fDynNb;
  return true;
}

// Stops in front of the run found, with that run's own index, so it is not yet in force. A run
// exactly at max still counts; on false the navigator has not moved.
bool TZorvaNavigator::ForwardToDyn(int32_t max) {
  const TParagraphsList& list = store();
  int32_t index = getDynNb();
  for (int32_t par = fParNb;; ++par, index = 0) {
    const ParInfo* p = list.par(par);
    if (index < runCount(p)) {
      const int32_t offset = runOffset(p, index);
      if (list.getStartOffset(par) + offset > max) return false;
      moveTo(par, offset);
      fDynNb = index;
      return true;
    }
    if (list.getStartOffset(par) + GetParLength(p) >= max || par >= list.getCount() - 1) return false;
  }
}

// Starts with the run in force, index - 1, and stops in front of it; a run exactly at min still
// counts.
bool TZorvaNavigator::BackToDyn(int32_t min) {
  const TParagraphsList& list = store();
  int32_t index = getDynNb() - 1;
  for (int32_t par = fParNb;;) {
    if (index >= 0) {
      const int32_t offset = runOffset(list.par(par), index);
      if (list.getStartOffset(par) + offset < min) return false;
      moveTo(par, offset);
      fDynNb = index;
      return true;
    }
    if (list.getStartOffset(par) <= min || par == 0) return false;
    --par;
    index = runCount(list.par(par)) - 1;
  }
}

bool TZorvaNavigator::NextDyn() {
  const int32_t k = getDynNb();
  if (k >= runCount(fPar) && !ForwardToDyn(store().fTextLen)) return false;
  setDynNb(fDynNb + 1);
  return true;
}

// With runs at 3 and 8 and both passed, this goes to index 1 at offset 3, not to offset 8: it
// lands on the start of the run that comes into force.
bool TZorvaNavigator::PreviousDyn() {
  if (getDynNb() == 0) {
    if (!BackToDyn(0)) return false;
    RightOfDyn();
  }
  setDynNb(fDynNb - 1);
  return true;
}

}  // namespace zorva
