/*
 * Holds line and fill settings and calls OnChange only when a stored value really differs. Assign
 * copies every field before its single event, and leaves sources of another type to TPersistent.
 */
#include "platform/graphics/Pen.h"

#include <algorithm>

namespace zorva {

void TPen::Assign(TPersistent* source) {
  auto* pen = dynamic_cast<TPen*>(source);
  if (pen == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  if (pen == this || (pen->color_ == color_ && pen->width_ == width_ && pen->style_ == style_)) return;
  color_ = pen->color_;
  width_ = pen->width_;
  style_ = pen->style_;
  Changed();
}

void TPen::setColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void TPen::setWidth(int32_t width) {
  // Clamping before the comparison means that setWidth(0) on a pen of width 1 changes nothing and
  // fires no event.
  width = std::max(width, 1);
  if (width == width_) return;
  width_ = width;
  Changed();
}

void TPen::setStyle(TPenStyle style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

void TPen::Changed() {
  if (OnChange) OnChange(this);
}

void TBrush::Assign(TPersistent* source) {
  auto* brush = dynamic_cast<TBrush*>(source);
  if (brush == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  if (brush == this || (brush->color_ == color_ && brush->style_ == style_)) return;
  color_ = brush->color_;
  style_ = brush->style_;
  Changed();
}

void TBrush::setColor(TColor color) {
  // The style is tested too, because setting the colour a clear brush already has must still make
  // it solid and fire OnChange.
  if (color == color_ && style_ == bsSolid) return;
  color_ = color;
  style_ = bsSolid;
  Changed();
}

void TBrush::setStyle(TBrushStyle style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

void TBrush::Changed() {
  if (OnChange) OnChange(this);
}

}  // namespace zorva
