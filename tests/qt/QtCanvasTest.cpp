/*
 * Draws on a canvas backed by a 400 by 80 image and reads the pixels back. Many text tests compare
 * the ink found by inkBounds with what TextExtent measured, so measuring and drawing are held to
 * each other instead of to fixed widths. Ink accumulates on the shared canvas, which is why tests
 * call clear between drawings; the fixture keeps the brush clear so that text leaves no
 * background. The tests after the drawing ones exercise the run cache by itself, then canvases
 * that only measure, that are made compatible with another, or that draw through a foreign
 * painter.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "platform/graphics/Justification.h"
#include "qt/QtCanvas.h"
#include "qt/QtFonts.h"
#include "qt/QtTestApp.h"
#include "qt/TextLru.h"

namespace zorva::qt {
namespace {

// QImage::pixel returns an opaque alpha of 0xFF for RGB32 images, so the constants need it to
// compare equal.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// The smallest rectangle holding every pixel of image that is not white.
QRect inkBounds(const QImage& image, const QRect& within) {
  // Starts as a null rectangle, which a union ignores, so an area without ink returns an empty
  // result. The area searched must lie inside the image, because QImage::pixel accepts only valid
  // coordinates.
  QRect ink;
  for (int y = within.top(); y <= within.bottom(); ++y)
    for (int x = within.left(); x <= within.right(); ++x)
      if (image.pixel(x, y) != kWhite) ink |= QRect(x, y, 1, 1);
  return ink;
}

QRect inkBounds(const QImage& image) { return inkBounds(image, image.rect()); }

struct QtCanvasTest : ::testing::Test {
  TQtCanvas canvas{400, 80, QImage::Format_RGB32};

  QtCanvasTest() {
    test::TestApp();
    clear();
    canvas.getFont().setColor(clBlack);
    canvas.getBrush().setStyle(bsClear);
  }
  const QImage& image() const { return canvas.getImage(); }
  // Setting a colour makes a clear brush solid again, which the fill relies on. The style then
  // goes back to bsClear, so text drawn next gets no filled cell behind it.
  void clear() {
    canvas.getBrush().setColor(clWhite);
    canvas.FillRect({0, 0, 400, 80});
    canvas.getBrush().setStyle(bsClear);
  }
  // Fit only for texts of up to kMaxExtentChars characters; TextExtent refuses a longer one and
  // the expectation here fails.
  int32_t extent(const std::u16string& text) {
    TSize size;
    EXPECT_TRUE(canvas.TextExtent(text.data(), static_cast<int32_t>(text.size()), size));
    return size.cx;
  }
  // Draws text with its baseline at (x, baseline); returns the pen's x after it.
  int32_t draw(int32_t x, int32_t baseline, const std::u16string& text) {
    canvas.MoveTo(x, baseline);
    canvas.TextOutAtPen(text.data(), static_cast<int32_t>(text.size()));
    return canvas.getPenPos().X;
  }
  // The ink of "H" drawn alone at x = 0: its left and right columns.
  QRect inkOfH() {
    // Wipes the canvas before and after, so a test takes this measurement before its own drawing.
    // The result holds for the font style set at the time of the call.
    clear();
    draw(0, 40, u"H");
    const QRect ink = inkBounds(image());
    clear();
    return ink;
  }
};

// ---- fonts

TEST_F(QtCanvasTest, CommonFaceNamesResolveToMetricCompatibleFaces) {
  const struct {
    const char16_t* name;
    const char* face;
  } cases[] = {{u"Arial", "Liberation Sans"}, {u"Times New Roman", "Liberation Serif"}, {u"Courier New", "Liberation Mono"}};
  for (const auto& c : cases) {
    TFont font;
    font.setName(c.name);
    // QFontInfo tells which face Qt really matched, while the family of a QFont is only the one
    // asked for.
    EXPECT_EQ(QFontInfo(ToQFont(font)).family().toStdString(), c.face) << toUtf8(c.name);
  }
}

TEST_F(QtCanvasTest, HeightIsCharacterPixelsWhenNegativeAndCellHeightWhenPositive) {
  // A negative height leaves the internal leading out: for -13, a cell 15 pixels high must report
  // a leading of 2.
  for (int32_t height : {-9, -13, -20, -32}) {
    canvas.getFont().setHeight(height);
    const TTextMetric m = canvas.GetTextMetrics();
    EXPECT_EQ(m.Height, m.Ascent + m.Descent) << height;
    EXPECT_EQ(m.Height - m.InternalLeading, -height) << height;
    EXPECT_GT(m.MaxCharWidth, 0) << height;
  }
  // A positive height names the whole cell, leading included, and may be missed by one pixel: 16
  // accepts 15 to 17.
  for (int32_t height : {12, 16, 24, 40}) {
    canvas.getFont().setHeight(height);
    const TTextMetric m = canvas.GetTextMetrics();
    EXPECT_NEAR(m.Height, height, 1) << height;
    EXPECT_GE(m.InternalLeading, 0) << height;
  }
}

TEST_F(QtCanvasTest, StylesChangeWhatIsMeasuredAndDrawn) {
  const int32_t regular = extent(u"Hello World");
  canvas.getFont().setStyle({fsBold});
  EXPECT_GT(extent(u"Hello World"), regular);
  canvas.getFont().setStyle({});
  EXPECT_EQ(extent(u"Hello World"), regular) << "each font state has its own measurements";

  // Spaces have no ink: what shows is the decoration, under the baseline or across the middle.
  const int32_t baseline = 40;
  canvas.getFont().setStyle({fsUnderline});
  draw(10, baseline, u"      ");
  const QRect underline = inkBounds(image());
  ASSERT_FALSE(underline.isEmpty());
  EXPECT_GE(underline.top(), baseline);
  EXPECT_LE(underline.bottom(), baseline + canvas.GetTextMetrics().Descent);
  EXPECT_GE(underline.width(), extent(u"      ") - 1);

  clear();
  // setStyle replaces the whole set, so the underline is off and the ink found below belongs to
  // the strike-out alone.
  canvas.getFont().setStyle({fsStrikeOut});
  draw(10, baseline, u"      ");
  const QRect strikeOut = inkBounds(image());
  ASSERT_FALSE(strikeOut.isEmpty());
  // With the baseline at 40 the lowest strike-out row is at most 37, which tells it from an
  // underline, whose first row is 40 or below.
  EXPECT_LT(strikeOut.bottom(), baseline - 2);
  EXPECT_GT(strikeOut.top(), baseline - canvas.GetTextMetrics().Ascent);
}

TEST_F(QtCanvasTest, CharWidthsAreTheAdvancesOfSingleCharacters) {
  int32_t widths[3] = {};
  // Both ends of the range are included, so 'A' to 'C' fills three entries.
  ASSERT_TRUE(canvas.GetCharWidths(u'A', u'C', widths));
  EXPECT_EQ(widths[0], extent(u"A"));
  EXPECT_EQ(widths[1], extent(u"B"));
  EXPECT_EQ(widths[2], extent(u"C"));
}

// ---- text measured and drawn

// A run that starts and ends with "H" shows its first ink where "H" alone does and its last
// ink where the measured advance puts the end of an "H".
TEST_F(QtCanvasTest, TextIsDrawnExactlyAsWideAsItIsMeasured) {
  const std::u16string texts[] = {u"H", u"HH", u"Hello World H", u"HAVATAR To Wo fifl VAH",
                                  u"H     H", u"H The quick brown fox jumps over the lazy dog H",
                                  u"H\u2603\u2654H"};  // symbols the face lacks come from a fallback face
  for (TFontStyles style : {TFontStyles{}, TFontStyles{fsBold}, TFontStyles{fsItalic}}) {
    canvas.getFont().setStyle(style);
    // Taken anew for each style, because bold and italic change both the ink and the advance of
    // the letter.
    const QRect h = inkOfH();
    const int32_t hWidth = extent(u"H");
    for (const std::u16string& text : texts) {
      const int32_t x = 7;
      const int32_t width = extent(text);
      EXPECT_EQ(draw(x, 40, text), x + width) << toUtf8(text);
      const QRect ink = inkBounds(image());
      EXPECT_EQ(ink.left(), x + h.left()) << toUtf8(text) << " style " << int(style.bits());
      // The last H starts at x + width - hWidth. If H advances 10 and inks columns 1 to 8, a run
      // measured as 50 wide and drawn at 7 must end in column 7 + 50 - 10 + 8 = 55.
      EXPECT_EQ(ink.right(), x + width - hWidth + h.right()) << toUtf8(text) << " style " << int(style.bits());
      clear();
    }
  }
}

TEST_F(QtCanvasTest, KerningIsMeasuredAsDrawn) {
  // Liberation Sans kerns "AV": the pair is narrower than its letters apart.
  EXPECT_LT(extent(u"AV"), extent(u"A") + extent(u"V"));
  EXPECT_EQ(extent(u"AV"), extent(u"AV"));  // a second, cached measurement agrees
}

TEST_F(QtCanvasTest, RunsLongerThanOneMeasurablePieceAreDrawnPieceByPiece) {
  const std::u16string longRun(TCanvas::kMaxExtentChars + 100, u'i');
  TSize size;
  EXPECT_FALSE(canvas.TextExtent(longRun.data(), static_cast<int32_t>(longRun.size()), size));
  // The run is cut after kMaxExtentChars characters, so the pen must advance by that full piece
  // plus the remaining 100 characters, each measured by itself.
  const int32_t pieces = extent(longRun.substr(0, TCanvas::kMaxExtentChars)) + extent(longRun.substr(0, 100));
  EXPECT_EQ(draw(0, 40, longRun), pieces);
}

// A run many times wider than the canvas shows the pixels of drawing all its glyphs, wherever
// it starts: in kerned, italic (ink past the advances), underlined and struck-out faces, with
// glyphs from a fallback face among them.
TEST_F(QtCanvasTest, ALongRunShowsThePixelsOfDrawingEveryGlyph) {
  std::u16string text;
  while (text.size() < 3000) text += u"AVATAR Wolf fjord \u2603 jiffy T.V. ";
  const TFontStyles styles[] = {{}, {fsItalic}, {fsItalic, fsUnderline}, {fsBold, fsStrikeOut}};
  for (TFontStyles style : styles) {
    canvas.getFont().setStyle(style);
    const int32_t width = extent(text);
    // Over 8000 pixels, or 20 canvas widths, so nearly the whole run lies outside the image at
    // each start below.
    ASSERT_GT(width, 20 * 400);
    // In order: the start is visible, both ends lie outside, the run ends at column 200, it ends 2
    // pixels left of the image where only ink past the advance can show, and only its first 5
    // columns fit.
    for (int32_t x : {3, -width / 2, -width + 200, -width - 2, 395}) {
      clear();
      draw(x, 40, text);
      // The reference picture: the same laid-out glyphs painted straight through QPainter with
      // none left out.
      QImage whole(400, 80, QImage::Format_RGB32);
      whole.fill(Qt::white);
      QPainter painter(&whole);
      painter.setPen(Qt::black);
      for (const QGlyphRun& glyphs : canvas.getFontCache()->Face(canvas.getFont()).LaidRun(text).Glyphs)
        painter.drawGlyphRun(QPointF(x, 40), glyphs);
      painter.end();
      EXPECT_TRUE(image() == whole) << "style " << int(style.bits()) << ", the run from x = " << x;
    }
  }
}

TEST_F(QtCanvasTest, TextSitsOnTheBaselineAndTextOutPlacesTheCellTop) {
  const TTextMetric m = canvas.GetTextMetrics();
  draw(10, 40, u"H");
  const QRect h = inkBounds(image());
  // The baseline is the upper edge of row 40, so a letter standing on it has its last ink in row
  // 39 and descenders begin in row 40.
  EXPECT_EQ(h.bottom(), 39);
  EXPECT_GE(h.top(), 40 - m.Ascent);

  clear();
  draw(10, 40, u"gjpqy");
  const QRect descenders = inkBounds(image());
  EXPECT_GE(descenders.bottom(), 40);
  EXPECT_LT(descenders.bottom(), 40 + m.Descent);

  clear();
  const TPoint pen = canvas.getPenPos();
  // TextOut takes the top of the cell, so subtracting the ascent puts the baseline at 40 again and
  // the ink must match the first drawing.
  canvas.TextOut(10, 40 - m.Ascent, u"H", 1);
  EXPECT_EQ(inkBounds(image()), h);
  EXPECT_EQ(canvas.getPenPos(), pen);  // TextOut leaves the current point
}

TEST_F(QtCanvasTest, OpaqueBrushFillsTheCellAndClearBrushLeavesIt) {
  const TTextMetric m = canvas.GetTextMetrics();
  const QRgb red = qRgb(255, 0, 0);
  canvas.getBrush().setColor(clRed);
  const int32_t end = draw(10, 40, u"Hi there");
  // The cell runs from the starting pen position to the one after the text, and from the ascent
  // above the baseline over the full text height.
  const QRect cell(10, 40 - m.Ascent, end - 10, m.Height);
  EXPECT_EQ(inkBounds(image()), cell);
  int32_t redPixels = 0;
  for (int y = cell.top(); y <= cell.bottom(); ++y)
    for (int x = cell.left(); x <= cell.right(); ++x) redPixels += image().pixel(x, y) == red;
  // Glyphs cover the smaller part of the cell, so more than half must still be pure red if the
  // whole background was filled.
  EXPECT_GT(redPixels, cell.width() * cell.height() / 2);

  // Drawn over the red cell with a clear brush, the text keeps the red around its glyphs.
  canvas.getBrush().setStyle(bsClear);
  canvas.getFont().setColor(clBlue);
  draw(10, 40, u"Hi there");
  EXPECT_EQ(image().pixel(cell.topLeft()), red);
  EXPECT_EQ(image().pixel(cell.bottomRight()), red);
  EXPECT_EQ(inkBounds(image()), cell);
}

TEST_F(QtCanvasTest, TextOutAdvancesPlacesEachCharacterWhereTold) {
  const QRect h = inkOfH();
  // Each advance is the distance to the next character, so the letters start at 10, 30, 65 and 79.
  // The final 9 moves no letter and only extends the filled cell to 88.
  const int32_t advances[] = {20, 35, 14, 9};
  canvas.TextOutAdvances(10, 40, u"HHHH", 4, advances);
  int32_t x = 10;
  for (int32_t advance : advances) {
    // The search covers just the columns one H can reach from x, which keeps the ink of its
    // neighbours out.
    const QRect ink = inkBounds(image(), QRect(x, 0, h.right() + 1, 80));
    EXPECT_EQ(ink.left(), x + h.left()) << x;
    x += advance;
  }
  clear();
  canvas.getBrush().setColor(clRed);
  canvas.TextOutAdvances(10, 40, u"HHHH", 4, advances);
  const QRect cell = inkBounds(image());
  EXPECT_EQ(cell.left(), 10);
  EXPECT_EQ(cell.width(), 20 + 35 + 14 + 9);
}

TEST_F(QtCanvasTest, JustificationSpreadsPixelsOverSpacesLikeTJustification) {
  const QRect h = inkOfH();
  const int32_t piece = extent(u"H ");
  // The text has four spaces. The first two cases spread over only three breaks, so the last space
  // lies beyond them, and none of the three divides evenly.
  for (const auto& [extra, breaks] : {std::pair{7, 3}, std::pair{2, 3}, std::pair{30, 4}}) {
    clear();
    canvas.SetTextJustification(extra, breaks);
    const std::u16string text = u"H H H H H";
    const int32_t end = draw(10, 40, text);
    // TJustification keeps state: each Next() gives the extra pixels of the following space, so it
    // is called once per space in drawing order, and the sum further down needs a fresh one.
    TJustification rule(extra, breaks);
    int32_t x = 10;
    for (int k = 0; k < 5; ++k) {
      const QRect ink = inkBounds(image(), QRect(x, 0, h.right() + 1, 80));
      EXPECT_EQ(ink.left(), x + h.left()) << extra << "/" << breaks << " H " << k;
      x += piece + rule.Next();
    }
    TJustification total(extra, breaks);
    int32_t spread = 0;
    for (int k = 0; k < 4; ++k) spread += total.Next();
    // extent leaves the justification out even while it is set on the canvas, so the spread pixels
    // are added separately.
    EXPECT_EQ(end, 10 + extent(text) + spread);
  }
  canvas.SetTextJustification(0, 0);
}

// ---- lines

struct LineCase {
  // drawn holds the first and the last pixel the line covers and notDrawn its end point: from (10,
  // 10) to (15, 10) the ink spans columns 10 to 14.
  TPoint from, to;
  std::vector<QPoint> drawn;
  QPoint notDrawn;
};

TEST_F(QtCanvasTest, LinesLeaveOutTheirEndPixelInEveryDirection) {
  const LineCase cases[] = {
      {{10, 10}, {15, 10}, {{10, 10}, {14, 10}}, {15, 10}},  {{15, 10}, {10, 10}, {{15, 10}, {11, 10}}, {10, 10}},
      {{10, 10}, {10, 15}, {{10, 10}, {10, 14}}, {10, 15}},  {{10, 15}, {10, 10}, {{10, 15}, {10, 11}}, {10, 10}},
      {{10, 10}, {15, 15}, {{10, 10}, {14, 14}}, {15, 15}},  {{15, 15}, {10, 10}, {{15, 15}, {11, 11}}, {10, 10}},
      {{10, 15}, {15, 10}, {{10, 15}, {14, 11}}, {15, 10}},  {{15, 10}, {10, 15}, {{15, 10}, {11, 14}}, {10, 15}},
  };
  for (const LineCase& c : cases) {
    clear();
    canvas.MoveTo(c.from.X, c.from.Y);
    canvas.LineTo(c.to.X, c.to.Y);
    for (QPoint p : c.drawn) EXPECT_EQ(image().pixel(p), kBlack) << p.x() << "," << p.y();
    EXPECT_EQ(image().pixel(c.notDrawn), kWhite) << c.notDrawn.x() << "," << c.notDrawn.y();
    // The pen still moves to the undrawn point, so a following LineTo starts by drawing that pixel
    // and joined lines have neither a gap nor a pixel drawn twice.
    EXPECT_EQ(canvas.getPenPos(), c.to);
  }
}

TEST_F(QtCanvasTest, PenStylesDrawTheirDashPatterns) {
  const struct {
    TPenStyle style;
    const char* pattern;  // one period from the start, '#' drawn
  } cases[] = {
      {psSolid, "########################"},
      {psDash, "##################......"},
      {psDot, "###...###...###...###..."},
      {psDashDot, "#########......###......"},
      {psDashDotDot, "#########...###...###..."},
      {psAlternate, "#.#.#.#.#.#.#.#.#.#.#.#."},
      {psClear, "........................"},
  };
  for (const auto& c : cases) {
    clear();
    canvas.getPen().setStyle(c.style);
    // Starting in column 0 makes the column number the position within the pattern.
    canvas.MoveTo(0, 5);
    canvas.LineTo(60, 5);
    std::string drawn;
    for (int x = 0; x < 24; ++x) drawn += image().pixel(x, 5) == kBlack ? '#' : '.';
    EXPECT_EQ(drawn, c.pattern) << int(c.style);
    // 24 columns hold a whole number of periods for each pattern, such as one dash of 18 + 6, four
    // dots of 3 + 3 or twelve alternate pairs, so column 24 must look like column 0.
    EXPECT_EQ(image().pixel(24, 5), image().pixel(0, 5)) << "the pattern repeats, style " << int(c.style);
  }
}

TEST_F(QtCanvasTest, WidePensDrawThickLines) {
  canvas.getPen().setWidth(3);
  canvas.getPen().setColor(clBlack);
  canvas.MoveTo(10, 20);
  canvas.LineTo(50, 20);
  const QRect ink = inkBounds(image());
  EXPECT_EQ(ink.height(), 3);
  // The width is centred on the line: 3 pixels around y = 20 are rows 19 to 21.
  EXPECT_EQ(ink.top(), 19);
}

// ---- areas

TEST_F(QtCanvasTest, FillRectAndInvertRectCoverExactlyTheirRectangle) {
  canvas.getBrush().setColor(RGB(10, 200, 30));
  canvas.FillRect({5, 6, 25, 16});
  // Right and bottom edges are excluded: {5, 6, 25, 16} covers columns 5 to 24 and rows 6 to 15.
  EXPECT_EQ(inkBounds(image()), QRect(5, 6, 20, 10));
  EXPECT_EQ(image().pixel(5, 6), qRgb(10, 200, 30));

  canvas.InvertRect({0, 0, 10, 10});
  EXPECT_EQ(image().pixel(0, 0), kBlack);
  // Inverting takes each channel from 255, so (10, 200, 30) becomes (245, 55, 225), and a second
  // pass restores it.
  EXPECT_EQ(image().pixel(7, 8), qRgb(245, 55, 225));
  EXPECT_EQ(image().pixel(10, 10), qRgb(10, 200, 30));
  EXPECT_EQ(image().pixel(10, 0), kWhite);
  canvas.InvertRect({0, 0, 10, 10});
  EXPECT_EQ(image().pixel(0, 0), kWhite);
  EXPECT_EQ(image().pixel(7, 8), qRgb(10, 200, 30));
}

// The source canvas and the bitmap hold the same picture, 10 black columns and then 20 coloured
// ones, so a single set of expectations serves both copy paths. Copied to (3, 4), black lands in
// columns 3 to 12 and colour in 13 to 32, over rows 4 to 23.
struct BlitTest : QtCanvasTest {
  std::unique_ptr<TCanvas> source = canvas.CreateCompatible(30, 20);
  TBitmap bitmap;

  BlitTest() {
    source->getBrush().setColor(RGB(0xF0, 0x0F, 0x55));
    source->FillRect({0, 0, 30, 20});
    source->getBrush().setColor(clBlack);
    source->FillRect({0, 0, 10, 20});
    bitmap.SetSize(30, 20);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x) bitmap.setPixel(x, y, x < 10 ? 0 : 0xF00F55);
  }
  // Something to combine with: text and a coloured band.
  void paintScene() {
    clear();
    draw(2, 15, u"Xor me");
    canvas.getBrush().setColor(RGB(0x33, 0x66, 0x99));
    canvas.FillRect({0, 20, 60, 30});
  }
  void blit(TCopyMode mode, bool fromBitmap) {
    if (fromBitmap) {
      canvas.DrawBitmap(3, 4, bitmap, {0, 0, 30, 20}, mode);
    } else {
      canvas.CopyRect(3, 4, *source, {0, 0, 30, 20}, mode);
    }
  }
};

TEST_F(BlitTest, CopyModesCombineAsTheirNamesSay) {
  for (bool fromBitmap : {false, true}) {
    paintScene();
    const QImage before = image().copy();
    blit(TCopyMode::cmXor, fromBitmap);
    // Column 20 lies in the coloured part of the source and row 21 in the band of the scene, so
    // the channels become 0xC3, 0x69 and 0xCC. Column 5 lies in the black part.
    EXPECT_EQ(image().pixel(20, 21), qRgb(0x33 ^ 0xF0, 0x66 ^ 0x0F, 0x99 ^ 0x55)) << fromBitmap;
    EXPECT_EQ(image().pixel(5, 21), qRgb(0x33, 0x66, 0x99)) << "xor with black keeps";
    blit(TCopyMode::cmXor, fromBitmap);
    EXPECT_EQ(image(), before) << "xor twice restores, from bitmap " << fromBitmap;

    blit(TCopyMode::cmAnd, fromBitmap);
    EXPECT_EQ(image().pixel(20, 21), qRgb(0x33 & 0xF0, 0x66 & 0x0F, 0x99 & 0x55)) << fromBitmap;
    EXPECT_EQ(image().pixel(5, 5), kBlack) << "and with black clears";
    EXPECT_EQ(image().pixel(40, 5), before.pixel(40, 5)) << "outside the copy";

    blit(TCopyMode::cmCopy, fromBitmap);
    EXPECT_EQ(image().pixel(20, 5), qRgb(0xF0, 0x0F, 0x55)) << fromBitmap;
    // The last pixel of the copy is (3 + 30 - 1, 4 + 20 - 1) = (32, 23), and its right neighbour
    // must keep the scene.
    EXPECT_EQ(image().pixel(32, 23), qRgb(0xF0, 0x0F, 0x55));
    EXPECT_EQ(image().pixel(33, 23), before.pixel(33, 23));
  }
}

TEST_F(BlitTest, CopiesAreClippedToTheSource) {
  // The requested area reaches past the 30 by 20 source, so only its columns 20 to 29 and rows 10
  // to 19 exist: a 10 by 10 block at the destination, not stretched.
  canvas.CopyRect(100, 40, *source, {20, 10, 50, 40});
  EXPECT_EQ(inkBounds(image(), QRect(90, 31, 100, 49)), QRect(100, 40, 10, 10));
  canvas.DrawBitmap(200, 40, bitmap, {20, 10, 50, 40});
  EXPECT_EQ(inkBounds(image(), QRect(190, 31, 100, 49)), QRect(200, 40, 10, 10));
}

TEST_F(BlitTest, ACanvasCopiesFromItself) {
  paintScene();
  const QImage before = image().copy();
  // The two areas, columns 0 to 59 and 100 to 159, do not overlap.
  canvas.CopyRect(100, 0, canvas, {0, 0, 60, 30});
  EXPECT_EQ(image().copy(100, 0, 60, 30), before.copy(0, 0, 60, 30));
}

TEST_F(QtCanvasTest, ExcludedRectanglesStayUntouchedUntilRestore) {
  canvas.Save();
  canvas.ExcludeClipRect({10, 10, 20, 20});
  // Exclusions add up: the first rectangle stays protected, while the gap between the two, columns
  // 20 to 29, is still painted.
  canvas.ExcludeClipRect({30, 10, 40, 20});
  canvas.getBrush().setColor(clBlack);
  canvas.FillRect({0, 0, 50, 30});
  EXPECT_EQ(image().pixel(15, 15), kWhite);
  EXPECT_EQ(image().pixel(35, 15), kWhite);
  EXPECT_EQ(image().pixel(25, 15), kBlack);
  canvas.Restore();
  EXPECT_EQ(canvas.getBrush().getStyle(), bsClear);  // the brush saved, too
  // Restore brought back the clear brush along with the clipping, so the colour has to be set
  // again for the second fill.
  canvas.getBrush().setColor(clBlack);
  canvas.FillRect({0, 0, 50, 30});
  EXPECT_EQ(image().pixel(15, 15), kBlack);
}

// ---- the cache of measured and laid-out runs

TEST(TextLruTest, ForgetsTheLeastRecentlyUsedEntryFirst) {
  // With room for two entries, inserting a third evicts one. Find counts as use, so the order of
  // the lookups decides which entry goes.
  TTextLru<int> lru(2);
  const std::u16string longKey(40, u'x');  // held outside the string's own storage
  lru.Insert(u"a", 1);
  lru.Insert(longKey, 2);
  ASSERT_NE(lru.Find(u"a"), nullptr);  // now "a" is the most recent
  lru.Insert(u"c", 3);
  EXPECT_EQ(lru.Find(longKey), nullptr);
  ASSERT_NE(lru.Find(u"a"), nullptr);
  EXPECT_EQ(*lru.Find(u"a"), 1);
  ASSERT_NE(lru.Find(u"c"), nullptr);
  EXPECT_EQ(*lru.Find(u"c"), 3);
  lru.Insert(longKey, 4);  // "a" was used before "c": it goes
  EXPECT_EQ(lru.Find(u"a"), nullptr);
  EXPECT_EQ(*lru.Find(longKey), 4);
  EXPECT_EQ(lru.size(), 2u);
}

// Random use against a plain model: eviction moves probes back over the freed slot, so that
// every key still stored stays found.
TEST(TextLruTest, KeepsExactlyTheMostRecentlyUsedKeysUnderRandomUse) {
  TTextLru<int> lru(37);
  std::list<std::pair<std::u16string, int>> model;  // most recent first
  // A fixed seed repeats the same sequence on each run, so a failing step can be reproduced.
  uint32_t seed = 99;
  const auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short periods, so the lowest eight are
    // dropped.
    return (seed >> 8) % n;
  };
  for (int step = 0; step < 20000; ++step) {
    // Zero to two x's and 60 final characters give 180 possible keys for 37 places, so hits and
    // evictions both keep occurring.
    const std::u16string key = u"k" + std::u16string(next(3), u'x') + static_cast<char16_t>(u'a' + next(60));
    const auto known = std::find_if(model.begin(), model.end(), [&](const auto& e) { return e.first == key; });
    int* found = lru.Find(key);
    ASSERT_EQ(found != nullptr, known != model.end()) << "step " << step;
    if (found != nullptr) {
      ASSERT_EQ(*found, known->second);
      // Moves the node to the front without copying it, matching the use that the successful Find
      // recorded in the cache.
      model.splice(model.begin(), model, known);
    } else {
      lru.Insert(key, step);
      model.emplace_front(key, step);
      // The model drops its oldest entry in the same step as the cache, so any difference shows up
      // at the next lookup of that key.
      if (model.size() > 37) model.pop_back();
    }
  }
  EXPECT_EQ(lru.size(), model.size());
}

// ---- the forms of the canvas

TEST_F(QtCanvasTest, AMeasuringCanvasMeasuresLikeADrawingOne) {
  TQtCanvas measuring;
  const std::u16string text = u"AVATAR and Hello";
  TSize size;
  ASSERT_TRUE(measuring.TextExtent(text.data(), static_cast<int32_t>(text.size()), size));
  EXPECT_EQ(size.cx, extent(text));
  EXPECT_EQ(size.cy, canvas.GetTextMetrics().Height);
  measuring.MoveTo(5, 20);
  measuring.TextOutAtPen(text.data(), static_cast<int32_t>(text.size()));
  // The pen advances by the measured width even though there is no image to draw on.
  EXPECT_EQ(measuring.getPenPos().X, 5 + size.cx);
  measuring.FillRect({0, 0, 10, 10});  // nothing to draw on: no effect, no failure
  EXPECT_TRUE(measuring.getImage().isNull());
}

TEST_F(QtCanvasTest, CompatibleCanvasesDrawOnAnImageOfTheirSizeWithTheSameFont) {
  TQtCanvas measuring;
  measuring.getFont().setHeight(-20);
  measuring.getFont().setStyle({fsBold});
  std::unique_ptr<TCanvas> line = measuring.CreateCompatible(120, 17);
  auto* qtLine = dynamic_cast<TQtCanvas*>(line.get());
  ASSERT_NE(qtLine, nullptr);
  EXPECT_EQ(qtLine->getImage().size(), QSize(120, 17));
  // Both canvases point to the same font cache, so runs measured on one need not be laid out again
  // for the other.
  EXPECT_EQ(qtLine->getFontCache(), measuring.getFontCache());
  EXPECT_EQ(line->getFont().getHeight(), -20);
  EXPECT_TRUE(line->getFont().getStyle().contains(fsBold));
  line->Resize(300, 25);
  EXPECT_EQ(qtLine->getImage().size(), QSize(300, 25));
  line->getBrush().setColor(clBlack);
  line->FillRect({290, 20, 300, 25});
  // The last pixel of the enlarged image: drawing must reach the new size and not stop at the old
  // 120 by 17.
  EXPECT_EQ(qtLine->getImage().pixel(299, 24), kBlack);
  line->Resize(0, 0);
  line->FillRect({0, 0, 10, 10});  // an empty image: nothing drawn, no failure
  EXPECT_TRUE(qtLine->getImage().isNull());
}

TEST_F(QtCanvasTest, ACanvasOnAForeignPainterDrawsThereAndMakesImagesOfItsFormat) {
  QImage target(50, 40, QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::white);
  {
    // The inner scope destroys the canvas before its painter, and ends the painting before target
    // is read.
    QPainter painter(&target);
    TQtCanvas onPainter(painter);
    EXPECT_EQ(onPainter.getSize().cx, 50);
    EXPECT_EQ(onPainter.getSize().cy, 40);
    onPainter.getBrush().setColor(clBlack);
    onPainter.FillRect({1, 2, 3, 4});
    std::unique_ptr<TCanvas> line = onPainter.CreateCompatible(10, 10);
    EXPECT_EQ(dynamic_cast<TQtCanvas&>(*line).getImage().format(), QImage::Format_ARGB32_Premultiplied);
  }
  // The exclusive right and bottom edges of {1, 2, 3, 4} leave a 2 by 2 block at (1, 2).
  EXPECT_EQ(inkBounds(target), QRect(1, 2, 2, 2));
}

}  // namespace
}  // namespace zorva::qt
