/*
 * Upper-cases UTF-16 text in place by the ASCII, the Unicode or the application's rule.
 * UpperCaseProcFor turns a rule into a procedure, and UpperCaseInPlace runs it over a string,
 * swapping the ASCII procedure for a loop that passes over NUL characters without stopping. The
 * application's rule falls back to ASCII while UserUpperCaseProc is empty, so an answer drawn from
 * that variable holds only until it is next assigned.
 */
#include "highlighting/UpperCase.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zorva {

TzmUpperCaseProc UserUpperCaseProc;

namespace {
char16_t asciiUpper(char16_t c) { return static_cast<char16_t>(c - (c >= u'a' && c <= u'z' ? u'a' - u'A' : 0)); }

// NUL characters included.
void asciiUpperInPlace(UnicodeString& text) {
  char16_t* t = text.data();
  const size_t n = text.size();
#if defined(__SSE2__)
  if (n >= 8) {
    const __m128i a = _mm_set1_epi16(static_cast<short>(u'a'));
    const __m128i lettersAfterA = _mm_set1_epi16(u'z' - u'a');
    const __m128i caseBit = _mm_set1_epi16(u'a' - u'A');
    // Eight units at a time; c - 'a' is at most 'z' - 'a' (unsigned) for letters alone.
    const auto upperEight = [&](char16_t* at) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      const __m128i fromA = _mm_sub_epi16(v, a);
      // The saturating subtraction leaves 0 only for differences up to 25: 'z' gives 25 and then
      // 0, '{' gives 26 and then 1, and 'A' wraps to 65504 and stays far above 0.
      const __m128i letters = _mm_cmpeq_epi16(_mm_subs_epu16(fromA, lettersAfterA), _mm_setzero_si128());
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_sub_epi16(v, _mm_and_si128(letters, caseBit)));
    };
    // For n = 11 the loop covers units 0 to 7 and the extra step units 3 to 10, which is why n
    // must be at least 8.
    for (size_t i = 0; i + 8 <= n; i += 8) upperEight(t + i);
    // The last eight again: upper-casing twice changes nothing more.
    if (n % 8 != 0) upperEight(t + n - 8);
    return;
  }
#endif
  for (size_t i = 0; i < n; ++i) t[i] = asciiUpper(t[i]);
}
}  // namespace

void zmAsciiUpper(char16_t* t) {
  if (t == nullptr) return;
  for (; *t != 0; ++t) *t = asciiUpper(*t);
}

void MapCodePointsInPlace(char16_t* t, char32_t (*map)(char32_t)) {
  if (t == nullptr) return;
  const auto length = static_cast<int32_t>(std::char_traits<char16_t>::length(t));
  for (int32_t i = 0; i < length;) {
    const int32_t start = i;
    UChar32 c = 0;
    U16_NEXT(t, i, length, c);
    const auto mapped = static_cast<UChar32>(map(static_cast<char32_t>(c)));
    // Equal lengths let U16_APPEND overwrite exactly the units just read, so i still points at the
    // next code point and the error flag needs no check.
    if (mapped == c || mapped < 0 || mapped > 0x10FFFF || U16_LENGTH(mapped) != i - start) continue;
    int32_t at = start;
    [[maybe_unused]] UBool error = false;
    U16_APPEND(t, at, length, mapped, error);
  }
}

void zmCharUpper(char16_t* t) {
  MapCodePointsInPlace(t, [](char32_t c) { return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))); });
}

bool UpperCasingKeeps(UnicodeView key) {
  if (UserUpperCaseProc) return false;
  for (const char16_t c : key) {
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    // Capitals are refused too: upper-casing turns an 'a' of the text into 'A', a match for the
    // key "A" that was not there before.
    if (c >= 128 || letter) return false;
  }
  return true;
}

bool UsesAsciiRule(TzmUpperCase type) { return type == zmuAscii || (type == zmuUserDefined && !UserUpperCaseProc); }

TzmUpperCaseProc UpperCaseProcFor(TzmUpperCase type) {
  if (UsesAsciiRule(type)) return zmAsciiUpper;
  return type == zmuAnsi ? TzmUpperCaseProc(zmCharUpper) : UserUpperCaseProc;
}

UnicodeString UpperCased(UnicodeView text, const TzmUpperCaseProc& proc) {
  UnicodeString copy(text);
  UpperCaseInPlace(copy, proc);
  return copy;
}


void UpperCaseInPlace(UnicodeString& text, TzmUpperCase type) {
  if (type == zmuAscii || (type == zmuUserDefined && !UserUpperCaseProc)) asciiUpperInPlace(text);
  else UpperCaseInPlace(text, UpperCaseProcFor(type));
}

void UpperCaseInPlace(UnicodeString& text, const TzmUpperCaseProc& proc) {
  if (const auto* target = proc.target<void (*)(char16_t*)>(); target != nullptr && *target == zmAsciiUpper) {
    asciiUpperInPlace(text);
    return;
  }
  // The string's own terminator ends the last piece.
  for (size_t start = 0; start < text.size();) {
    // For "ab\0cd" proc is called at 0 and at 3; empty pieces, as between two neighbouring NULs,
    // are skipped.
    const size_t nul = text.find(u'\0', start);
    const size_t end = nul == UnicodeString::npos ? text.size() : nul;
    if (end > start) proc(text.data() + start);
    start = end + 1;
  }
}

}  // namespace zorva
