/*
 * Keeps the blocks in a vector sorted by address, so that a pointer anywhere into a block leads to
 * it by binary search. Add records a block with a user count, which Settle overwrites and Release
 * lowers; when either brings it to zero, the block is freed and its record erased. Inserting and
 * erasing shift the records, so an index from find holds only until the list next changes.
 */
#include "text_model/SharedBuffers.h"

#include <algorithm>
#include <functional>

#include "text_model/TextBuffer.h"

namespace zorva {

namespace {
// Pointer order over unrelated blocks, as std::less guarantees it.
bool before(const char16_t* a, const char16_t* b) { return std::less<const char16_t*>()(a, b); }
}  // namespace

// A count of 0 frees nothing here, so a block can be listed while it is being filled and get its
// count from Settle.
void TSharedBuffers::Add(char16_t* block, size_t units, int32_t users) {
  const auto at = std::upper_bound(blocks_.begin(), blocks_.end(), block,
                                   [](const char16_t* b, const TBufferRecord& e) { return before(b, e.Buf); });
  last_ = static_cast<size_t>(blocks_.insert(at, TBufferRecord{block, units, users}) - blocks_.begin());
}

void TSharedBuffers::Moved(const char16_t* block, char16_t* moved, size_t units) {
  const size_t i = find(block);
  TBufferRecord entry = blocks_[i];
  // Taken out and added again, since the new address may belong elsewhere in the order.
  blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(i));
  entry.Buf = moved;
  entry.Units = units;
  Add(entry.Buf, entry.Units, entry.Users);
}

size_t TSharedBuffers::find(const char16_t* text) const {
  // The end is exclusive: a block of 100 units covers offsets 0 to 99.
  const auto inside = [text](const TBufferRecord& b) { return !before(text, b.Buf) && before(text, b.Buf + b.Units); };
  // An erase can leave last_ stale, so its range is checked again before it is used.
  if (last_ < blocks_.size() && inside(blocks_[last_])) return last_;
  auto at = std::upper_bound(blocks_.begin(), blocks_.end(), text,
                             [](const char16_t* t, const TBufferRecord& e) { return before(t, e.Buf); });
  if (at == blocks_.begin() || !inside(*--at)) return blocks_.size();
  last_ = static_cast<size_t>(at - blocks_.begin());
  return last_;
}

void TSharedBuffers::Settle(const char16_t* block, int32_t users) {
  const size_t i = find(block);
  blocks_[i].Users = users;
  if (users == 0) drop(i);
}

void TSharedBuffers::Release(const char16_t* text) {
  const size_t i = find(text);
  if (i < blocks_.size() && --blocks_[i].Users == 0) drop(i);
}

void TSharedBuffers::drop(size_t i) {
  FreeSharedBuffer(blocks_[i].Buf);
  blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(i));
}

void TSharedBuffers::FreeAll() {
  for (TBufferRecord& b : blocks_) FreeSharedBuffer(b.Buf);
  blocks_.clear();
  last_ = 0;
  ++epoch_;
}

size_t TSharedBuffers::units() const {
  size_t sum = 0;
  for (const TBufferRecord& b : blocks_) sum += b.Units;
  return sum;
}

}  // namespace zorva
