// Simple text measured and laid out without shaping: runs of characters the font has, of one
// script whose letters do not join (Latin, Greek, Cyrillic, with the common digits and
// punctuation), no marks or format characters, and no glyph a default lookup of the font may
// substitute or move. Such a run shapes to its characters' advances plus the font's pair
// kerning, which are measured once per character and pair (in 1/64 pixel, as Qt sums them)
// and kept. Anything else is left to the shaper.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "qt/QtLookupCoverage.h"
#include "qt/QtTextRuns.h"

namespace zorva::qt {

class TQtSimpleText {
 public:
  TQtSimpleText(const QFont& font, const QFontMetricsF& metrics);
  TQtSimpleText(const TQtSimpleText&) = delete;
  TQtSimpleText& operator=(const TQtSimpleText&) = delete;

  // The whole-pixel advance of text, as shaping gives it; none when text is not simple.
  std::optional<int32_t> Extent(std::u16string_view text);
  // Lays out text as LayOutRun does; false, leaving run as it was, when text is not simple.
  bool LayOut(std::u16string_view text, TQtLaidRun& run);

  enum TScript : uint8_t { scUnknown, scShaped, scCommon, scLatin, scGreek, scCyrillic };

 private:
  struct TChar {
    int32_t Advance = 0;  // 1/64 pixel
    quint32 Glyph = 0;
    TScript Script = scUnknown;
    bool KernsFirst = false;  // may start a kerning pair
  };
  static constexpr size_t kPageBits = 8;
  static constexpr size_t kPages = size_t{1} << (16 - kPageBits);
  static constexpr size_t kPageMask = (size_t{1} << kPageBits) - 1;

  const TChar& info(char16_t c) {
    if (const TChar* page = pages_[c >> kPageBits].get()) {
      const TChar& entry = page[c & kPageMask];
      if (entry.Script != scUnknown) return entry;
    }
    return measured(c);
  }
  const TChar& measured(char16_t c);
  TChar measure(char16_t c);
  // Common characters take the script of the run's letters; letters of two scripts shape as
  // two items.
  static bool joinScript(TScript& script, TScript own) {
    if (own == scCommon || own == script) return true;
    if (own == scShaped || script != scCommon) return false;
    script = own;
    return true;
  }
  // Legacy kerning spreads a pair's value over both glyphs, which whole-pixel advances round
  // apart: such runs are shaped.
  bool kernsApart(TScript script, size_t length) const {
    return length > 1 && coverage_.SplitKerning[script - scCommon];
  }
  // The script of a simple run, scShaped when text is not one.
  TScript scriptOf(std::u16string_view text);
  // The pair kerning of a then b in a run of script, 1/64 pixel.
  int32_t kerning(TScript script, char16_t a, char16_t b);
  int32_t measureKerning(TScript script, char16_t a, char16_t b);
  int32_t advance64(const QString& text) const;

  QFont font_;
  const QFontMetricsF& metrics_;
  QRawFont raw_;
  TLookupCoverage coverage_;
  std::array<std::unique_ptr<TChar[]>, kPages> pages_;
  // Pair kerning by script: of ASCII pairs in tables (kUnmeasured until measured), of others
  // in a map.
  static constexpr int16_t kUnmeasured = INT16_MIN;
  std::array<std::unique_ptr<int16_t[]>, 4> asciiPairs_;
  std::unordered_map<uint64_t, int32_t> pairs_;
};

}  // namespace zorva::qt
