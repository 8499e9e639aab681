// The array holding a paragraph's dynamic attribute runs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "text_model/DynInfoRec.h"
#include "text_model/RunRecords.h"

namespace zorva {

// The runs of a paragraph, ordered by offset, kept in chunks of at most kChunkRuns runs.
// A stored run is 8 bytes: its offset and the number of its record in the process-wide table
// (run_records), which keeps equal records once. A chunk adds its base to the offsets it holds,
// so shifting every run from an index on moves the bases of the later chunks only; inserting
// or erasing moves the rest of one chunk. A chunk has room for what it holds (a little more
// while runs are added one by one); emptied, the array keeps its first chunk's room. The array
// itself is one pointer: to its only chunk, or to a directory of chunks when it has more.
// Reads remember the chunk found last (sequential access is the common one): a const array
// is not safe for concurrent readers. A reference from [] lasts until the next edit.
class TDynInfoArray {
 public:
  static constexpr size_t kChunkRuns = 256;

  // Copies and moves take the runs. A moved-from array is empty.
  constexpr TDynInfoArray() = default;
  TDynInfoArray(const TDynInfoArray& other);
  TDynInfoArray& operator=(const TDynInfoArray& other);
  TDynInfoArray(TDynInfoArray&& other) noexcept : fRep(std::exchange(other.fRep, 0)) {}
  TDynInfoArray& operator=(TDynInfoArray&& other) noexcept;
  ~TDynInfoArray() { clear(); }

  size_t size() const {
    if (fRep & kDirectoryTag) return directory()->Size;
    return fRep == 0 ? 0 : single()->Size;
  }
  bool empty() const { return size() == 0; }

  // Run i without its offset (DynOffset 0).
  const DynInfoRec& operator[](size_t i) const { return run_records::Record(slotAt(i).Record); }
  int32_t Offset(size_t i) const {
    const TPlace at = locate(i);
    return at.Base + at.Chunk->data()[at.K].Offset;
  }
  // A copy of run i carrying its offset.
  DynInfoRec Get(size_t i) const;
  // Number of runs beginning before offset; RunsUpTo: at or before it.
  size_t RunsBefore(int32_t offset) const { return count<false>(offset); }
  size_t RunsUpTo(int32_t offset) const { return count<true>(offset); }

  // Gives run i the attributes of rec (its DynOffset is not read).
  void SetAttributes(size_t i, const DynInfoRec& rec);
  // Puts rec at index i (0 .. size) beginning at offset; the offsets must stay ordered.
  void Insert(size_t i, const DynInfoRec& rec, int32_t offset);
  void PushBack(const DynInfoRec& rec, int32_t offset) { Insert(size(), rec, offset); }
  // Replaces runs [from, to) by runs whose offsets are their DynOffset fields.
  void Replace(size_t from, size_t to, std::span<const DynInfoRec> runs);
  // Adds runs [from, to) of source with their offsets moved by shift.
  void Append(const TDynInfoArray& source, size_t from, size_t to, int32_t shift);
  // Moves runs [i, size) into the array returned, their offsets moved by shift; this keeps
  // the runs before i. Whole chunks move: the cost grows with the chunks, not the runs.
  TDynInfoArray SplitOff(size_t i, int32_t shift);
  // Moves every run of source to the end, offsets moved by shift (they must stay ordered);
  // source is left empty. Whole chunks move, as in SplitOff.
  void AppendMoved(TDynInfoArray&& source, int32_t shift);
  void Erase(size_t from, size_t to);
  // Adds d to the offsets of runs i .. size - 1.
  void ShiftFrom(size_t i, int32_t d);
  void SetOffset(size_t i, int32_t offset);
  // Cuts or extends to n runs; new runs are default records at offset 0.
  void Resize(size_t n);

  // Number of chunks in use (their bound is what keeps edits cheap).
  size_t ChunkCount() const;

 private:
  struct TSlot {
    int32_t Offset;   // relative to the chunk's base
    uint32_t Record;  // number in run_records, counted once by this slot
  };
  // A chunk is one allocation: this header, then Capacity slots.
  struct TChunk {
    int32_t Base;  // of a sole chunk; those of a directory's chunks are in its entries
    uint16_t Size;
    uint16_t Capacity;
    TSlot* data() { return reinterpret_cast<TSlot*>(this + 1); }
    const TSlot* data() const { return reinterpret_cast<const TSlot*>(this + 1); }
  };
  // A directory's entry for a chunk: its base here, so that shifting the runs of later chunks
  // walks the directory only.
  struct TChunkRef {
    TChunk* Chunk;
    uint32_t First;  // index of the chunk's first run in the array
    int32_t Base;
    int64_t lastOffset() const { return int64_t{Base} + Chunk->data()[Chunk->Size - 1].Offset; }
  };
  // Where reads find the chunk of their last run; edits drop it.
  struct TReadCache {
    const TChunk* Chunk = nullptr;
    uint32_t First = 0;
    uint32_t Count = 0;
    int32_t Base = 0;
  };
  // Run k of a chunk with its base.
  struct TPlace {
    const TChunk* Chunk;
    size_t K;
    int32_t Base;
  };
  struct TDirectory {
    uint32_t Size = 0;
    uint32_t Hint = 0;  // the chunk found last
    std::vector<TChunkRef> Chunks;  // no empty chunk
    TReadCache Cache;
  };
  class TEdit;
  friend class TEdit;

  static constexpr uintptr_t kDirectoryTag = 1;
  TChunk* single() const { return reinterpret_cast<TChunk*>(fRep); }
  TDirectory* directory() const { return reinterpret_cast<TDirectory*>(fRep & ~kDirectoryTag); }
  // The chunk holding run i (i < size) and i's index in it.
  TPlace locate(size_t i) const {
    if (!(fRep & kDirectoryTag)) return {single(), i, single()->Base};
    const TReadCache& cache = directory()->Cache;
    if (i - cache.First < cache.Count) return {cache.Chunk, i - cache.First, cache.Base};
    return locateInDirectory(i);
  }
  TPlace locateInDirectory(size_t i) const;
  const TSlot& slotAt(size_t i) const {
    const TPlace at = locate(i);
    return at.Chunk->data()[at.K];
  }
  // Runs of chunk c, whose first run has index first and whose base is base, beginning before
  // offset (at or before it when inclusive).
  template <bool inclusive>
  static size_t countIn(const TChunk& c, size_t first, int32_t base, int32_t offset) {
    const int64_t relative = int64_t{offset} - base;
    const TSlot* end = std::partition_point(c.data(), c.data() + c.Size, [relative](const TSlot& s) {
      return inclusive ? s.Offset <= relative : s.Offset < relative;
    });
    return first + static_cast<size_t>(end - c.data());
  }
  template <bool inclusive>
  size_t count(int32_t offset) const {
    if (fRep & kDirectoryTag) return searchDirectory<inclusive>(offset);
    return fRep == 0 ? 0 : countIn<inclusive>(*single(), 0, single()->Base, offset);
  }
  template <bool inclusive>
  size_t searchDirectory(int32_t offset) const;
  void clear();
  // Makes an empty array without a chunk hold runs (at most kChunkRuns), in one chunk of their size.
  void fill(std::span<const DynInfoRec> runs);
  // Takes the chunks out, leaving the array empty; an array made of such chunks.
  std::vector<TChunkRef> releaseChunks();
  static TDynInfoArray fromChunks(std::vector<TChunkRef> chunks);

  uintptr_t fRep = 0;  // null, a TChunk, or a TDirectory tagged with kDirectoryTag
};

}  // namespace zorva
