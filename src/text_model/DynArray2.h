// A chunked array of fixed-size elements: chunks of 32768 bytes that never move, so a
// pointer to an element stays valid while elements are appended.
//
// Element i is the (i mod n)-th of chunk i div n (n elements per chunk), but a chunk is a
// ring: its first element sits at slot Front and the others follow it, wrapping at the
// chunk's end. Inserting or deleting k elements in the middle therefore moves the elements
// of one chunk and, from every later chunk, only the k that pass to its neighbour (the
// chunk's Front turns instead), and whole chunks of them by moving chunk pointers: the cost
// is one chunk plus (k mod n) per later chunk, not the count. Such an edit moves the
// elements after the edit point in its chunk and some of every later chunk: pointers to
// elements before the edit point stay valid, pointers to later ones do not.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Object.h"

namespace zorva {

class TDynArray2 : public TObject {
 public:
  static constexpr int32_t kChunkBytes = 32768;

  TDynArray2(int16_t elementSize, int16_t elementSpace);
  ~TDynArray2() override;
  TDynArray2(const TDynArray2&) = delete;
  TDynArray2& operator=(const TDynArray2&) = delete;

  const char* ClassName() const override { return "TDynArray2"; }

  // Address of element i; ERangeError "List index out of bounds" outside 0..Count-1.
  uint8_t* GetPointer(int32_t i) const;
  int32_t getCount() const { return fCount; }
  void setCount(int32_t n);
  int32_t getCapacity() const { return fCapacity; }
  // Keeps or allocates the chunks n elements need (at least one); never below Count.
  virtual void SetCapacity(int32_t n);
  void setCapacity(int32_t n) { SetCapacity(n); }
  int16_t getElementSpace() const { return fElementSpace; }
  // Appends a copy of fElementSize bytes; returns the new index.
  int32_t Add(const void* item);

  // Count + n: the elements from index at on move up by n, leaving n elements at `at` whose
  // contents are undefined until the caller writes them. 0 <= at <= Count.
  void InsertElements(int32_t at, int32_t n);
  // Count - n: the elements at..at+n-1 go (what they own is the caller's), later ones move
  // down by n. 0 <= at, at + n <= Count.
  void DeleteElements(int32_t at, int32_t n);

 protected:
  struct TChunk {
    uint8_t* Data = nullptr;
    int32_t Front = 0;  // the slot of the chunk's first element
  };

  // Address of element i, for callers that pass the geometry as constants (the divisions
  // then compile to multiplications).
  uint8_t* slotIn(int32_t i, int32_t perChunk, int32_t space) const {
    const auto u = static_cast<uint32_t>(i), n = static_cast<uint32_t>(perChunk);
    const uint32_t c = u / n;
    const TChunk& chunk = fList[c];
    uint32_t s = u - c * n + static_cast<uint32_t>(chunk.Front);
    if (s >= n) s -= n;
    return chunk.Data + static_cast<size_t>(s) * static_cast<uint32_t>(space);
  }
  uint8_t* slot(int32_t i) const { return slotIn(i, fElementsPerBuffer, fElementSpace); }
  // How many elements from element i on lie one after another in memory (to its chunk's
  // end or to the ring's wrap, whichever comes first).
  int32_t contiguousFrom(int32_t i) const;
  int32_t chunkCount() const { return static_cast<int32_t>(fList.size()); }

  // Called after the number of chunks changed.
  virtual void ChunksChanged() {}
  // Called after n elements, now one after another from `first`, came from chunk srcChunk
  // into chunk dstChunk.
  virtual void ElementsMoved(int32_t dstChunk, int32_t srcChunk, uint8_t* first, int32_t n) {
    (void)dstChunk, (void)srcChunk, (void)first, (void)n;
  }
  // Called after the chunks first..last-1 were turned so that chunk middle came first (as
  // std::rotate does).
  virtual void ChunksRotated(int32_t first, int32_t middle, int32_t last) { (void)first, (void)middle, (void)last; }

  int16_t fElementSize;
  int16_t fElementSpace;
  std::vector<TChunk> fList;
  int32_t fCount = 0;
  int32_t fCapacity = 0;
  int16_t fElementsPerBuffer;

 private:
  // Physical slot of the element at logical slot s of chunk c.
  int32_t physical(int32_t c, int32_t s) const {
    const int32_t p = s + fList[static_cast<size_t>(c)].Front;
    return p >= fElementsPerBuffer ? p - fElementsPerBuffer : p;
  }
  // Copies n elements from logical slots ss.. of chunk sc to ds.. of chunk dc (each range
  // inside its chunk; they may overlap when the chunks are the same).
  void copyRun(int32_t dc, int32_t ds, int32_t sc, int32_t ss, int32_t n);
  void turnFront(int32_t c, int32_t by) {
    int32_t& front = fList[static_cast<size_t>(c)].Front;
    front += by;
    if (front < 0) front += fElementsPerBuffer;
    else if (front >= fElementsPerBuffer) front -= fElementsPerBuffer;
  }
  void rotateChunks(int32_t first, int32_t middle, int32_t last);
};

}  // namespace zorva
