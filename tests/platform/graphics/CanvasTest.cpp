/*
 * Exercises the canvas base class through a subclass whose device hooks record their arguments
 * instead of drawing. A test calls the public methods, the base class splits text, moves the pen,
 * clips and resolves colours, and the assertions read what arrived at the hooks. Fixed character
 * widths and text metrics let the expected coordinates be worked out by hand. Further tests take
 * fonts, bitmaps, pictures and the colour theme without a canvas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"

namespace zorva {
namespace {

// Every unit is 5 wide; records the pieces drawn and the fills.
struct TPieceCanvas : TCanvas {
  struct TPiece {
    int32_t X, Baseline;
    UnicodeString Text;
    bool operator==(const TPiece&) const = default;
  };
  std::vector<TPiece> Pieces;
  std::vector<std::pair<TRect, TColor>> Fills;
  // Not real rectangles: each entry packs the destination X and Y with the Right and Bottom of the
  // source.
  std::vector<TRect> Bitmaps;

 protected:
  bool DoTextExtent(const char16_t*, int32_t count, TSize& size) override {
    size = {5 * count, 10};
    return true;
  }
  bool DoCharWidths(char16_t first, char16_t last, int32_t* widths) override {
    for (char16_t c = first; c <= last; ++c) *widths++ = 5;
    return true;
  }
  TTextMetric DoTextMetrics() override { return {10, 8, 2, 1, 5}; }
  int32_t DoTextOut(int32_t x, int32_t baseline, const char16_t* text, int32_t count,
                    const int32_t* advances) override {
    // The count is passed on because the piece is a slice of a longer text, not a terminated
    // string.
    Pieces.push_back({x, baseline, UnicodeString(text, count)});
    return TCanvas::DoTextOut(x, baseline, text, count, advances);
  }
  void DoFillRect(const TRect& rect, TColor rgb) override { Fills.emplace_back(rect, rgb); }
  void DoDrawBitmap(int32_t x, int32_t y, const TBitmap&, const TRect& source, TCopyMode) override {
    Bitmaps.push_back({x, y, source.Right, source.Bottom});
  }
};

TEST(Justification, SpreadsTheRemainderFromHalfItsValue) {
  struct Case {
    int32_t extra, breaks;
    std::vector<int32_t> expected;
  };
  // For {10, 4} each gap gets 2 and the remainder 2 is added to an error that starts at 1. The
  // error runs 3, 5, 3, 5, and each time it reaches 4 the gap gets one more and 4 is taken off: 2,
  // 3, 2, 3.
  const Case cases[] = {
      {10, 4, {2, 3, 2, 3}},   // rem 2, error from 1
      {3, 4, {1, 0, 1, 1}},    // rem 3, error from 1
      {8, 4, {2, 2, 2, 2}},    // no remainder
      {1, 3, {0, 0, 1}},       // rem 1, error from 0
      {0, 3, {0, 0, 0}},       // off
      {5, 0, {0}},             // no breaks: off
  };
  for (const Case& c : cases) {
    TJustification j(c.extra, c.breaks);
    std::vector<int32_t> got;
    // The number of calls comes from the expected list, not from breaks, so the row with 0 breaks
    // still asks for one gap.
    for (size_t i = 0; i < c.expected.size(); ++i) got.push_back(j.Next());
    EXPECT_EQ(got, c.expected) << c.extra << " over " << c.breaks;
    int32_t sum = 0;
    for (int32_t g : got) sum += g;
    // With no breaks the extra has nowhere to go, so the sum is 0 and not 5.
    if (c.breaks > 0) {
      EXPECT_EQ(sum, c.extra);
    }
  }
}

TEST(Canvas, TextAtThePenMovesItAndCarriesJustificationAcrossCalls) {
  TPieceCanvas canvas;
  canvas.MoveTo(10, 20);
  canvas.TextOutAtPen(u"ab", 2);
  EXPECT_EQ(canvas.getPenPos(), (TPoint{20, 20}));

  canvas.SetTextJustification(3, 3);  // one pixel per space
  canvas.TextOutAtPen(u"a b", 3);
  canvas.TextOutAtPen(u" c ", 3);
  using P = TPieceCanvas::TPiece;
  // Text is cut after each space so that the gap can follow it. "a " starts at 20 and ends at 30,
  // one pixel is added, and "b" starts at 31. The second call goes on from 36 with the two breaks
  // that are left.
  EXPECT_EQ(canvas.Pieces, (std::vector<P>{{10, 20, u"ab"}, {20, 20, u"a "}, {31, 20, u"b"}, {36, 20, u" "},
                                           {42, 20, u"c "}}));
  EXPECT_EQ(canvas.getPenPos().X, 53);
  EXPECT_EQ(canvas.Fills.size(), 3u) << "each gap filled with the opaque brush";
  // EXPECT_EQ does not stop the test, so the size is checked again before indexing.
  if (canvas.Fills.size() == 3u) {
    // The gap is filled over the full line: from baseline 20 minus ascent 8, which is 12, down by
    // the height 10 to 22.
    EXPECT_EQ(canvas.Fills[0].first, (TRect{30, 12, 31, 22}));
  }
  canvas.SetTextJustification(0, 0);
  canvas.TextOutAtPen(u"  ", 2);
  // With justification off the two spaces add only their own 10 to 53.
  EXPECT_EQ(canvas.getPenPos().X, 63);
}

TEST(Canvas, TextAtTopLeftUsesTheAscentAndKeepsThePen) {
  TPieceCanvas canvas;
  canvas.TextOut(3, 4, u"x", 1);
  ASSERT_EQ(canvas.Pieces.size(), 1u);
  // The given y is the top of the text, so the baseline is 4 plus the ascent 8.
  EXPECT_EQ(canvas.Pieces[0].Baseline, 12);
  EXPECT_EQ(canvas.getPenPos(), (TPoint{0, 0}));
}

TEST(Canvas, FillsResolveSystemColoursAndAClearBrushFillsNothing) {
  TPieceCanvas canvas;
  canvas.getBrush().setColor(clWindow);
  canvas.FillRect({0, 0, 4, 4});
  canvas.FillRect({0, 0, 0, 4});  // empty
  canvas.getBrush().setStyle(bsClear);
  EXPECT_FALSE(canvas.IsTextOpaque());
  canvas.FillRect({0, 0, 4, 4});
  // Only the first of the three fills reaches the device; the empty rectangle and the clear brush
  // are dropped before it.
  ASSERT_EQ(canvas.Fills.size(), 1u);
  EXPECT_EQ(canvas.Fills[0].second, ColorToRGB(clWindow));
  EXPECT_FALSE(isSystemColor(canvas.Fills[0].second));
}

TEST(Canvas, BitmapSourceIsClippedToTheBitmap) {
  TPieceCanvas canvas;
  TBitmap bitmap;
  bitmap.SetSize(10, 8);
  // The source is cut to {0, 0, 10, 4}. Its left and top edges move in by 2 and 3, and the
  // destination moves by the same amount to 102, 53, so the visible pixels keep their place.
  canvas.DrawBitmap(100, 50, bitmap, {-2, -3, 20, 4});
  canvas.DrawBitmap(0, 0, bitmap, {10, 0, 12, 8});  // nothing left
  ASSERT_EQ(canvas.Bitmaps.size(), 1u);
  EXPECT_EQ(canvas.Bitmaps[0], (TRect{102, 53, 10, 4}));
}

TEST(Canvas, RestoreBringsBackSettingsAndFontGenerationCountsRealChanges) {
  TPieceCanvas canvas;
  const uint64_t start = canvas.getFontGeneration();
  TFont same;
  canvas.setFont(same);  // equal values: no change
  EXPECT_EQ(canvas.getFontGeneration(), start);
  canvas.Save();
  canvas.getFont().setStyle(TFontStyles{fsBold});
  canvas.getPen().setColor(clRed);
  canvas.MoveTo(5, 6);
  canvas.Restore();
  EXPECT_TRUE(canvas.getFont().getStyle().empty());
  EXPECT_EQ(canvas.getPen().getColor(), clBlack);
  EXPECT_EQ(canvas.getPenPos(), (TPoint{0, 0}));
  // The font has its old values again, but the generation does not return to its old number.
  EXPECT_NE(canvas.getFontGeneration(), start);
  TPieceCanvas other;
  EXPECT_NE(other.getFontGeneration(), canvas.getFontGeneration()) << "unique across canvases";
}

TEST(Font, StyledCopyChangesOnce) {
  TFont source, target;
  source.setName(u"Courier");
  int changes = 0;
  target.OnChange = [&](TObject*) { ++changes; };
  target.AssignStyled(source, TFontStyles{fsItalic});
  // The repeat finds nothing to change and stays silent; the first call sets name and style under
  // a single notification.
  target.AssignStyled(source, TFontStyles{fsItalic});
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(target.getName(), u"Courier");
  EXPECT_TRUE(target.getStyle().contains(fsItalic));
}

TEST(Font, SizeConvertsAtTheDevicesResolution) {
  TFont font;
  font.setSize(10);
  // 10 points at 96 pixels per inch are 10 * 96 / 72 = 13.3 pixels, stored as a negative height.
  EXPECT_EQ(font.getHeight(), -13);
  font.setPixelsPerInch(600);
  EXPECT_EQ(font.getHeight(), -13) << "the height stays";
  // The size is derived from the kept height: 13 * 72 / 600 = 1.56, rounded to 2.
  EXPECT_EQ(font.getSize(), 2);
  font.setSize(10);
  EXPECT_EQ(font.getHeight(), -83);
}

TEST(Bitmap, ResizeKeepsPixelsAndPictureReportsChanges) {
  TPicture picture;
  int changes = 0;
  picture.OnChange = [&](TObject*) { ++changes; };
  TBitmap& bitmap = picture.getBitmap();
  bitmap.SetSize(2, 2);
  bitmap.setPixel(1, 1, 0x123456);
  bitmap.SetSize(3, 3);
  EXPECT_EQ(bitmap.getPixel(1, 1), 0x123456u);
  EXPECT_EQ(bitmap.getPixel(2, 2), 0u);
  picture.Assign(nullptr);
  // Assigning null empties the bitmap that the picture already holds, so the reference taken
  // earlier can still be used.
  EXPECT_TRUE(bitmap.Empty());
  // One change each for the two SetSize calls, the setPixel and the Assign.
  EXPECT_EQ(changes, 4);
}

TEST(Colors, ThemeResolvesSystemColoursAndNoColourIsBlack) {
  EXPECT_EQ(ColorToRGB(clNone), clBlack);
  EXPECT_EQ(ColorToRGB(-1), clBlack);
  EXPECT_EQ(ColorToRGB(clRed), clRed);
  // The theme outlives this call and affects every later ColorToRGB of a system colour, so the
  // test puts the default back below. clWindow arrives here as index 5.
  SetColorTheme([](uint32_t index) { return index == 5 ? RGB(1, 2, 3) : clBlack; });
  EXPECT_EQ(ColorToRGB(clWindow), RGB(1, 2, 3));
  SetColorTheme({});
  EXPECT_EQ(ColorToRGB(clWindow), clWhite);
}

}  // namespace
}  // namespace zorva
