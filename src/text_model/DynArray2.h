// A chunked array of fixed-size elements: chunks of 32768 bytes that never move, so a
// pointer to an element stays valid while the count changes.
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

 protected:
  uint8_t* slot(int32_t i) const {
    return fList[static_cast<size_t>(i / fElementsPerBuffer)] + static_cast<size_t>(i % fElementsPerBuffer) * fElementSpace;
  }
  int32_t chunkCount() const { return static_cast<int32_t>(fList.size()); }
  uint8_t* chunk(int32_t c) const { return fList[static_cast<size_t>(c)]; }
  // Called after the number of chunks changed.
  virtual void ChunksChanged() {}

  int16_t fElementSize;
  int16_t fElementSpace;
  std::vector<uint8_t*> fList;
  int32_t fCount = 0;
  int32_t fCapacity = 0;
  int16_t fElementsPerBuffer;
};

}  // namespace zorva
