// TFont: the description of a font that a canvas measures and draws with.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Object.h"
#include "platform/core/Set.h"
#include "platform/core/Types.h"
#include "platform/graphics/Colors.h"

namespace zorva {

enum TFontStyle : uint8_t { fsBold = 0, fsItalic = 1, fsUnderline = 2, fsStrikeOut = 3 };
using TFontStyles = TSet<TFontStyle, uint8_t>;

class TFont : public TPersistent {
 public:
  static constexpr int32_t kPixelsPerInch = 96;

  const char* ClassName() const override { return "TFont"; }
  // Copies name, height, style and colour from another TFont, with one OnChange.
  void Assign(TPersistent* source) override;
  // Takes name, height and colour of source and the given style, with at most one OnChange.
  void AssignStyled(const TFont& source, TFontStyles style);

  const UnicodeString& getName() const { return name_; }
  void setName(const UnicodeString& name);
  // Negative: character height in pixels; positive: cell height (characters plus internal leading).
  int32_t getHeight() const { return height_; }
  void setHeight(int32_t height);
  // Points at the device's pixels per inch: Size = -Height * 72 / PixelsPerInch, rounded.
  int32_t getSize() const;
  void setSize(int32_t points);
  // The resolution Size converts at; changing it keeps Height. Below 1 counts as 1.
  int32_t getPixelsPerInch() const { return pixelsPerInch_; }
  void setPixelsPerInch(int32_t value) { pixelsPerInch_ = value < 1 ? 1 : value; }
  TFontStyles getStyle() const { return style_; }
  void setStyle(TFontStyles style);
  TColor getColor() const { return color_; }
  void setColor(TColor color);

  // Fires after every change of a property.
  std::function<void(TObject* sender)> OnChange;

 private:
  void Changed();

  UnicodeString name_ = u"Arial";
  int32_t height_ = -13;
  TFontStyles style_;
  TColor color_ = clWindowText;
  int32_t pixelsPerInch_ = kPixelsPerInch;
};

}  // namespace zorva
