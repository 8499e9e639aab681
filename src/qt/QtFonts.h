// Fonts on Qt: the QFont a TFont describes, and one face per font state that measures and
// lays out runs, with bounded caches so that measuring a word again costs a lookup.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "qt/QtSimpleText.h"
#include "qt/QtTextRuns.h"
#include "qt/TextLru.h"

namespace zorva::qt {

// The face is found through fontconfig ("Arial" resolves to a metric-compatible face); a
// negative height is the pixel size of the characters, a positive one the cell height;
// full hinting keeps advances and kerning in whole pixels.
QFont ToQFont(const TFont& font);

// How faces measure and lay out text: simple text from kept advances and everything else
// by shaping, or everything by shaping (the reference the first must equal).
enum class TQtShaping : uint8_t { Simple, Always };

// One font state: its metrics, measured runs and laid-out runs.
class TQtFontFace {
 public:
  explicit TQtFontFace(const QFont& font, TQtShaping shaping = TQtShaping::Simple);
  TQtFontFace(const TQtFontFace&) = delete;
  TQtFontFace& operator=(const TQtFontFace&) = delete;

  const QFont& getFont() const { return font_; }
  // Height = Ascent + Descent, InternalLeading = Height − the character height.
  const TTextMetric& getTextMetric() const { return textMetric_; }
  // The advance of text drawn in one piece, kerning included.
  int32_t Extent(std::u16string_view text);
  int32_t CharWidth(char16_t c) const;
  // The run laid out for drawing; the reference holds until the next call.
  const TQtLaidRun& LaidRun(std::u16string_view text);

 private:
  QFont font_;
  QFontMetricsF metrics_;
  std::unique_ptr<TQtSimpleText> simple_;  // null when everything is shaped
  TTextMetric textMetric_;
  TTextLru<int32_t> extents_;
  TTextLru<TQtLaidRun> runs_;
  TQtLaidRun uncachedRun_;
};

// The faces of the font states used so far, shared by the canvases that measure and draw
// for one window. Use it from one thread.
class TQtFontCache {
 public:
  explicit TQtFontCache(TQtShaping shaping = TQtShaping::Simple) : shaping_(shaping) {}
  TQtFontFace& Face(const TFont& font);

 private:
  struct TKey {
    UnicodeString Name;
    int32_t Height;
    uint8_t Style;
    bool operator==(const TKey&) const = default;
  };
  struct TKeyHash {
    size_t operator()(const TKey& key) const;
  };

  TQtShaping shaping_;
  std::unordered_map<TKey, std::unique_ptr<TQtFontFace>, TKeyHash> faces_;
};

}  // namespace zorva::qt
