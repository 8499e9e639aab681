/*
 * Translates a TFont to a QFont and gives each font state one face that measures and lays out its
 * text. Where a face has a simple path, that path is tried before shaping, and shaping takes
 * whatever it declines. Short runs are kept in bounded caches, and widths are rounded to whole
 * pixels.
 */
#include "qt/QtFonts.h"

#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <cmath>
#include <functional>

namespace zorva::qt {

namespace {

// Runs longer than this are measured and laid out every time instead of being cached.
constexpr size_t kMaxCachedExtent = 256;
constexpr size_t kMaxCachedRun = 1024;
constexpr size_t kExtentCacheSize = 16384;
constexpr size_t kRunCacheSize = 4096;
constexpr int32_t kDefaultPixelSize = 13;

QString viewString(std::u16string_view text) {
  // Does not copy: the string is usable only while text's storage lives, so use it within the same
  // expression.
  return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// The pixel size whose cell (ascent + descent) is closest to cellHeight.
int pixelSizeForCell(QFont font, int32_t cellHeight) {
  font.setPixelSize(cellHeight);
  const QFontMetricsF metrics(font);
  const qreal cell = metrics.ascent() + metrics.descent();
  if (cell <= 0) return cellHeight;
  // Scales once in proportion: for a cell height of 20, a font of 20 pixels measuring 25 gives 400
  // / 25 = 16. The result is at least 1.
  return std::max(1, static_cast<int>(std::lround(cellHeight * cellHeight / cell)));
}

}  // namespace

QFont ToQFont(const TFont& font) {
  QFont result(QString::fromStdU16String(font.getName()));
  result.setHintingPreference(QFont::PreferFullHinting);
  const TFontStyles style = font.getStyle();
  result.setBold(style.contains(fsBold));
  result.setItalic(style.contains(fsItalic));
  result.setUnderline(style.contains(fsUnderline));
  result.setStrikeOut(style.contains(fsStrikeOut));
  const int32_t height = font.getHeight();
  if (height < 0) {
    result.setPixelSize(-height);
  } else if (height > 0) {
    // The style must be set by now, since this measures the font as it stands.
    result.setPixelSize(pixelSizeForCell(result, height));
  } else {
    result.setPixelSize(kDefaultPixelSize);
  }
  return result;
}

// simple_ is built from font_ and metrics_, so those two must stay declared before it.
TQtFontFace::TQtFontFace(const QFont& font, TQtShaping shaping)
    : font_(font),
      metrics_(font),
      simple_(shaping == TQtShaping::Simple ? std::make_unique<TQtSimpleText>(font_, metrics_) : nullptr),
      extents_(kExtentCacheSize),
      runs_(kRunCacheSize) {
  const QFontMetrics whole(font_);
  textMetric_.Ascent = whole.ascent();
  textMetric_.Descent = whole.descent();
  textMetric_.Height = textMetric_.Ascent + textMetric_.Descent;
  // Ascent 15 and descent 4 at 16 pixels give 3; a cell smaller than the pixel size gives 0.
  textMetric_.InternalLeading = std::max(0, textMetric_.Height - font_.pixelSize());
  textMetric_.MaxCharWidth = whole.maxWidth();
}

int32_t TQtFontFace::Extent(std::u16string_view text) {
  if (simple_) {
    if (const std::optional<int32_t> width = simple_->Extent(text)) return *width;
  }
  const bool cached = text.size() <= kMaxCachedExtent;
  if (cached) {
    if (const int32_t* width = extents_.Find(text)) return *width;
  }
  const auto width = static_cast<int32_t>(std::lround(metrics_.horizontalAdvance(viewString(text))));
  if (cached) extents_.Insert(text, width);
  return width;
}

int32_t TQtFontFace::CharWidth(char16_t c) const {
  return static_cast<int32_t>(std::lround(metrics_.horizontalAdvance(QChar(c))));
}

const TQtLaidRun& TQtFontFace::LaidRun(std::u16string_view text) {
  if (text.size() > kMaxCachedRun) {
    if (!simple_ || !simple_->LayOut(text, uncachedRun_)) uncachedRun_ = LayOutRun(font_, text);
    // The next long run overwrites this one, and an insertion into the bounded cache may drop an
    // older run, so callers must not keep the reference.
    return uncachedRun_;
  }
  if (const TQtLaidRun* run = runs_.Find(text)) return *run;
  TQtLaidRun run;
  if (!simple_ || !simple_->LayOut(text, run)) run = LayOutRun(font_, text);
  return runs_.Insert(text, std::move(run));
}

size_t TQtFontCache::TKeyHash::operator()(const TKey& key) const {
  const size_t name = std::hash<UnicodeString>{}(key.Name);
  // The style fills the low eight bits and the height starts above them; going through uint32_t
  // keeps a negative height from being sign-extended.
  return name ^ (static_cast<size_t>(static_cast<uint32_t>(key.Height)) << 8) ^ key.Style;
}

TQtFontFace& TQtFontCache::Face(const TFont& font) {
  // Holds each property that ToQFont reads. One added there must be added here too, or fonts that
  // differ in it would share a face.
  TKey key{font.getName(), font.getHeight(), font.getStyle().bits()};
  auto it = faces_.find(key);
  if (it == faces_.end()) it = faces_.emplace(std::move(key), std::make_unique<TQtFontFace>(ToQFont(font), shaping_)).first;
  // Faces are not removed from the map, so the reference holds as long as the cache does.
  return *it->second;
}

}  // namespace zorva::qt
