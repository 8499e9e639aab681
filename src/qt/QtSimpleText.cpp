/*
 * Adds up character advances and pair kerning in 1/64 pixel and rounds only the results to whole
 * pixels. A character is classified and measured when first met and then kept in a page table; a
 * pair's kerning is kept by script, in a table for ASCII pairs and in a map for others. Extent and
 * LayOut draw on the same caches and report text that is not simple, which the caller must then
 * have shaped. The caches are filled without a lock, so threads must not share an object.
 */
#include "qt/QtSimpleText.h"

#include <QChar>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QString>
#include <algorithm>
#include <cmath>

namespace zorva::qt {

namespace {

// Surrogate halves are refused here, so text with a character beyond U+FFFF is never simple, and
// the rest of the code can take one char16_t as one character.
bool mayBeSimple(QChar c) {
  switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
      return false;
    default:
      return c.unicode() != 0x2044;  // the fraction slash turns its neighbours into a fraction
  }
}

// The script class of a character simple text may hold; scShaped for any other.
TQtSimpleText::TScript candidateScript(QChar c) {
  if (!mayBeSimple(c)) return TQtSimpleText::scShaped;
  switch (c.script()) {
    case QChar::Script_Common: return TQtSimpleText::scCommon;
    case QChar::Script_Latin: return TQtSimpleText::scLatin;
    case QChar::Script_Greek: return TQtSimpleText::scGreek;
    case QChar::Script_Cyrillic: return TQtSimpleText::scCyrillic;
    default: return TQtSimpleText::scShaped;
  }
}

// The characters simple text may hold, found once.
const QList<QChar>& candidateChars() {
  static const QList<QChar> chars = [] {
    QList<QChar> all;
    for (uint32_t c = 0; c <= 0xFFFF; ++c) {
      const QChar q(static_cast<char16_t>(c));
      if (candidateScript(q) != TQtSimpleText::scShaped) all.push_back(q);
    }
    return all;
  }();
  return chars;
}

// The glyphs of the characters simple text may hold, indexed by glyph.
std::vector<bool> candidateGlyphs(const QRawFont& font) {
  const QList<QChar>& chars = candidateChars();
  QList<quint32> glyphs(chars.size());
  int count = static_cast<int>(chars.size());
  std::vector<bool> candidates;
  if (!font.glyphIndexesForChars(chars.constData(), count, glyphs.data(), &count)) return candidates;
  for (const quint32 g : glyphs) {
    if (g >= candidates.size()) candidates.resize(size_t{g} + 1);
    candidates[g] = true;
  }
  return candidates;
}

// Rounded half away from zero, as Qt's advances are.
int32_t pixels(int64_t advance64) {
  // The magnitude is rounded and the sign put back: 96 (1.5 pixels) gives 128 >> 6 = 2 and -96
  // gives -2, where shifting -96 + 32 itself would give -1.
  const int64_t whole = advance64 >= 0 ? (advance64 + 32) >> 6 : -((-advance64 + 32) >> 6);
  return static_cast<int32_t>(whole);
}

}  // namespace

// Only a reference to metrics is kept, so it must outlive this object. coverage_ is read from raw_
// and so has to stay declared after it.
TQtSimpleText::TQtSimpleText(const QFont& font, const QFontMetricsF& metrics)
    : font_(font),
      metrics_(metrics),
      raw_(QRawFont::fromFont(font)),
      coverage_(ReadLookupCoverage(raw_, candidateGlyphs(raw_))) {}

int32_t TQtSimpleText::advance64(const QString& text) const {
  return static_cast<int32_t>(std::llround(metrics_.horizontalAdvance(text) * 64));
}

TQtSimpleText::TChar TQtSimpleText::measure(char16_t c) {
  TChar result;
  result.Script = scShaped;
  const QChar q(c);
  const TScript script = candidateScript(q);
  if (!raw_.isValid() || script == scShaped) return result;
  const QString one(q);
  const QList<quint32> glyphs = raw_.glyphIndexesForString(one);
  // Glyph 0 means the font lacks the character. A refused character gets scShaped, not scUnknown,
  // so the refusal is cached too.
  if (glyphs.size() != 1 || glyphs.front() == 0 || coverage_.covers(glyphs.front())) return result;
  result.Glyph = glyphs.front();
  result.Advance = advance64(one);
  result.KernsFirst = coverage_.startsPair(result.Glyph);
  result.Script = script;
  return result;
}

const TQtSimpleText::TChar& TQtSimpleText::measured(char16_t c) {
  std::unique_ptr<TChar[]>& page = pages_[c >> kPageBits];
  // A page holds 256 entries, all scUnknown at first: U+0416 is entry 0x16 of page 4. Pages are
  // not moved or freed while the object lives, so a reference from info() stays good while other
  // characters are measured.
  if (!page) page = std::make_unique<TChar[]>(size_t{1} << kPageBits);
  TChar& entry = page[c & kPageMask];
  if (entry.Script == scUnknown) entry = measure(c);
  return entry;
}

TQtSimpleText::TScript TQtSimpleText::scriptOf(std::u16string_view text) {
  TScript script = scCommon;
  for (const char16_t c : text)
    if (!joinScript(script, info(c).Script)) return scShaped;
  return text.empty() || kernsApart(script, text.size()) ? scShaped : script;
}

// Measured after a letter of the run's script, so that common characters shape as in the run.
int32_t TQtSimpleText::measureKerning(TScript script, char16_t a, char16_t b) {
  const int32_t advanceB = info(b).Advance;
  QString pair;
  pair += QChar(a);
  pair += QChar(b);
  if (script == scCommon) return advance64(pair) - info(a).Advance - advanceB;
  const char16_t letter = script == scLatin ? u'n' : script == scGreek ? u'\u03BD' : u'\u043D';
  const QString before(QChar{letter});
  // The kerning between the letter and a is in both totals and cancels out, which leaves that of a
  // and b.
  return advance64(before + pair) - advance64(before + QChar(a)) - advanceB;
}

int32_t TQtSimpleText::kerning(TScript script, char16_t a, char16_t b) {
  if (a < 128 && b < 128) {
    std::unique_ptr<int16_t[]>& table = asciiPairs_[script - scCommon];
    if (!table) {
      table = std::make_unique<int16_t[]>(128 * 128);
      std::fill_n(table.get(), 128 * 128, kUnmeasured);
    }
    // The pair AV sits at 65 * 128 + 86 = 8406. A value that does not fit int16_t, or equals the
    // mark, is returned but not stored, so it is measured again each time.
    int16_t& k = table[a * 128 + b];
    if (k != kUnmeasured) return k;
    const int32_t measured = measureKerning(script, a, b);
    if (measured > INT16_MIN && measured <= INT16_MAX) k = static_cast<int16_t>(measured);
    return measured;
  }
  const uint64_t key = uint64_t{script} << 32 | uint64_t{a} << 16 | b;
  const auto it = pairs_.find(key);
  if (it != pairs_.end()) return it->second;
  const int32_t k = measureKerning(script, a, b);
  pairs_.emplace(key, k);
  return k;
}

// One pass, kerning in the script found so far: common characters before the run's first
// letter are kerned again in its script.
std::optional<int32_t> TQtSimpleText::Extent(std::u16string_view text) {
  if (text.empty()) return std::nullopt;
  TScript script = scCommon;
  int64_t sum = 0;
  bool kernedAsCommon = false;
  const size_t last = text.size() - 1;
  for (size_t i = 0; i <= last; ++i) {
    const TChar& c = info(text[i]);
    if (!joinScript(script, c.Script)) return std::nullopt;
    sum += c.Advance;
    if (c.KernsFirst && i < last) {
      sum += kerning(script, text[i], text[i + 1]);
      kernedAsCommon = kernedAsCommon || script == scCommon;
    }
  }
  if (kernsApart(script, text.size())) return std::nullopt;
  // In "(Ta" the pair of ( and T is kerned before T is read, thus as common text; here that value
  // is exchanged for the Latin one. The loop ends at the first letter, because pairs from there on
  // already used its script.
  if (kernedAsCommon && script != scCommon) {
    for (size_t i = 0; i < last && info(text[i]).Script == scCommon; ++i) {
      if (!info(text[i]).KernsFirst) continue;
      sum += kerning(script, text[i], text[i + 1]) - kerning(scCommon, text[i], text[i + 1]);
    }
  }
  return pixels(sum);
}

bool TQtSimpleText::LayOut(std::u16string_view text, TQtLaidRun& run) {
  const TScript script = scriptOf(text);
  if (script == scShaped) return false;
  QList<quint32> glyphs;
  QList<QPointF> positions;
  glyphs.reserve(static_cast<qsizetype>(text.size()));
  positions.reserve(static_cast<qsizetype>(text.size()));
  int64_t x = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const TChar& c = info(text[i]);
    glyphs.push_back(c.Glyph);
    // Rounded from the exact sum, so errors do not build up: with advances of 7.5 pixels (480) the
    // glyphs stand at 0, 8, 15 and 23.
    positions.push_back(QPointF(std::round(static_cast<double>(x) / 64), 0));
    x += c.Advance;
    if (c.KernsFirst && i + 1 < text.size()) x += kerning(script, text[i], text[i + 1]);
  }
  QGlyphRun glyphRun;
  glyphRun.setRawFont(raw_);
  glyphRun.setGlyphIndexes(glyphs);
  glyphRun.setPositions(positions);
  glyphRun.setOverline(font_.overline());
  glyphRun.setUnderline(font_.underline());
  glyphRun.setStrikeOut(font_.strikeOut());
  run.Glyphs = {glyphRun};
  return true;
}

}  // namespace zorva::qt
