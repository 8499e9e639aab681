// The words of a paragraph for a delimiter set: one bit per code unit, set at delimiters,
// built without a branch per unit and read 64 units at a time, so that walking from word to
// word costs a step per word rather than per unit.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "platform/core/Set.h"

namespace zorva {

class TWordBreaks {
 public:
  // The delimiters given as a byte per 8-bit character (a unit above 254 is looked up as 255).
  using TTable = std::array<uint8_t, 256>;
  static TTable TableOf(const TSysCharSet& delimiters) {
    TTable table{};
    for (unsigned c = 0; c < 256; ++c) table[c] = delimiters.contains(static_cast<unsigned char>(c)) ? 1 : 0;
    return table;
  }

  void Build(const char16_t* text, int32_t length, const TTable& table) {
    fLength = length;
    const size_t words = static_cast<size_t>(length) / 64 + 1;
    if (fBits.size() < words) fBits.resize(words);
    for (size_t w = 0; w < words; ++w) {
      const char16_t* units = text + w * 64;
      const int32_t n = std::min<int32_t>(64, length - static_cast<int32_t>(w * 64));
      uint64_t bits = 0;
      for (int32_t i = 0; i < n; ++i) bits |= uint64_t{table[units[i] >= 255 ? 255 : units[i]]} << i;
      fBits[w] = bits;
    }
  }
  bool isDelimiter(int32_t p) const { return (fBits[static_cast<size_t>(p) >> 6] >> (p & 63) & 1) != 0; }
  // The first delimiter at or after p, or the length.
  int32_t wordEnd(int32_t p) const { return find<false>(p); }
  // The first unit at or after p that is not a delimiter, or the length.
  int32_t nextWord(int32_t p) const { return find<true>(p); }

 private:
  template <bool inverted>
  int32_t find(int32_t p) const {
    if (p >= fLength) return fLength;
    size_t w = static_cast<size_t>(p) >> 6;
    uint64_t bits = (inverted ? ~fBits[w] : fBits[w]) & (~uint64_t{0} << (p & 63));
    while (bits == 0) {
      if (++w > static_cast<size_t>(fLength) / 64) return fLength;
      bits = inverted ? ~fBits[w] : fBits[w];
    }
    const auto found = static_cast<int32_t>(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
    return found < fLength ? found : fLength;
  }

  int32_t fLength = 0;
  std::vector<uint64_t> fBits;  // through the length: 0 past it
};

}  // namespace zorva
