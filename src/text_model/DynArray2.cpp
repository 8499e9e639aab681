/*
 * Keeps fixed-size elements in chunks: Add grows the count through setCount, which calls
 * SetCapacity for room, and that calls ChunksChanged once chunks were added or freed.
 */
#include "text_model/DynArray2.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Exceptions.h"

namespace zorva {

TDynArray2::TDynArray2(int16_t elementSize, int16_t elementSpace)
    : fElementSize(elementSize),
      fElementSpace(elementSpace),
      fElementsPerBuffer(static_cast<int16_t>(kChunkBytes / elementSpace)) {}

TDynArray2::~TDynArray2() {
  for (uint8_t* c : fList) delete[] c;
}

uint8_t* TDynArray2::GetPointer(int32_t i) const {
  if (i < 0 || i >= fCount) throw ERangeError(msg::ListIndexError);
  return slot(i);
}

void TDynArray2::SetCapacity(int32_t n) {
  // Clamped to Count: chunks holding live elements are never freed.
  n = std::max(n, fCount);
  // Rounds up to whole chunks: with an element space of 16 a chunk holds 2048 elements, so n =
  // 2048 gives 1 chunk and n = 2049 gives 2.
  const int32_t chunks = n <= 0 ? 1 : (n - 1) / fElementsPerBuffer + 1;
  const int32_t before = chunkCount();
  if (chunks == before) {
    fCapacity = chunks * fElementsPerBuffer;
    return;
  }
  while (chunkCount() > chunks) {
    delete[] fList.back();
    fList.pop_back();
  }
  while (chunkCount() < chunks) fList.push_back(new uint8_t[kChunkBytes]());
  fCapacity = chunks * fElementsPerBuffer;
  ChunksChanged();
}

void TDynArray2::setCount(int32_t n) {
  n = std::max(n, 0);
  if (n == fCount) return;
  if (n > fCapacity) SetCapacity(n);
  // A lower count keeps the chunks and their bytes, so slots counted in again show their old
  // contents.
  fCount = n;
}

int32_t TDynArray2::Add(const void* item) {
  setCount(fCount + 1);
  std::memcpy(slot(fCount - 1), item, static_cast<size_t>(fElementSize));
  return fCount - 1;
}

}  // namespace zorva
