// The layout-table reader answers every table with a coverage: a table cut short covers
// every glyph (its text is shaped), and one that names the same lookup and subtable many
// times reads as if it named them once.
#include <gtest/gtest.h>

#include <QByteArray>
#include <initializer_list>
#include <vector>

#include "qt/QtLookupCoverage.h"

namespace zorva::qt {
namespace {

void put16(QByteArray& out, std::initializer_list<uint16_t> values) {
  for (const uint16_t v : values) {
    out.append(static_cast<char>(v >> 8));
    out.append(static_cast<char>(v & 0xFF));
  }
}

// A GSUB table whose default script applies "liga"; the feature names lookup 0 references
// times, and lookup 0 has subtables single substitutions all at one offset, whose coverage
// holds ranges copies of the glyph range first to last.
QByteArray substitutionTable(uint16_t references, uint16_t subtables, uint16_t ranges, uint16_t first, uint16_t last) {
  QByteArray scripts;
  put16(scripts, {1});
  scripts.append("DFLT");
  put16(scripts, {8, 4, 0, 0, 0xFFFF, 1, 0});  // the script, then its default language system
  QByteArray features;
  put16(features, {1});
  features.append("liga");
  put16(features, {8, 0, references});
  for (int i = 0; i < references; ++i) put16(features, {0});
  QByteArray lookups;
  put16(lookups, {1, 4, 1, 0, subtables});
  for (int i = 0; i < subtables; ++i) put16(lookups, {static_cast<uint16_t>(6 + 2 * subtables)});
  put16(lookups, {1, 6, 0, 2, ranges});
  for (int i = 0; i < ranges; ++i) put16(lookups, {first, last, 0});
  QByteArray table;
  const auto featuresAt = static_cast<uint16_t>(10 + scripts.size());
  put16(table, {1, 0, 10, featuresAt, static_cast<uint16_t>(featuresAt + features.size())});
  return table + scripts + features + lookups;
}

TLookupCoverage coverageOf(const QByteArray& substitution) {
  TLayoutTables tables;
  tables.Substitution = substitution;
  return ReadLookupCoverage(tables, std::vector<bool>(100, true));
}

TEST(QtLookupCoverage, CoversTheGlyphsOfTheDefaultLookups) {
  const TLookupCoverage coverage = coverageOf(substitutionTable(1, 1, 1, 5, 7));
  EXPECT_FALSE(coverage.Everything);
  for (quint32 glyph : {5u, 6u, 7u}) EXPECT_TRUE(coverage.covers(glyph)) << glyph;
  for (quint32 glyph : {4u, 8u, 70000u}) EXPECT_FALSE(coverage.covers(glyph)) << glyph;
}

TEST(QtLookupCoverage, SharedLookupsAndSubtablesReadOnce) {
  // Read each time they are named, lookup and subtable took the reader hours.
  const TLookupCoverage coverage = coverageOf(substitutionTable(2000, 2000, 300, 0, 0xFFFF));
  EXPECT_FALSE(coverage.Everything);
  EXPECT_TRUE(coverage.covers(0));
  EXPECT_TRUE(coverage.covers(0xFFFF));
}

TEST(QtLookupCoverage, TablesCutShortCoverEveryGlyph) {
  const QByteArray whole = substitutionTable(1, 1, 1, 5, 7);
  // The last field, the range's first coverage index, is not read.
  for (qsizetype size = 1; size < whole.size() - 2; ++size) {
    const TLookupCoverage coverage = coverageOf(whole.left(size));
    EXPECT_TRUE(coverage.Everything) << size;
    EXPECT_TRUE(coverage.Covered.empty() && coverage.PairFirst.empty()) << size;
  }
  EXPECT_FALSE(coverageOf(QByteArray()).Everything);  // no table: nothing to shape
}

}  // namespace
}  // namespace zorva::qt
