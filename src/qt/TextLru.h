// TTextLru: a bounded map from text to a value that forgets the least recently used entry
// first. Lookups take a view and allocate nothing: an open-addressed index of twice the
// capacity keeps each key's full hash, so that a probe compares text only on a hash match.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorva::qt {

template <typename Value>
class TTextLru {
 public:
  explicit TTextLru(size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {
    size_t slotCount = 4;
    while (slotCount < 2 * capacity_) slotCount *= 2;
    slots_.assign(slotCount, kEmpty);
    mask_ = slotCount - 1;
    entries_.reserve(capacity_);
  }
  TTextLru(const TTextLru&) = delete;
  TTextLru& operator=(const TTextLru&) = delete;

  // The value stored for key, now the most recently used; null when there is none.
  Value* Find(std::u16string_view key) {
    const uint64_t hash = hashOf(key);
    for (size_t slot = hash & mask_; slots_[slot] != kEmpty; slot = (slot + 1) & mask_) {
      TEntry& entry = entries_[slots_[slot]];
      if (entry.Hash == hash && entry.Key == key) {
        touch(slots_[slot]);
        return &entry.Val;
      }
    }
    return nullptr;
  }
  // Stores value for a key that Find did not find, dropping the least recently used entry
  // when full.
  Value& Insert(std::u16string_view key, Value value) {
    const uint64_t hash = hashOf(key);
    uint32_t index;
    if (entries_.size() < capacity_) {
      index = static_cast<uint32_t>(entries_.size());
      entries_.push_back({std::u16string(key), std::move(value), hash, kEmpty, kEmpty});
    } else {
      index = oldest_;
      unlink(index);
      eraseSlotOf(index);
      TEntry& entry = entries_[index];
      entry.Key.assign(key);
      entry.Val = std::move(value);
      entry.Hash = hash;
    }
    size_t slot = hash & mask_;
    while (slots_[slot] != kEmpty) slot = (slot + 1) & mask_;
    slots_[slot] = index;
    pushNewest(index);
    return entries_[index].Val;
  }
  size_t size() const { return entries_.size(); }

 private:
  static constexpr uint32_t kEmpty = UINT32_MAX;
  struct TEntry {
    std::u16string Key;
    Value Val;
    uint64_t Hash;
    uint32_t Newer;  // the recency list, kEmpty at its ends
    uint32_t Older;
  };

  static uint64_t hashOf(std::u16string_view key) {
    uint64_t h = 0xcbf29ce484222325ull ^ key.size();
    for (const char16_t c : key) h = (h ^ c) * 0x100000001b3ull;
    return h ^ (h >> 29);
  }

  void unlink(uint32_t index) {
    TEntry& entry = entries_[index];
    (entry.Newer == kEmpty ? newest_ : entries_[entry.Newer].Older) = entry.Older;
    (entry.Older == kEmpty ? oldest_ : entries_[entry.Older].Newer) = entry.Newer;
  }
  void pushNewest(uint32_t index) {
    TEntry& entry = entries_[index];
    entry.Newer = kEmpty;
    entry.Older = newest_;
    (newest_ == kEmpty ? oldest_ : entries_[newest_].Newer) = index;
    newest_ = index;
  }
  void touch(uint32_t index) {
    if (index == newest_) return;
    unlink(index);
    pushNewest(index);
  }
  // Removes the entry's slot and moves later probes back over it.
  void eraseSlotOf(uint32_t index) {
    size_t hole = entries_[index].Hash & mask_;
    while (slots_[hole] != index) hole = (hole + 1) & mask_;
    for (size_t next = (hole + 1) & mask_; slots_[next] != kEmpty; next = (next + 1) & mask_) {
      const size_t home = entries_[slots_[next]].Hash & mask_;
      // The entry at next may fill the hole unless its home lies cyclically in (hole, next].
      const bool staysPut = hole < next ? (home > hole && home <= next) : (home > hole || home <= next);
      if (staysPut) continue;
      slots_[hole] = slots_[next];
      hole = next;
    }
    slots_[hole] = kEmpty;
  }

  size_t capacity_;
  size_t mask_ = 0;
  std::vector<uint32_t> slots_;  // entry indexes, kEmpty where free
  std::vector<TEntry> entries_;
  uint32_t newest_ = kEmpty;
  uint32_t oldest_ = kEmpty;
};

}  // namespace zorva::qt
