// Any GSUB and GPOS tables, as a font file may hold them, give a coverage without failing:
// what a malformed or too costly table gives is "shape every glyph", and reading is
// deterministic and never covers glyphs past the 16-bit glyph range.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "qt/QtLookupCoverage.h"

#include "FuzzCheck.h"

using namespace zorva::qt;

namespace {

uint32_t bigEndian(const uint8_t* at, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | at[i];
  return value;
}

bool sameCoverage(const TLookupCoverage& a, const TLookupCoverage& b) {
  return a.Everything == b.Everything && a.Covered == b.Covered && a.PairFirst == b.PairFirst &&
         a.SplitKerning == b.SplitKerning;
}

}  // namespace

// Input: a flags byte (1: the font has a legacy kern table), the candidate glyph count as
// 16 bits and the GSUB table's length as 32 bits (big-endian, as in font files), the GSUB
// table, then the GPOS table to the end. Glyphs below the count are the candidates.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHeader = 7;
  if (size < kHeader) return 0;
  TLayoutTables tables;
  tables.LegacyKerning = data[0] & 1;
  const std::vector<bool> candidates(bigEndian(data + 1, 2), true);
  const size_t substitution = std::min<size_t>(bigEndian(data + 3, 4), size - kHeader);
  const auto* bytes = reinterpret_cast<const char*>(data + kHeader);
  tables.Substitution = QByteArray(bytes, static_cast<qsizetype>(substitution));
  tables.Positioning = QByteArray(bytes + substitution, static_cast<qsizetype>(size - kHeader - substitution));

  const TLookupCoverage coverage = ReadLookupCoverage(tables, candidates);
  check(coverage.Covered.size() <= 0x10000 && coverage.PairFirst.size() <= 0x10000);
  check(!coverage.Everything || (coverage.Covered.empty() && coverage.PairFirst.empty()));
  check(sameCoverage(coverage, ReadLookupCoverage(tables, candidates)));
  return 0;
}
