// The undo history of a control: a linear list of replacements, the first UndoLevel of them
// undoable and the rest redoable, bounded in steps and in size, with its stream form.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/core/Stream.h"
#include "platform/core/Types.h"

namespace zorva {

// The public view of one entry; UndoText points into the entry until it is removed.
struct TUndoRecord {
  int32_t UndoStart = 0;
  int32_t UndoStop = 0;
  int32_t LockCount = 0;
  const char16_t* UndoText = nullptr;
};

// One replacement: [Start, Stop) holds the text it inserted, Text what it removed.
struct TUndoEntry {
  int32_t Start = 0;
  int32_t Stop = 0;
  int32_t LockCount = 0;
  // The first entry of an update batch: a group never reaches back over it.
  bool GroupStart = false;
  UnicodeString Text;

  // In code units: the removed text, its NUL and the 24-byte header.
  int64_t Size() const { return static_cast<int64_t>(Text.size()) + kHeaderUnits + 1; }
  static constexpr int64_t kHeaderUnits = 12;
};

// What a change about to be made looks like to the history.
struct TUndoChange {
  int32_t SelStart = 0;
  bool SelEmpty = true;
  int32_t Caret = 0;
  int32_t LockCount = 0;
  // The change is the first of a new update batch.
  bool NewBatch = false;
  UnicodeString Removed;
};

class TUndoList {
 public:
  int32_t getLevel() const { return fLevel; }
  int32_t getCount() const { return static_cast<int32_t>(fEntries.size()); }
  int64_t getTotalSize() const { return fTotalSize; }
  const TUndoEntry& Entry(int32_t i) const { return fEntries[static_cast<size_t>(i)]; }
  // ERangeError "List index out of bounds" outside 0 .. count - 1.
  TUndoRecord Record(int32_t i) const;

  // 0 records nothing, negative has no bound; both setters trim the history to the new bound.
  int32_t getMaxLevel() const { return fMaxLevel; }
  void setMaxLevel(int32_t value);
  // In code units; 0 or negative has no bound.
  int32_t getMaxSpace() const { return fMaxSpace; }
  void setMaxSpace(int32_t value);

  // The next change starts an entry of its own.
  bool getBreak() const { return fBreak; }
  void setBreak(bool value) { fBreak = value; }

  void Clear();
  // ERangeError "List index out of bounds" outside 0 .. count - 1.
  void Remove(int32_t i);

  // Records a change that has just been made and inserted text up to stop: drops the redo
  // part, then extends the last entry when the change continues it, or appends a new one
  // and trims the history to its bounds.
  void Record(TUndoChange change, int32_t stop);

  // Replaying: takes entry i out (its size leaves the total until Put fills the slot again).
  TUndoEntry Take(int32_t i);
  void Put(int32_t i, TUndoEntry entry);
  void setLevel(int32_t level) { fLevel = level; }

  // Little-endian: level, count, then per entry its size in code units and the entry
  // (start, stop, lock count, 12 reserved bytes, the text and its NUL). Byte 0 of the
  // reserved ones is 1 on the first entry of an update batch.
  void Save(TStream& stream) const;
  // Replaces the history with the stream's; on a failed read or any invalid field the
  // history is left empty and EReadError is raised.
  void Load(TStream& stream);

 private:
  void append(TUndoEntry entry);
  void removeOldest();
  void removeLast();
  void loadEntries(TStream& stream);

  std::deque<TUndoEntry> fEntries;  // oldest first
  int32_t fLevel = 0;
  int64_t fTotalSize = 0;
  int32_t fMaxLevel = 65536;
  int32_t fMaxSpace = 4194304;
  bool fBreak = false;
};

}  // namespace zorva
