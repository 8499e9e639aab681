// A dynamic attribute run and the array holding a paragraph's runs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/Types.h"

namespace zorva {

// A dynamic attribute run. In a paragraph's start record DynOffset is the reference count.
struct DynInfoRec {
  int32_t DynOffset = 0;
  uint8_t DynStyle = 0;  // bits 0-5 style, bit 6 content dependent, bit 7 active
  int8_t Level = 0;
  int8_t CollpsLevel = 0;
  uint8_t CollpsState = 0;  // bit 0 collapsible, bit 1 collapsed
  TColor Backgnd = -1;
  TColor Foregnd = -1;
  int32_t Context = 0;
  int16_t Cursor = 0;
  int16_t KeyIndex[16] = {};
  uint16_t StartKlen = 0;
  uint16_t StopKLen = 0;

  bool operator==(const DynInfoRec&) const = default;
};

// The runs of a paragraph, ordered by offset, kept in chunks of at most kChunkRuns runs.
// A chunk adds its base to the offsets it holds, so shifting every run from an index on
// moves the bases of the later chunks only; inserting or erasing moves the rest of one chunk.
// A chunk holds each run as a slot: its offset beside its record, whose DynOffset stays 0;
// the offset of run i is Offset(i) (Get(i) gives a copy carrying it).
// Reads cache the chunk found last (sequential access is the common one), and an edit leaves
// the chunk it edited cached: a const array is not safe for concurrent readers, and a
// reference from [] lasts until the next edit.
class TDynInfoArray {
 public:
  static constexpr size_t kChunkRuns = 256;
  // The first chunk starts with room for this many and grows as a vector does.
  static constexpr size_t kFirstChunkRuns = 8;

  // Copies and moves take the runs, not the cached chunk. A moved-from array is empty.
  TDynInfoArray() = default;
  TDynInfoArray(const TDynInfoArray& other) : fChunks(other.fChunks), fSize(other.fSize) {}
  TDynInfoArray& operator=(const TDynInfoArray& other) {
    if (this != &other) take(std::vector<TChunk>(other.fChunks), other.fSize);
    return *this;
  }
  TDynInfoArray(TDynInfoArray&& other) noexcept { *this = std::move(other); }
  TDynInfoArray& operator=(TDynInfoArray&& other) noexcept {
    take(std::exchange(other.fChunks, {}), std::exchange(other.fSize, 0));
    other.fHint = 0;
    other.fCache = {};
    return *this;
  }

  size_t size() const { return fSize; }
  bool empty() const { return fSize == 0; }

  // Run i without its offset (DynOffset 0).
  const DynInfoRec& operator[](size_t i) const {
    const size_t k = cached(i);  // before the cache is read
    return fCache.Slots[k].Rec;
  }
  int32_t Offset(size_t i) const {
    const size_t k = cached(i);
    return fCache.Base + fCache.Slots[k].Offset;
  }
  // A copy of run i carrying its offset.
  DynInfoRec Get(size_t i) const {
    const size_t k = cached(i);
    DynInfoRec rec = fCache.Slots[k].Rec;
    rec.DynOffset = fCache.Base + fCache.Slots[k].Offset;
    return rec;
  }
  // Number of runs beginning before offset; RunsUpTo: at or before it.
  size_t RunsBefore(int32_t offset) const {
    if (fChunks.size() == 1) return countIn<false>(fChunks[0], offset);
    return fChunks.empty() ? 0 : search<false>(offset);
  }
  size_t RunsUpTo(int32_t offset) const {
    if (fChunks.size() == 1) return countIn<true>(fChunks[0], offset);
    return fChunks.empty() ? 0 : search<true>(offset);
  }

  // Run i for changing its attributes; its DynOffset is not read (leave it 0).
  DynInfoRec& Attributes(size_t i) {
    TChunk& c = chunkOf(i);
    return c.Slots[i - c.First].Rec;
  }
  // Puts rec at index i (0 .. size) beginning at offset; the offsets must stay ordered.
  void Insert(size_t i, const DynInfoRec& rec, int32_t offset);
  void PushBack(const DynInfoRec& rec, int32_t offset) {
    fCache.Count = 0;
    backWithRoom().add(rec, offset);  // rec may be a run of this array: push_back copes
    ++fSize;
  }
  // Replaces runs [from, to) by runs whose offsets are their DynOffset fields.
  void Replace(size_t from, size_t to, std::span<const DynInfoRec> runs);
  // Adds runs [from, to) of source with their offsets moved by shift.
  void Append(const TDynInfoArray& source, size_t from, size_t to, int32_t shift);
  void Erase(size_t from, size_t to);
  // Adds d to the offsets of runs i .. size - 1.
  void ShiftFrom(size_t i, int32_t d);
  void SetOffset(size_t i, int32_t offset);
  // Cuts or extends to n runs; new runs are default records at offset 0.
  void Resize(size_t n);

  // Number of chunks in use (their bound is what keeps edits cheap).
  size_t ChunkCount() const { return fChunks.size(); }

 private:
  // A run as a chunk holds it: one vector operation per edit keeps offsets and records in step.
  struct TSlot {
    int32_t Offset = 0;  // relative to the chunk's base
    DynInfoRec Rec;      // DynOffset 0
  };
  struct TChunk {
    int32_t Base = 0;
    uint32_t First = 0;  // index of the chunk's first run in the array
    std::vector<TSlot> Slots;

    size_t size() const { return Slots.size(); }
    int64_t lastOffset() const { return int64_t{Base} + Slots.back().Offset; }
    void eraseRuns(size_t from, size_t to);
    // Runs k .. size - 1 move to a new chunk with the same base.
    TChunk cutAt(size_t k);
    // Run rec beginning at offset, as this chunk holds it.
    TSlot slotOf(const DynInfoRec& rec, int32_t offset) const {
      TSlot slot{offset - Base, rec};
      slot.Rec.DynOffset = 0;
      return slot;
    }
    void add(const DynInfoRec& rec, int32_t offset) { Slots.push_back(slotOf(rec, offset)); }
  };

  // Runs of the chunk beginning before offset (at or before it when inclusive).
  template <bool inclusive>
  static size_t countIn(const TChunk& c, int32_t offset) {
    const int64_t relative = int64_t{offset} - c.Base;
    const auto end = std::partition_point(c.Slots.begin(), c.Slots.end(), [relative](const TSlot& s) {
      return inclusive ? s.Offset <= relative : s.Offset < relative;
    });
    return c.First + static_cast<size_t>(end - c.Slots.begin());
  }
  template <bool inclusive>
  size_t search(int32_t offset) const;

  // Where reads find the chunk of their last run; an edit caches the chunk it edited or drops it.
  struct TReadCache {
    const TSlot* Slots = nullptr;
    uint32_t First = 0;
    uint32_t Count = 0;
    int32_t Base = 0;
  };
  // Run i's index in the cached chunk, caching its chunk first when needed.
  size_t cached(size_t i) const {
    if (i - fCache.First >= fCache.Count) cache(chunkIndex(i));
    return i - fCache.First;
  }
  void cache(size_t c) const;
  // After an edit: the hinted chunk, the one edited last, is cached.
  void cacheHinted() const {
    if (fChunks.empty()) fCache = {};
    else cache(fHint);
  }
  void take(std::vector<TChunk> chunks, uint32_t size);

  TChunk& chunkOf(size_t i) { return fChunks[chunkIndex(i)]; }
  // The chunk holding run i (i < size), remembered as the hint.
  size_t chunkIndex(size_t i) const {
    const TChunk& hinted = fChunks[fHint];
    return i - hinted.First < hinted.size() ? fHint : locate(i);
  }
  size_t locate(size_t i) const;
  // The chunk where a run inserted at index i goes, made room for.
  size_t chunkForInsert(size_t i);
  TChunk& appendChunk();
  // The last chunk, a new one when it is full.
  TChunk& backWithRoom() {
    return fChunks.empty() || fChunks.back().size() == kChunkRuns ? appendChunk() : fChunks.back();
  }
  void splitChunk(size_t c);
  // Merges chunk c with a neighbour when it has become small and the two fit in one.
  void mergeIfSmall(size_t c);
  void mergeInto(size_t into);  // chunk into + 1 joins chunk into
  void renumberFrom(size_t c);
  // Replace within one chunk when [from, to) lies in it and the result fits; false when not.
  bool replaceInChunk(size_t from, size_t to, std::span<const DynInfoRec> runs);
  // Inserts runs at from that do not fit in its chunk: they fill it, then new chunks, and the
  // rest of the chunk follows them.
  void insertAcrossChunks(size_t from, std::span<const DynInfoRec> runs);

  std::vector<TChunk> fChunks;  // no empty chunk but a sole one
  uint32_t fSize = 0;  // 32-bit fields keep the array small: every paragraph has one
  mutable uint32_t fHint = 0;  // the chunk found last
  mutable TReadCache fCache;
};

}  // namespace zorva
