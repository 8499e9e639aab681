// Skipping text fast to the places where one of a few code units stands: the first units of
// the keys a parser looks for.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zorva {

// A set of code units. Up to kExact distinct units are held as they are and searched with
// vector compares; past that, or for a unit from 256 on, the set answers "maybe" for more
// units than it holds, which callers confirm by comparing the whole key.
class TUnitSet {
 public:
  static constexpr size_t kExact = 8;

  void include(char16_t c) {
    fEmpty = false;
    if (c >= kNarrow) fAnyWide = true;
    else fNarrow.set(c);
    if (!exact()) return;
    for (size_t i = 0; i < fCount; ++i)
      if (fUnits[i] == c) return;
    if (fCount < kExact) {
      fUnits[fCount] = c;
#if defined(__SSE2__)
      fNeedles[fCount] = _mm_set1_epi16(static_cast<short>(c));
#endif
    }
    ++fCount;  // past kExact: no longer exact
  }
  bool empty() const { return fEmpty; }
  // Whether c may be in the set.
  bool mayContain(char16_t c) const { return c >= kNarrow ? fAnyWide : fNarrow.test(c); }

 private:
  friend size_t FindUnitOfEither(const char16_t*, const TUnitSet&, const char16_t*, const TUnitSet&, size_t, size_t);
  static constexpr char16_t kNarrow = 256;
  bool exact() const { return fCount <= kExact; }

  std::array<char16_t, kExact> fUnits{};
#if defined(__SSE2__)
  __m128i fNeedles[kExact]{};  // each unit in every lane
#endif
  size_t fCount = 0;
  std::bitset<kNarrow> fNarrow;
  bool fAnyWide = false;
  bool fEmpty = true;
};

// The first index in [i, end) where a[index] may be in setA or b[index] in setB; end for
// none. Reads only a[0..end) and b[0..end) (b only when setB is not empty).
inline size_t FindUnitOfEither(const char16_t* a, const TUnitSet& setA, const char16_t* b, const TUnitSet& setB,
                               size_t i, size_t end) {
  const bool useA = !setA.empty();
  const bool useB = !setB.empty();
#if defined(__SSE2__)
  if (setA.exact() && setB.exact()) {
    const size_t countA = useA ? setA.fCount : 0;
    const size_t countB = useB ? setB.fCount : 0;
    // Byte mask of the units of [from, from + 8) that are in the sets.
    const auto found = [&](size_t from) {
      __m128i hits = _mm_setzero_si128();
      if (countA > 0) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + from));
        for (size_t k = 0; k < countA; ++k) hits = _mm_or_si128(hits, _mm_cmpeq_epi16(v, setA.fNeedles[k]));
      }
      if (countB > 0) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + from));
        for (size_t k = 0; k < countB; ++k) hits = _mm_or_si128(hits, _mm_cmpeq_epi16(v, setB.fNeedles[k]));
      }
      return static_cast<unsigned>(_mm_movemask_epi8(hits));
    };
    while (i + 8 <= end) {
      const unsigned mask = found(i);
      if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(mask)) / 2;
      i += 8;
    }
    if (i < end && end >= 8) {
      // The rest through the last eight units, ignoring those before i.
      const size_t from = end - 8;
      const unsigned mask = found(from) & (~0u << (2 * (i - from)));
      return mask != 0 ? from + static_cast<size_t>(__builtin_ctz(mask)) / 2 : end;
    }
  }
#endif
  for (; i < end; ++i)
    if ((useA && setA.mayContain(a[i])) || (useB && setB.mayContain(b[i]))) return i;
  return end;
}

}  // namespace zorva
