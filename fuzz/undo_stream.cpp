// Any bytes read as an undo history give a history or EReadError with an empty one; a loaded
// history, whatever its positions, undoes and redoes through a control without breaking its
// store, and what it saves loads back alike.
#include <cstdint>

#include "control/ZorvaMemo.h"
#include "platform/core/Exceptions.h"

#include "FuzzCheck.h"

using namespace zorva;

namespace {

bool sameHistory(TZorvaMemo& a, TZorvaMemo& b) {
  if (a.getUndoLevel() != b.getUndoLevel() || a.getUndoCount() != b.getUndoCount()) return false;
  for (int32_t i = 0; i < a.getUndoCount(); ++i) {
    const TUndoRecord x = a.getUndoList(i), y = b.getUndoList(i);
    if (x.UndoStart != y.UndoStart || x.UndoStop != y.UndoStop || x.LockCount != y.LockCount ||
        UnicodeString(x.UndoText) != UnicodeString(y.UndoText))
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream in;
  in.WriteBuffer(data, static_cast<int64_t>(size));
  in.setPosition(0);
  TZorvaMemo memo(nullptr);
  memo.setText(u"one two\r\nthree");
  try {
    memo.LoadUndo(in);
  } catch (const EReadError&) {
    check(memo.getUndoCount() == 0 && memo.getUndoLevel() == 0);
    return 0;
  }
  check(memo.getUndoLevel() >= 0 && memo.getUndoLevel() <= memo.getUndoCount());

  TMemoryStream out;
  memo.SaveUndo(out);
  out.setPosition(0);
  TZorvaMemo again(nullptr);
  again.LoadUndo(out);
  check(sameHistory(memo, again));

  while (memo.Undo()) memo.CheckIntegrity();
  while (memo.Redo()) memo.CheckIntegrity();
  check(memo.getUndoLevel() == memo.getUndoCount());
  return 0;
}
