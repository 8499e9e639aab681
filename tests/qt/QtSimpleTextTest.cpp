// Simple text measured and laid out from kept advances and pair kerning gives what full
// shaping gives: the same extents, glyphs and positions for every run of real text, the
// same line records for whole documents, the same caret places and the same pixels.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "control/ZorvaMemo.h"
#include "qt/QtCanvas.h"
#include "qt/QtFonts.h"
#include "qt/QtSimpleText.h"
#include "qt/QtTestApp.h"
#include "qt/TextSamples.h"
#include "text_model/LinesList.h"
#include "text_model/StyleCodes.h"

namespace zorva::qt::test {
namespace {

// A face and a style to compare in both shaping modes; the size is left to qfontOf.
struct TFontCase {
  const char16_t* name;
  TFontStyles style;
};

// Underline is among the styles because sameGlyphs compares the decoration flags as well as the
// glyphs.
const TFontCase kFonts[] = {{u"DejaVu Sans Mono", {}},        {u"DejaVu Sans Mono", {fsBold}},
                            {u"Arial", {}},                   {u"Arial", {fsBold, fsItalic}},
                            {u"DejaVu Sans", {fsUnderline}},  {u"Times New Roman", {fsItalic}}};

QFont qfontOf(const TFontCase& c, int points = 10) {
  TFont font;
  font.setName(c.name);
  font.setSize(points);
  font.setStyle(c.style);
  return ToQFont(font);
}

std::string describe(const TFontCase& c, const std::u16string& text) {
  return toUtf8(c.name) + " style " + std::to_string(c.style.bits()) + ": \"" + toUtf8(text) + "\"";
}

// Words, words with the space after them (as justified and highlighted text is drawn), and
// whole lines of the sample, each once.
std::set<std::u16string> runsOf(const std::u16string& text) {
  // A set, so a word that occurs often is tried once. The line "ab cd" gives "ab cd", "ab", "ab "
  // and "cd".
  std::set<std::u16string> runs;
  for (const std::u16string& line : LinesOf(text)) {
    // Longer lines are left out as a whole, but their words are still taken below.
    if (line.size() <= 200) runs.insert(line);
    size_t start = 0;
    while (start < line.size()) {
      size_t end = line.find_first_of(u" \t", start);
      if (end == std::u16string::npos) end = line.size();
      if (end > start) runs.insert(line.substr(start, end - start));
      // A space is kept with its word, a tab is not. Of two spaces in a row the second has no word
      // before it and goes in alone, as " ".
      if (end < line.size() && line[end] == u' ') runs.insert(line.substr(start, end + 1 - start));
      start = end + 1;
    }
  }
  return runs;
}

// Compares positions exactly, without a tolerance, so that a rounding difference between kept
// advances and shaping shows up. The sizes come first because the loop indexes both lists.
bool sameGlyphs(const TQtLaidRun& a, const TQtLaidRun& b) {
  if (a.Glyphs.size() != b.Glyphs.size()) return false;
  for (qsizetype i = 0; i < a.Glyphs.size(); ++i) {
    const QGlyphRun& x = a.Glyphs[i];
    const QGlyphRun& y = b.Glyphs[i];
    if (x.glyphIndexes() != y.glyphIndexes() || x.positions() != y.positions() || x.rawFont() != y.rawFont() ||
        x.overline() != y.overline() || x.underline() != y.underline() || x.strikeOut() != y.strikeOut())
      return false;
  }
  return true;
}

TEST(QtSimpleText, TakesOnlyTextWhoseShapingAddsNothingButPairKerning) {
  TestApp();
  // The flag says whether the font's simple path may take the text. "Aα" is refused for its
  // mixture, as the Latin and Greek rows pass on their own, and "fine" for the ligature that
  // DejaVu Sans can form.
  const struct {
    const char16_t* font;
    const char* text;
    bool simple;
  } cases[] = {
      {u"DejaVu Sans Mono", "int", true},           {u"DejaVu Sans Mono", "ij", true},
      {u"DejaVu Sans Mono", "(x);", true},          {u"Arial", "AVATAR", true},
      {u"Arial", "Привет", true},                   {u"Arial", "Καλημέρα", true},
      {u"DejaVu Sans Mono", "مرحبا", false},        {u"DejaVu Sans Mono", "नमस्ते", false},
      {u"Arial", "e\u0301", false},                 {u"Arial", "😀", false},
      {u"Arial", "Aα", false},                      {u"Arial", "soft\u00ADhyphen", false},
      {u"DejaVu Sans", "fine", false},              {u"Arial", "1⁄2", false},
      {u"DejaVu Sans Mono", "漢字", false},
  };
  for (const auto& c : cases) {
    const QFont font = qfontOf({c.font, {}});
    const QFontMetricsF metrics(font);
    TQtSimpleText simple(font, metrics);
    const std::u16string text = QString::fromUtf8(c.text).toStdU16String();
    // Extent gives no value for text that has to be shaped, so has_value is the verdict under
    // test.
    EXPECT_EQ(simple.Extent(text).has_value(), c.simple) << describe({c.font, {}}, text);
  }
}

// Every run of the headers, the GPL and the mixed sample, in faces with and without kerning,
// ligatures and contextual forms.
TEST(QtSimpleText, RunsOfRealTextMeasureAndLayOutAsShapingDoes) {
  // Qt's fonts need the application object, so it has to exist before the first font is made.
  TestApp();
  std::u16string text = HeadersSample(200000) + u"\n" + GplText() + u"\n" + MixedScriptSample();
  const std::set<std::u16string> runs = runsOf(text);
  // Keeps the test from passing on a sample that came out nearly empty.
  ASSERT_GT(runs.size(), 10000u);
  for (const TFontCase& c : kFonts) {
    // Two faces of the same font that differ only in the shaping mode; the one that shapes
    // everything is the reference.
    TQtFontFace fast(qfontOf(c), TQtShaping::Simple);
    TQtFontFace shaped(qfontOf(c), TQtShaping::Always);
    int failures = 0;
    for (const std::u16string& run : runs) {
      const int32_t width = fast.Extent(run);
      const TQtLaidRun laid = fast.LaidRun(run);
      const bool same = width == shaped.Extent(run) && sameGlyphs(laid, shaped.LaidRun(run));
      // At most five runs are reported for a face, while the count goes on for the check after the
      // loop.
      if (!same && ++failures <= 5) ADD_FAILURE() << describe(c, run);
    }
    EXPECT_EQ(failures, 0) << toUtf8(c.name);
  }
}

// A styled memo formatted for, and painted with DrawLines onto, a 900×600 canvas whose faces
// shape as given.
struct TFormatted {
  TZorvaMemo memo{nullptr};
  TQtCanvas canvas;

  // Each object gets its own font cache, because the cache carries the shaping mode; with a shared
  // one a mode would be compared with itself.
  TFormatted(const std::u16string& text, const char16_t* font, TQtShaping shaping)
      : canvas(900, 600, QImage::Format_RGB32, std::make_shared<TQtFontCache>(shaping)) {
    ShowInStyledMemo(memo, text, font);
    // Lines are broken at 900, the width of the canvas, so paint shows them in full.
    memo.FormatText(&canvas, 900);
  }
  QImage paint(int32_t firstLine) {
    // The canvas is used again by each call, so the pixels of the screen before must be covered
    // first.
    canvas.getBrush().setColor(clWhite);
    canvas.FillRect({0, 0, 900, 600});
    // One line more than fits, for the row cut off at the bottom: a line height of 16 gives 600 /
    // 16 + 1 = 38 lines, of which the last shows only in part.
    const int32_t lines = 600 / memo.getLineHeightRT() + 1;
    memo.DrawLines(firstLine, firstLine + lines - 1, canvas, {0, 0}, static_cast<float>(memo.getLineHeightRT()));
    // A separate copy, which later paints on the canvas cannot change.
    return canvas.getImage().copy();
  }
  // One view is pointed at each paragraph in turn and its records are copied in document order, so
  // the same index means the same line in two memos with equal text.
  std::vector<LineInfo> lines() {
    std::vector<LineInfo> all;
    TLinesList view;
    TParagraphsList& store = memo.getStore();
    for (int32_t p = 0; p < store.getCount(); ++p) {
      view.LLPar = store.par(p);
      for (int32_t l = 0; l < view.getCount(); ++l) all.push_back(view.GetItem(l));
    }
    return all;
  }
};

// Stops at the first line that differs, since one wrong break also shifts the lines after it.
void expectSameLines(std::vector<LineInfo> fast, std::vector<LineInfo> shaped) {
  ASSERT_EQ(fast.size(), shaped.size());
  for (size_t i = 0; i < fast.size(); ++i) {
    const LineInfo& a = fast[i];
    const LineInfo& b = shaped[i];
    ASSERT_TRUE(a.Start == b.Start && a.Stop == b.Stop && a.LineWidth == b.LineWidth &&
                a.TotalWidth == b.TotalWidth && a.Spaces == b.Spaces && a.JustifyStart == b.JustifyStart &&
                a.StartAttrib == b.StartAttrib && a.StartDynNb == b.StartDynNb)
        << "line " << i << ": " << a.Start << ".." << a.Stop << " width " << a.LineWidth << " against " << b.Start
        << ".." << b.Stop << " width " << b.LineWidth;
  }
}

// Style codes make bold and italic stretches besides the keywords' fonts.
std::u16string documentSample() {
  std::u16string text = HeadersSample(300000) + u"\r\n" + GplText() + u"\r\n" + MixedScriptSample();
  // Encloses 20 characters in a pair of codes at every 997th position. The later code is inserted
  // first, so that i still points at the right place for the other, and the margin of 40 keeps
  // both inside the text.
  for (size_t i = 1000; i + 40 < text.size(); i += 997) {
    text.insert(i + 20, 1, kCodeItalic);
    text.insert(i, 1, kCodeItalic);
  }
  return text;
}

TEST(QtSimpleText, DocumentsFormatToTheLinesAndCaretPlacesOfFullShaping) {
  TestApp();
  const std::u16string text = documentSample();
  for (const char16_t* font : {u"DejaVu Sans Mono", u"Arial"}) {
    TFormatted fast(text, font, TQtShaping::Simple);
    TFormatted shaped(text, font, TQtShaping::Always);
    expectSameLines(fast.lines(), shaped.lines());
    TZorvaNavigator a(&fast.memo), b(&shaped.memo);
    // Steps of 61 sample positions all through the document without trying each one.
    for (int32_t pos = 0; pos < static_cast<int32_t>(text.size()); pos += 61) {
      a.setPos(pos);
      b.setPos(pos);
      ASSERT_EQ(a.getDisplayX(), b.getDisplayX()) << toUtf8(font) << " caret at " << pos;
      // Goes the other way, from a place to a character: 3 to the right of the caret, both memos
      // must find the same position.
      a.setDisplayPos({a.getDisplayX() + 3, a.getDisplayY()});
      b.setDisplayPos({b.getDisplayX() + 3, b.getDisplayY()});
      ASSERT_EQ(a.getPos(), b.getPos()) << toUtf8(font) << " hit test near " << pos;
    }
  }
}

// Pixels darker than mid-grey.
int inkPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y).lightness() < 128 ? 1 : 0;
  return n;
}

TEST(QtSimpleText, PaintsThePixelsOfFullShaping) {
  TestApp();
  std::u16string text = MixedScriptSample() + u"\r\n" + GplText().substr(0, 12000) + u"\r\n" + HeadersSample(20000);
  // Bold stretches of 12 characters, again with the later code inserted first.
  for (size_t i = 200; i + 30 < text.size(); i += 331) {
    text.insert(i + 12, 1, kCodeBold);
    text.insert(i, 1, kCodeBold);
  }
  for (const char16_t* font : {u"DejaVu Sans Mono", u"Arial", u"DejaVu Sans"}) {
    TFormatted fast(text, font, TQtShaping::Simple);
    TFormatted shaped(text, font, TQtShaping::Always);
    // The screens below are matched by line number, which means the same text only if both memos
    // have equally many lines.
    ASSERT_EQ(fast.memo.getLineCount(), shaped.memo.getLineCount());
    for (int32_t first = 0; first < fast.memo.getLineCount(); first += 40) {
      const QImage image = fast.paint(first);
      // Two blank images would be equal as well, so the screen must first be shown to hold some
      // ink.
      ASSERT_GT(inkPixels(image), 200);
      ASSERT_TRUE(image == shaped.paint(first)) << toUtf8(font) << ", the screen from line " << first;
    }
  }
}

}  // namespace
}  // namespace zorva::qt::test
