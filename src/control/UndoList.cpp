#include "control/UndoList.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "control/LittleEndian.h"
#include "platform/core/Exceptions.h"

namespace zorva {

namespace {

constexpr int64_t kHeaderBytes = TUndoEntry::kHeaderUnits * 2;
constexpr int64_t kMinEntryUnits = TUndoEntry::kHeaderUnits + 1;

// Code units from their little-endian bytes.
void bytesToUnits(const uint8_t* bytes, size_t n, char16_t* units) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(units, bytes, n * 2);
  } else {
    for (size_t i = 0; i < n; ++i) units[i] = GetLE16(bytes + 2 * i);
  }
}

[[noreturn]] void invalidHistory() { throw EReadError(msg::InvalidStreamFormat); }

int32_t readInt32(TStream& stream) {
  uint8_t bytes[4];
  stream.ReadBuffer(bytes, 4);
  return GetLE32Signed(bytes);
}

}  // namespace

TUndoRecord TUndoList::Record(int32_t i) const {
  if (i < 0 || i >= getCount()) throw ERangeError(msg::ListIndexError);
  const TUndoEntry& e = Entry(i);
  return {e.Start, e.Stop, e.LockCount, e.Text.c_str()};
}

void TUndoList::setMaxLevel(int32_t value) {
  if (value >= 0) {
    while (getCount() > std::max(fLevel, value)) removeLast();
    while (fLevel > value) removeOldest();
  }
  fMaxLevel = value;
}

void TUndoList::setMaxSpace(int32_t value) {
  if (value > 0) {
    while (getCount() > fLevel && fTotalSize > value) removeLast();
    while (fTotalSize > value && !fEntries.empty()) removeOldest();
  }
  fMaxSpace = value;
}

void TUndoList::Clear() {
  fEntries.clear();
  fLevel = 0;
  fTotalSize = 0;
}

void TUndoList::Remove(int32_t i) {
  if (i < 0 || i >= getCount()) throw ERangeError(msg::ListIndexError);
  fTotalSize -= Entry(i).Size();
  fEntries.erase(fEntries.begin() + i);
  if (i < fLevel) --fLevel;
}

void TUndoList::removeOldest() { Remove(0); }
void TUndoList::removeLast() { Remove(getCount() - 1); }

void TUndoList::append(TUndoEntry entry) {
  fTotalSize += entry.Size();
  fEntries.push_back(std::move(entry));
}

void TUndoList::Record(TUndoChange change, int32_t stop) {
  while (getCount() > fLevel) removeLast();
  bool extends = change.SelEmpty && fLevel > 0 && !fBreak && !change.NewBatch;
  if (extends) {
    const TUndoEntry& last = Entry(fLevel - 1);
    extends = change.Caret == last.Stop && change.Caret != last.Start && change.LockCount == last.LockCount;
  }
  fBreak = false;
  if (extends) {
    fEntries[static_cast<size_t>(fLevel - 1)].Stop = stop;
    return;
  }
  if (fMaxLevel > 0)
    while (fLevel > fMaxLevel) removeOldest();
  append({change.SelStart, stop, change.LockCount, change.NewBatch && change.LockCount != 0, std::move(change.Removed)});
  ++fLevel;
  if (fMaxSpace > 0) {
    while (fTotalSize > fMaxSpace && getCount() > fLevel) removeLast();
    while (fTotalSize > fMaxSpace && fLevel > 0) removeOldest();
  }
}

TUndoEntry TUndoList::Take(int32_t i) {
  TUndoEntry& slot = fEntries[static_cast<size_t>(i)];
  fTotalSize -= slot.Size();
  return std::exchange(slot, {});
}

void TUndoList::Put(int32_t i, TUndoEntry entry) {
  fTotalSize += entry.Size();
  fEntries[static_cast<size_t>(i)] = std::move(entry);
}

void TUndoList::Save(TStream& stream) const {
  uint8_t head[8];
  PutLE32(head, static_cast<uint32_t>(fLevel));
  PutLE32(head + 4, static_cast<uint32_t>(getCount()));
  stream.WriteBuffer(head, 8);
  std::vector<uint8_t> text;
  for (const TUndoEntry& e : fEntries) {
    uint8_t header[4 + kHeaderBytes] = {};
    PutLE32(header, static_cast<uint32_t>(e.Size()));
    PutLE32(header + 4, static_cast<uint32_t>(e.Start));
    PutLE32(header + 8, static_cast<uint32_t>(e.Stop));
    PutLE32(header + 12, static_cast<uint32_t>(e.LockCount));
    header[16] = e.GroupStart ? 1 : 0;
    stream.WriteBuffer(header, sizeof header);
    // The text and its NUL, as little-endian units.
    if constexpr (std::endian::native == std::endian::little) {
      stream.WriteBuffer(e.Text.c_str(), static_cast<int64_t>(e.Text.size() + 1) * 2);
    } else {
      text.resize((e.Text.size() + 1) * 2);
      for (size_t i = 0; i <= e.Text.size(); ++i) PutLE16(text.data() + 2 * i, e.Text.c_str()[i]);
      stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    }
  }
}

void TUndoList::Load(TStream& stream) {
  Clear();
  try {
    loadEntries(stream);
  } catch (...) {
    Clear();
    throw;
  }
}

void TUndoList::loadEntries(TStream& stream) {
  const int32_t level = readInt32(stream);
  const int32_t count = readInt32(stream);
  const int64_t left = stream.getSize() - stream.getPosition();
  if (count < 0 || level < 0 || level > count || int64_t{count} * 4 > left) invalidHistory();
  std::vector<uint8_t> bytes;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t units = readInt32(stream);
    if (units < kMinEntryUnits || int64_t{units} * 2 > stream.getSize() - stream.getPosition()) invalidHistory();
    bytes.resize(static_cast<size_t>(units) * 2);
    stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    TUndoEntry e;
    e.Start = GetLE32Signed(bytes.data());
    e.Stop = GetLE32Signed(bytes.data() + 4);
    e.LockCount = GetLE32Signed(bytes.data() + 8);
    e.GroupStart = bytes[12] != 0;
    const auto textUnits = static_cast<size_t>(units - kMinEntryUnits);
    if (e.Start < 0 || e.Stop < e.Start || e.LockCount < 0 || GetLE16(bytes.data() + bytes.size() - 2) != 0)
      invalidHistory();
    e.Text.resize(textUnits);
    bytesToUnits(bytes.data() + kHeaderBytes, textUnits, e.Text.data());
    append(std::move(e));
  }
  fLevel = level;
}

}  // namespace zorva
