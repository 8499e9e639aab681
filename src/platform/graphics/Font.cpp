/*
 * Keeps a font's properties and reports real changes through OnChange; setters that are given the
 * current value return silently. Size is not stored but computed from the height.
 */
#include "platform/graphics/Font.h"

#include <cmath>

namespace zorva {

namespace {

int32_t scaleRounded(int32_t value, int32_t numerator, int32_t denominator) {
  // Working in double keeps the product from overflowing int32_t. At 96 pixels per inch, size 10
  // gives 13.33, so height -13; reading it back gives 9.75, rounded to 10.
  return static_cast<int32_t>(std::lround(static_cast<double>(value) * numerator / denominator));
}

}  // namespace

void TFont::Assign(TPersistent* source) {
  auto* font = dynamic_cast<TFont*>(source);
  if (font == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  if (font != this) AssignStyled(*font, font->style_);
}

void TFont::AssignStyled(const TFont& source, TFontStyles style) {
  if (source.name_ == name_ && source.height_ == height_ && style == style_ && source.color_ == color_) return;
  name_ = source.name_;
  height_ = source.height_;
  style_ = style;
  color_ = source.color_;
  // Runs once all four fields are set, so a handler never sees a half-copied font. The resolution
  // is not copied.
  Changed();
}

void TFont::setName(const UnicodeString& name) {
  if (name == name_) return;
  name_ = name;
  Changed();
}

void TFont::setHeight(int32_t height) {
  if (height == height_) return;
  height_ = height;
  Changed();
}

int32_t TFont::getSize() const { return -scaleRounded(height_, 72, pixelsPerInch_); }

void TFont::setSize(int32_t points) { setHeight(-scaleRounded(points, pixelsPerInch_, 72)); }

void TFont::setStyle(TFontStyles style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

void TFont::setColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void TFont::Changed() {
  if (OnChange) OnChange(this);
}

}  // namespace zorva
