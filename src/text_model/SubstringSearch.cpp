#include "text_model/SubstringSearch.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zorva {

namespace {

bool isAsciiUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
char16_t asciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool matchesAt(const char16_t* at, UnicodeView needle, bool asciiFold) {
  if (!asciiFold) {
    for (size_t k = 0; k < needle.size(); ++k)
      if (at[k] != needle[k]) return false;
    return true;
  }
  for (size_t k = 0; k < needle.size(); ++k)
    if (asciiUpper(at[k]) != needle[k]) return false;
  return true;
}

#if defined(__SSE2__)
// Units of a block equal to c, or with asciiFold to c's lower case too: a letter and its
// other case differ in bit 5 only, so both compare equal once that bit is set.
struct TUnitProbe {
  __m128i Value;
  __m128i Fold;
  TUnitProbe(char16_t c, bool asciiFold) {
    const bool letter = asciiFold && isAsciiUpper(c);
    Fold = _mm_set1_epi16(letter ? 0x20 : 0);
    Value = _mm_set1_epi16(static_cast<short>(letter ? c | 0x20 : c));
  }
  __m128i equal(const char16_t* at) const {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return _mm_cmpeq_epi16(_mm_or_si128(v, Fold), Value);
  }
};
#endif

}  // namespace

size_t FindSubstring(UnicodeView text, UnicodeView needle, size_t from, bool asciiFold) {
  const size_t m = needle.size();
  const size_t n = text.size();
  if (m == 0 || m > n || from > n - m) return UnicodeView::npos;
  const size_t lastStart = n - m;  // the last index a match may begin at
  const char16_t* data = text.data();
  size_t i = from;
#if defined(__SSE2__)
  if (lastStart + 1 >= 8) {
    const TUnitProbe first(needle[0], asciiFold), last(needle[m - 1], asciiFold);
    // Candidates among the eight starts at..at+8: the first and the last unit match.
    const auto candidates = [&](size_t at) {
      return static_cast<unsigned>(
          _mm_movemask_epi8(_mm_and_si128(first.equal(data + at), last.equal(data + at + m - 1))));
    };
    const auto confirm = [&](size_t at, unsigned mask) -> size_t {
      while (mask != 0) {
        const auto bit = static_cast<unsigned>(__builtin_ctz(mask));  // the low byte of a unit
        const size_t j = at + bit / 2;
        if (matchesAt(data + j, needle, asciiFold)) return j;
        mask &= ~(3u << bit);
      }
      return UnicodeView::npos;
    };
    for (; i + 8 <= lastStart + 1; i += 8) {
      const size_t found = confirm(i, candidates(i));
      if (found != UnicodeView::npos) return found;
    }
    if (i <= lastStart) {
      // The rest through the last eight starts, ignoring those before i.
      const size_t at = lastStart + 1 - 8;
      return confirm(at, candidates(at) & (~0u << (2 * (i - at))));
    }
    return UnicodeView::npos;
  }
#endif
  for (; i <= lastStart; ++i)
    if (matchesAt(data + i, needle, asciiFold)) return i;
  return UnicodeView::npos;
}

}  // namespace zorva
