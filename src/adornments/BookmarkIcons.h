// The ten 10 x 10 bookmark icons, one per bookmark number: the digit on a coloured tab.
#pragma once

#include <cstdint>

#include "platform/graphics/Bitmap.h"

namespace zorva {

inline constexpr int32_t kBookmarkIconSize = 10;
// White pixels are the icons' transparent mask colour.
inline constexpr uint32_t kBookmarkIconMask = 0xFFFFFF;

// Made on first use, shared by every gutter.
const TBitmap& BookmarkIcon(int32_t index);
// The icon with its mask pixels in the background colour (0x00RRGGBB): drawn transparently.
TBitmap BookmarkIconOn(int32_t index, uint32_t background);

}  // namespace zorva
