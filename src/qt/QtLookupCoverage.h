// Which glyphs of a font its shaper may substitute or move on its own: the glyphs a lookup of
// a feature applied by default to left-to-right text of simple scripts can start at (read from
// the font's GSUB and GPOS tables). A run of other glyphs shapes to its glyphs' advances,
// adjusted only by pair kerning. The tables come from font files, outside input: reading
// never fails, and a malformed, unknown or too costly table covers every glyph, so that all
// text in the font is shaped (the safe answer, only slower).
#pragma once

#include <QByteArray>
#include <QRawFont>
#include <array>
#include <vector>

namespace zorva::qt {

struct TLookupCoverage {
  // Indexed by glyph; glyphs past the end are not covered.
  std::vector<bool> Covered;
  // The glyphs that start a pair of a pair-kerning lookup, likewise.
  std::vector<bool> PairFirst;
  // By script (common characters, Latin, Greek, Cyrillic): the shaper kerns runs of it by
  // the legacy kerning table, which spreads each pair's value over both glyphs.
  std::array<bool, 4> SplitKerning{};
  // The font shapes through tables this reader does not know (AAT): every glyph may change.
  bool Everything = false;

  bool covers(quint32 glyph) const { return Everything || (glyph < Covered.size() && Covered[glyph]); }
  bool startsPair(quint32 glyph) const { return glyph < PairFirst.size() && PairFirst[glyph]; }
};

// The tables of a font the coverage is read from, as its file holds them (empty if absent).
struct TLayoutTables {
  QByteArray Substitution;      // GSUB
  QByteArray Positioning;       // GPOS
  bool LegacyKerning = false;   // a kern table
  bool AppleLayout = false;     // a morx or kerx table
};

TLayoutTables LayoutTablesOf(const QRawFont& font);

// candidates are the glyphs simple text may hold, indexed by glyph. A contextual rule matches
// only where every element of its pattern does: the candidates of its rarest element are
// covered, so that no run without them can start it.
TLookupCoverage ReadLookupCoverage(const TLayoutTables& tables, const std::vector<bool>& candidates);
TLookupCoverage ReadLookupCoverage(const QRawFont& font, const std::vector<bool>& candidates);

}  // namespace zorva::qt
