// Scanning UTF-16 text for the few code units that need attention.
#pragma once

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zorva {

// Index of the first unit at or after i that is at most limit, or end. Reads only
// text[0..end).
inline size_t FindUnitAtMost(const char16_t* text, size_t i, size_t end, char16_t limit) {
#if defined(__SSE2__)
  const __m128i bound = _mm_set1_epi16(static_cast<short>(limit));
  const __m128i zero = _mm_setzero_si128();
  // Byte mask of the units of text[from..from+8) that are at most limit.
  const auto unitsAtMost = [&](size_t from) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(v, bound), zero)));
  };
  while (i + 8 <= end) {
    const unsigned mask = unitsAtMost(i);
    if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(mask)) / 2;
    i += 8;
  }
  if (i < end && end >= 8) {
    // The rest through the last eight units, ignoring those before i.
    const size_t from = end - 8;
    const unsigned mask = unitsAtMost(from) & (~0u << (2 * (i - from)));
    return mask != 0 ? from + static_cast<size_t>(__builtin_ctz(mask)) / 2 : end;
  }
#endif
  while (i < end && text[i] > limit) ++i;
  return i;
}

}  // namespace zorva
