#include "platform/graphics/Canvas.h"

namespace zorva {

TCanvas::TCanvas() {
  font_.OnChange = [this](TObject*) { FontChanged(); };
}

bool TCanvas::TextExtent(const char16_t* text, int32_t count, TSize& size) {
  size = {};
  if (count < 0 || count > kMaxExtentChars) return false;
  if (count == 0) return true;
  if (DoTextExtent(text, count, size)) return true;
  size = {};
  return false;
}

bool TCanvas::GetCharWidths(char16_t first, char16_t last, int32_t* widths) {
  if (first > last) return false;
  return DoCharWidths(first, last, widths);
}

TTextMetric TCanvas::GetTextMetrics() { return DoTextMetrics(); }

}  // namespace zorva
