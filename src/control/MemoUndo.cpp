// Undo and redo of the control: recording a change before it is made, and replaying the
// history's entries through SetSelTextBuf.
#include "control/ScopedFlag.h"
#include "control/UpdateBatch.h"
#include "control/ZorvaMemo.h"

namespace zorva {

bool TZorvaMemo::recordsUndo() const {
  return !fInUndo && !isLoading() && !isDesigning() && fUndo.getMaxLevel() != 0;
}

TUndoChange TZorvaMemo::undoChangeHere() {
  const int32_t start = fSelStart->getPos();
  const int32_t stop = fSelStop->getPos();
  return {start, start == stop, fcp->getPos(), fLockedCount, fUndoBatchPending && fLockedCount > 0,
          start == stop ? UnicodeString() : GetTextPart(start, stop)};
}

bool TZorvaMemo::Undo() { return replayGroup(false); }
bool TZorvaMemo::Redo() { return replayGroup(true); }

bool TZorvaMemo::replayGroup(bool redo) {
  if (redo ? fUndo.getLevel() >= fUndo.getCount() : fUndo.getLevel() <= 0) return false;
  TFlagGuard inUndo(fInUndo);
  TUpdateBatch batch(*this);
  do replayEntry(redo ? fUndo.getLevel() : fUndo.getLevel() - 1, redo);
  while (groupContinues(redo));
  return true;
}

void TZorvaMemo::replayEntry(int32_t i, bool redo) {
  TUndoEntry entry = fUndo.Take(i);
  fUndo.setLevel(redo ? i + 1 : i);
  setSelStart(entry.Start);
  setSelLength(entry.Stop - entry.Start);
  const int32_t start = fSelStart->getPos();
  TUndoEntry swapped{start, start, entry.LockCount, entry.GroupStart, GetTextPart(start, fSelStop->getPos())};
  const uint64_t changesBefore = fTextChanges;
  try {
    SetSelTextBuf(entry.Text);
  } catch (...) {
    if (fTextChanges == changesBefore) {  // the text is as it was: so is the history
      fUndo.setLevel(redo ? i : i + 1);
      fUndo.Put(i, std::move(entry));
    } else {
      swapped.Stop = fSelStop->getPos();
      fUndo.Put(i, std::move(swapped));
    }
    throw;
  }
  // The text put back ends where the selection ends now, whatever handlers, restored codes,
  // trimmed blanks or stripped codes made of it.
  swapped.Stop = fSelStop->getPos();
  fUndo.Put(i, std::move(swapped));
}

bool TZorvaMemo::groupContinues(bool redo) const {
  const int32_t level = fUndo.getLevel();
  const int32_t replayed = redo ? level - 1 : level;
  const int32_t next = redo ? level : level - 1;
  if (next < 0 || next >= fUndo.getCount()) return false;
  const TUndoEntry& done = fUndo.Entry(replayed);
  const TUndoEntry& following = fUndo.Entry(next);
  const TUndoEntry& later = redo ? following : done;  // the later of the two in the history
  return done.LockCount != 0 && following.LockCount == done.LockCount && !later.GroupStart;
}

}  // namespace zorva
