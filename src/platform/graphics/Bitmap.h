// TBitmap: an image in memory, 32-bit pixels 0x00RRGGBB row by row; TPicture holds one for
// a property and reports changes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Object.h"

namespace zorva {

class TBitmap : public TPersistent {
 public:
  const char* ClassName() const override { return "TBitmap"; }
  void Assign(TPersistent* source) override;

  int32_t getWidth() const { return width_; }
  int32_t getHeight() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  // New pixels are black; kept pixels keep their place. Negative sizes count as 0.
  void SetSize(int32_t width, int32_t height);
  uint32_t getPixel(int32_t x, int32_t y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  void setPixel(int32_t x, int32_t y, uint32_t rgb);
  const uint32_t* ScanLine(int32_t y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
  uint32_t* ScanLine(int32_t y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  // Counts every change; a canvas that caches a converted copy compares it.
  uint64_t getGeneration() const { return generation_; }
  // Call after writing pixels through ScanLine.
  void Changed();

  std::function<void(TObject* sender)> OnChange;

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<uint32_t> pixels_;
  uint64_t generation_ = 0;
};

class TPicture : public TPersistent {
 public:
  TPicture();
  const char* ClassName() const override { return "TPicture"; }
  // Accepts a TPicture or a TBitmap.
  void Assign(TPersistent* source) override;

  TBitmap& getBitmap() { return bitmap_; }
  const TBitmap& getBitmap() const { return bitmap_; }
  int32_t getWidth() const { return bitmap_.getWidth(); }
  int32_t getHeight() const { return bitmap_.getHeight(); }

  std::function<void(TObject* sender)> OnChange;

 private:
  TBitmap bitmap_;
};

}  // namespace zorva
