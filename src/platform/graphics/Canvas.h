// TCanvas: the device the components measure (and later draw) text on. Backends implement
// the protected Do… operations; the public operations check their arguments first.
#pragma once

#include <cstdint>

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/graphics/Font.h"

namespace zorva {

// Metrics of the selected font, in pixels.
struct TTextMetric {
  int32_t Height = 0;
  int32_t Ascent = 0;
  int32_t Descent = 0;
  int32_t InternalLeading = 0;
  int32_t MaxCharWidth = 0;
};

class TCanvas : public TPersistent {
 public:
  // The longest run measured in one piece.
  static constexpr int32_t kMaxExtentChars = 4096;

  TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  const char* ClassName() const override { return "TCanvas"; }

  // The selected font. Changing it (or assigning one) selects the new font for what follows.
  TFont& getFont() { return font_; }
  const TFont& getFont() const { return font_; }
  void setFont(TFont& font) { font_.Assign(&font); }

  // Advance width (cx) and height (cy) of count code units drawn in one piece, kerning
  // included. False, with a zero size, when count is outside 0..kMaxExtentChars or the
  // device fails; an empty run measures 0 wide and succeeds.
  bool TextExtent(const char16_t* text, int32_t count, TSize& size);
  // The advance widths of the code units first..last into widths[0..last-first]. False when
  // first > last or the device fails.
  bool GetCharWidths(char16_t first, char16_t last, int32_t* widths);
  TTextMetric GetTextMetrics();

 protected:
  virtual bool DoTextExtent(const char16_t* text, int32_t count, TSize& size) = 0;
  virtual bool DoCharWidths(char16_t first, char16_t last, int32_t* widths) = 0;
  virtual TTextMetric DoTextMetrics() = 0;
  // Called after the font changed.
  virtual void FontChanged() {}

 private:
  TFont font_;
};

}  // namespace zorva
