// The words of a paragraph for a delimiter set: one bit per code unit, set at delimiters,
// built without a branch per unit and read 64 units at a time, so that walking from word to
// word costs a step per word rather than per unit.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "platform/core/Set.h"

namespace zorva {

class TWordBreaks {
 public:
  // The delimiters as a byte per 8-bit character (a unit above 254 is looked up as 255), and
  // as the two nibble tables of a vector lookup: bit h of Low[l] (High[l]) set when the
  // character 16 h + l (16 (h + 8) + l) is a delimiter.
  struct TTable {
    std::array<uint8_t, 256> Bytes{};
    std::array<uint8_t, 16> Low{};
    std::array<uint8_t, 16> High{};
  };
  static TTable TableOf(const TSysCharSet& delimiters);

  // Sets the bits of text's length units.
  void Build(const char16_t* text, int32_t length, const TTable& table);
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
