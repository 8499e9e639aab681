// Pixel positions are sums of line height x line number: computed in 64 bits, stored in 32.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zorva {

inline int32_t clampToInt32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// v mod m in 0..m-1 also for negative v (m > 0): where a tiled or dashed pattern starts.
inline int32_t positiveMod(int64_t v, int32_t m) { return static_cast<int32_t>(((v % m) + m) % m); }

}  // namespace zorva
