/*
 * Turns any TColor into plain 0x00BBGGRR, looking system colours up by index in the installed
 * theme, or in a built-in table when none is installed.
 */
#include "platform/graphics/Colors.h"

#include <array>

namespace zorva {

namespace {

TColor defaultThemeColor(uint32_t index) {
  static constexpr std::array<TColor, 31> colors{
      RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
      RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
      RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255),
      RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
      RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
      RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234), RGB(215, 228, 242), RGB(0, 120, 215),
      RGB(240, 240, 240)};
  return index < colors.size() ? colors[index] : clBlack;
}

TColorTheme& theme() {
  static TColorTheme installed;
  return installed;
}

}  // namespace

void SetColorTheme(TColorTheme colorTheme) { theme() = std::move(colorTheme); }

TColor ColorToRGB(TColor color) {
  // This test has to come first: -1 has 0xFF as its top byte and would otherwise pass for a system
  // colour.
  if (isNoColor(color)) return clBlack;
  if (!isSystemColor(color)) return static_cast<TColor>(static_cast<uint32_t>(color) & 0x00FFFFFFu);
  const uint32_t index = static_cast<uint32_t>(color) & 0xFFu;
  // With no theme, clHighlight (0xFF00000D) gives index 13, so RGB(0, 120, 215), which is
  // 0x00D77800. Indexes past the table give black.
  const TColor rgb = theme() ? theme()(index) : defaultThemeColor(index);
  return static_cast<TColor>(static_cast<uint32_t>(rgb) & 0x00FFFFFFu);
}

}  // namespace zorva
