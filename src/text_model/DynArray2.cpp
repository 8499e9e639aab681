#include "text_model/DynArray2.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Exceptions.h"

namespace zorva {

namespace {

// Copies between chunks (never overlapping); the one or two elements an edit passes on to
// every later chunk are copied inline.
void copyApart(uint8_t* to, const uint8_t* from, size_t bytes) {
  constexpr size_t kPiece = 16;
  if (bytes < kPiece || bytes > 4 * kPiece) {
    std::memcpy(to, from, bytes);
    return;
  }
  // Pieces of 16 bytes, the last one ending at the end (it may overlap the one before).
  for (size_t k = 0; k + kPiece < bytes; k += kPiece) std::memcpy(to + k, from + k, kPiece);
  std::memcpy(to + bytes - kPiece, from + bytes - kPiece, kPiece);
}

}  // namespace

TDynArray2::TDynArray2(int16_t elementSize, int16_t elementSpace)
    : fElementSize(elementSize),
      fElementSpace(elementSpace),
      fElementsPerBuffer(static_cast<int16_t>(kChunkBytes / elementSpace)) {}

TDynArray2::~TDynArray2() {
  for (const TChunk& c : fList) delete[] c.Data;
}

uint8_t* TDynArray2::GetPointer(int32_t i) const {
  if (i < 0 || i >= fCount) throw ERangeError(msg::ListIndexError);
  return slot(i);
}

void TDynArray2::SetCapacity(int32_t n) {
  // Clamped to Count: chunks holding live elements are never freed.
  n = std::max(n, fCount);
  const int32_t chunks = n <= 0 ? 1 : (n - 1) / fElementsPerBuffer + 1;
  const int32_t before = chunkCount();
  if (chunks == before) {
    fCapacity = chunks * fElementsPerBuffer;
    return;
  }
  while (chunkCount() > chunks) {
    delete[] fList.back().Data;
    fList.pop_back();
  }
  while (chunkCount() < chunks) fList.push_back({new uint8_t[kChunkBytes](), 0});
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

int32_t TDynArray2::contiguousFrom(int32_t i) const {
  const int32_t s = i % fElementsPerBuffer;
  return fElementsPerBuffer - std::max(s, physical(i / fElementsPerBuffer, s));
}

void TDynArray2::copyRun(int32_t dc, int32_t ds, int32_t sc, int32_t ss, int32_t n) {
  if (n <= 0 || (dc == sc && ds == ss)) return;
  const int32_t perChunk = fElementsPerBuffer;
  const auto space = static_cast<size_t>(fElementSpace);
  uint8_t* const to = fList[static_cast<size_t>(dc)].Data;
  const uint8_t* const from = fList[static_cast<size_t>(sc)].Data;
  const auto bytes = [space](int32_t k) { return static_cast<size_t>(k) * space; };
  if (dc == sc && ds > ss) {
    // Overlapping upwards: pieces from the end, none crossing a ring's wrap.
    for (int32_t left = n; left > 0;) {
      const int32_t pd = physical(dc, ds + left - 1), ps = physical(sc, ss + left - 1);
      const int32_t len = std::min({left, pd + 1, ps + 1});
      std::memmove(to + bytes(pd + 1 - len), from + bytes(ps + 1 - len), bytes(len));
      left -= len;
    }
    return;
  }
  for (int32_t done = 0; done < n;) {
    const int32_t pd = physical(dc, ds + done), ps = physical(sc, ss + done);
    const int32_t len = std::min({n - done, perChunk - pd, perChunk - ps});
    if (dc == sc) {
      std::memmove(to + bytes(pd), from + bytes(ps), bytes(len));
    } else {
      copyApart(to + bytes(pd), from + bytes(ps), bytes(len));
      ElementsMoved(dc, sc, to + bytes(pd), len);
    }
    done += len;
  }
}

void TDynArray2::rotateChunks(int32_t first, int32_t middle, int32_t last) {
  if (first >= middle || middle >= last) return;
  std::rotate(fList.begin() + first, fList.begin() + middle, fList.begin() + last);
  ChunksRotated(first, middle, last);
}

void TDynArray2::InsertElements(int32_t at, int32_t n) {
  if (n <= 0) return;
  if (at < 0 || at > fCount) throw ERangeError(msg::ListIndexError);
  const int32_t oldCount = fCount;
  setCount(fCount + n);
  if (at == oldCount) return;
  const int32_t perChunk = fElementsPerBuffer;
  const int32_t c0 = at / perChunk, l0 = at % perChunk;
  const int32_t whole = n / perChunk, rest = n % perChunk;
  if (whole > 0) {
    // Empty chunks from the end go in after c0; the elements of c0 from `at` on move to the
    // same slots of the last of them.
    const int32_t used = (oldCount - 1) / perChunk + 1;
    rotateChunks(c0 + 1, used, used + whole);
    copyRun(c0 + whole, l0, c0, l0, perChunk - l0);
  }
  if (rest == 0) return;
  // Every later chunk turns back by `rest` and takes the last `rest` elements of the chunk
  // before it in front; the last chunk first, so that nothing is overwritten unread.
  const int32_t last = (fCount - 1) / perChunk;
  for (int32_t c = last; c > c0; --c) {
    turnFront(c, -rest);
    const int32_t moved = c * perChunk - std::max(c * perChunk - rest, at);
    copyRun(c, rest - moved, c - 1, perChunk - moved, moved);
  }
  if (l0 + rest < perChunk) copyRun(c0, l0 + rest, c0, l0, perChunk - rest - l0);
}

void TDynArray2::DeleteElements(int32_t at, int32_t n) {
  if (n <= 0) return;
  if (at < 0 || n > fCount - at) throw ERangeError(msg::ListIndexError);
  if (at + n == fCount) {
    fCount = at;
    return;
  }
  const int32_t perChunk = fElementsPerBuffer;
  const int32_t c0 = at / perChunk, l0 = at % perChunk;
  const int32_t whole = n / perChunk, rest = n % perChunk;
  if (whole > 0) {
    // The elements after the deleted ones sit at the same slots `whole` chunks on: they
    // fill c0, and the chunks in between go to the end.
    copyRun(c0, l0, c0 + whole, l0, perChunk - l0);
    rotateChunks(c0 + 1, c0 + 1 + whole, chunkCount());
    fCount -= whole * perChunk;
  }
  if (rest == 0) return;
  // c0 closes up and takes the first elements of the next chunk; every later chunk turns
  // forward by `rest` and takes the first `rest` elements of the chunk after it at its end.
  const int32_t count = fCount;
  int32_t to = l0, from = l0 + rest;
  if (from < perChunk) {
    copyRun(c0, to, c0, from, perChunk - from);
    to = perChunk - rest;
    from = 0;
  } else {
    from -= perChunk;
  }
  if ((c0 + 1) * perChunk < count) copyRun(c0, to, c0 + 1, from, perChunk - to);
  for (int32_t c = c0 + 1; c * perChunk < count; ++c) {
    turnFront(c, rest);
    if ((c + 1) * perChunk < count) copyRun(c, perChunk - rest, c + 1, 0, rest);
  }
  fCount = count - rest;
}

}  // namespace zorva
