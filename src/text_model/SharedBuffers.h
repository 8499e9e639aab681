// The shared text buffers of a store: large blocks each holding the texts of many
// consecutive paragraphs. A block counts the paragraphs whose text lies in it and is freed
// when the last of them lets go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorva {

class TSharedBuffers {
 public:
  TSharedBuffers() = default;
  TSharedBuffers(const TSharedBuffers&) = delete;
  TSharedBuffers& operator=(const TSharedBuffers&) = delete;
  ~TSharedBuffers() { FreeAll(); }

  // Takes over a block of units code units (from AllocSharedBuffer) used by users paragraphs.
  void Add(char16_t* block, size_t units, int32_t users);
  // The block now at moved (units long) is the one that was at block.
  void Moved(const char16_t* block, char16_t* moved, size_t units);
  // The block has been filled: users paragraphs use it (freed at once when none does).
  void Settle(const char16_t* block, int32_t users);
  // A paragraph with its text at text no longer uses the block holding it, which is freed
  // when its last paragraph lets go. Text outside every block is ignored.
  void Release(const char16_t* text);
  void FreeAll();
  // Changes each time FreeAll empties the list, so that a filler can tell whether the block
  // it is filling still exists.
  uint64_t Epoch() const { return epoch_; }

  // The block holding text, or size() when none does, and the paragraphs a block counts.
  size_t BlockOf(const char16_t* text) const { return find(text); }
  int32_t UsersOf(size_t block) const { return blocks_[block].Users; }

  size_t size() const { return blocks_.size(); }
  bool empty() const { return blocks_.empty(); }
  // Code units held by all blocks.
  size_t units() const;

 private:
  struct TBufferRecord {
    char16_t* Buf;
    size_t Units;
    int32_t Users;
  };
  // Consecutive look-ups mostly hit the same block.
  size_t find(const char16_t* text) const;
  void drop(size_t i);

  std::vector<TBufferRecord> blocks_;  // by address
  mutable size_t last_ = 0;
  uint64_t epoch_ = 0;
};

}  // namespace zorva
