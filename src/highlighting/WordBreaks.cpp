#include "highlighting/WordBreaks.h"

#include <algorithm>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZORVA_WORD_BREAKS_AVX2 1
#endif

namespace zorva {

namespace {

// The delimiter bits of units [from, from + n) of text, n at most 64.
uint64_t unitBits(const char16_t* text, size_t from, size_t n, const TWordBreaks::TTable& table) {
  uint64_t bits = 0;
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = text[from + i];
    bits |= uint64_t{table.Bytes[c >= 255 ? 255 : c]} << i;
  }
  return bits;
}

#ifdef ZORVA_WORD_BREAKS_AVX2
// The delimiter bits of the 16 units of first, then the 16 of second: each unit saturated to a
// byte, looked up by its nibbles.
__attribute__((target("avx2"))) uint32_t vectorBits(__m256i first, __m256i second, __m256i low, __m256i high) {
  const __m256i max = _mm256_set1_epi16(255);
  const __m256i a = _mm256_min_epu16(first, max);
  const __m256i b = _mm256_min_epu16(second, max);
  const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8);
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i lo = _mm256_and_si256(bytes, nibble);
  const __m256i hi = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), nibble);
  const __m256i hiBit = _mm256_shuffle_epi8(
      _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4,
                       8, 16, 32, 64, -128),
      hi);
  const __m256i upperHalf = _mm256_cmpgt_epi8(hi, _mm256_set1_epi8(7));
  const __m256i row = _mm256_blendv_epi8(_mm256_shuffle_epi8(low, lo), _mm256_shuffle_epi8(high, lo), upperHalf);
  const __m256i outside = _mm256_cmpeq_epi8(_mm256_and_si256(row, hiBit), _mm256_setzero_si256());
  return ~static_cast<uint32_t>(_mm256_movemask_epi8(outside));
}

__attribute__((target("avx2"))) __m256i units16(const char16_t* text) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text));
}
// The delimiter bits of the 32 units at text.
__attribute__((target("avx2"))) uint32_t bits32(const char16_t* text, __m256i low, __m256i high) {
  return vectorBits(units16(text), units16(text + 16), low, high);
}
// The delimiter bits of the 16 units at text.
__attribute__((target("avx2"))) uint32_t bits16(const char16_t* text, __m256i low, __m256i high) {
  const __m256i units = units16(text);
  return vectorBits(units, units, low, high) & 0xFFFF;
}

__attribute__((target("avx2"))) void buildVector(const char16_t* text, size_t length, const TWordBreaks::TTable& table,
                                                 uint64_t* words) {
  const __m256i low = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table.Low.data())));
  const __m256i high =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table.High.data())));
  size_t w = 0;
  for (; (w + 1) * 64 <= length; ++w)
    words[w] = bits32(text + w * 64, low, high) | uint64_t{bits32(text + w * 64 + 32, low, high)} << 32;
  // The last units, fewer than 64, from loads ending at the text's end (over units already
  // read): a paragraph of 16 units or more has no unit read one by one.
  const size_t rest = length - w * 64;
  if (length >= 32) {
    const uint64_t last = bits32(text + length - 32, low, high);  // bit i: unit length - 32 + i
    words[w] = rest >= 32 ? bits32(text + w * 64, low, high) | (last >> (64 - rest)) << 32 : last >> (32 - rest);
  } else if (length >= 16) {
    const uint64_t last = bits16(text + length - 16, low, high);  // bit i: unit length - 16 + i
    words[0] = bits16(text, low, high) | (last >> (32 - length)) << 16;
  } else {
    words[0] = unitBits(text, 0, length, table);
  }
}
#endif

}  // namespace

TWordBreaks::TTable TWordBreaks::TableOf(const TSysCharSet& delimiters) {
  TTable table;
  for (unsigned c = 0; c < 256; ++c) {
    if (!delimiters.contains(static_cast<unsigned char>(c))) continue;
    table.Bytes[c] = 1;
    (c < 128 ? table.Low : table.High)[c & 15] |= static_cast<uint8_t>(1u << ((c >> 4) & 7));
  }
  return table;
}

void TWordBreaks::Build(const char16_t* text, int32_t length, const TTable& table) {
  fLength = length;
  const size_t words = static_cast<size_t>(length) / 64 + 1;
  if (fBits.size() < words) fBits.resize(words);
#ifdef ZORVA_WORD_BREAKS_AVX2
  static const bool vector = __builtin_cpu_supports("avx2");
  if (vector) {
    buildVector(text, static_cast<size_t>(length), table, fBits.data());
    return;
  }
#endif
  for (size_t w = 0; w < words; ++w)
    fBits[w] = unitBits(text, w * 64, std::min<size_t>(64, static_cast<size_t>(length) - w * 64), table);
}

}  // namespace zorva
