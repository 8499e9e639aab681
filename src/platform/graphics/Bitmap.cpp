/*
 * Copies, resizes and edits pixel images and passes on word of each change. The changing methods
 * of TBitmap end in Changed, which raises the generation and calls OnChange; TPicture hooks that
 * event of its bitmap and forwards it with itself as sender.
 */
#include "platform/graphics/Bitmap.h"

#include <algorithm>

namespace zorva {

void TBitmap::Assign(TPersistent* source) {
  if (auto* picture = dynamic_cast<TPicture*>(source)) source = &picture->getBitmap();
  auto* bitmap = dynamic_cast<TBitmap*>(source);
  if (bitmap == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  if (bitmap == this) return;
  width_ = bitmap->width_;
  height_ = bitmap->height_;
  // The generation is not copied: Changed raises this bitmap's own count, so it keeps growing.
  pixels_ = bitmap->pixels_;
  Changed();
}

void TBitmap::SetSize(int32_t width, int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  // Starts zeroed, hence black. Rows are copied one by one because the row length changes: going
  // from width 4 to 3 moves pixel (0, 1) from index 4 to 3. width_ must stay old until then, as
  // ScanLine uses it.
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int32_t y = 0; y < std::min(height, height_); ++y)
    std::copy_n(ScanLine(y), std::min(width, width_), pixels.data() + static_cast<size_t>(y) * width);
  pixels_ = std::move(pixels);
  width_ = width;
  height_ = height;
  Changed();
}

void TBitmap::setPixel(int32_t x, int32_t y, uint32_t rgb) {
  // x and y must lie inside the bitmap. The mask keeps the high byte zero.
  pixels_[static_cast<size_t>(y) * width_ + x] = rgb & 0x00FFFFFFu;
  Changed();
}

void TBitmap::Changed() {
  ++generation_;
  if (OnChange) OnChange(this);
}

TPicture::TPicture() {
  // Setting OnChange on the bitmap itself replaces this hook and silences the picture's event.
  bitmap_.OnChange = [this](TObject*) {
    if (OnChange) OnChange(this);
  };
}

void TPicture::Assign(TPersistent* source) {
  if (auto* picture = dynamic_cast<TPicture*>(source)) source = &picture->bitmap_;
  if (source == nullptr) {
    bitmap_.SetSize(0, 0);
    return;
  }
  bitmap_.Assign(source);
}

}  // namespace zorva
