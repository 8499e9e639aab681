/*
 * Draws ten small bitmaps pixel by pixel from a table of digit shapes and keeps them for the rest
 * of the program. A caller either borrows a shared bitmap with its mask pixels or takes a copy
 * with those pixels recoloured. The index goes unchecked into both arrays, so it must be 0 to 9.
 */
#include "adornments/BookmarkIcons.h"

#include <array>

namespace zorva {

namespace {
// Digits 3 wide and 5 high, one row of three bits per entry, top row first.
constexpr std::array<std::array<uint8_t, 5>, 10> kDigits{{
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
}};
constexpr uint32_t kTab = 0x1E78D6;    // the tab (0xRRGGBB as bitmaps hold it)
constexpr uint32_t kInk = 0xFFFF9E;    // the digit
constexpr uint32_t kFrame = 0x0B3A73;  // the tab's outline

TBitmap makeIcon(int32_t index) {
  TBitmap icon;
  icon.SetSize(kBookmarkIconSize, kBookmarkIconSize);
  for (int32_t y = 0; y < kBookmarkIconSize; ++y)
    for (int32_t x = 0; x < kBookmarkIconSize; ++x) {
      // The tab spans x 1 to 8; columns 0 and 9 stay in the mask colour.
      const bool edge = x == 1 || x == 8 || y == 0 || y == 9;
      icon.setPixel(x, y, x < 1 || x > 8 ? kBookmarkIconMask : edge ? kFrame : kTab);
    }
  const auto& digit = kDigits[static_cast<size_t>(index)];
  // Bit 2 is the left column: a row value of 6 (binary 110) inks x = 4 and 5 only.
  for (int32_t row = 0; row < 5; ++row)
    for (int32_t col = 0; col < 3; ++col)
      if ((digit[static_cast<size_t>(row)] >> (2 - col)) & 1) icon.setPixel(4 + col, 2 + row, kInk);
  return icon;
}
}  // namespace

TBitmap BookmarkIconOn(int32_t index, uint32_t background) {
  TBitmap icon;
  // Recolouring must work on a copy, because the icon behind the reference is shared.
  icon.Assign(const_cast<TBitmap*>(&BookmarkIcon(index)));
  for (int32_t y = 0; y < kBookmarkIconSize; ++y)
    for (int32_t x = 0; x < kBookmarkIconSize; ++x)
      if (icon.getPixel(x, y) == kBookmarkIconMask) icon.setPixel(x, y, background);
  return icon;
}

const TBitmap& BookmarkIcon(int32_t index) {
  static const std::array<TBitmap, 10> icons = [] {
    std::array<TBitmap, 10> made;
    for (int32_t i = 0; i < 10; ++i) made[static_cast<size_t>(i)] = makeIcon(i);
    return made;
  }();
  return icons[static_cast<size_t>(index)];
}

}  // namespace zorva
