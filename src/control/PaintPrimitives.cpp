/*
 * Draws the basic pieces of a line on a canvas: text in chunks, zigzag lines and plain or picture
 * backgrounds. Text and zigzags take a horizontal span, and what lies outside it is skipped where
 * possible without shifting the rest. The functions share no state apart from the canvas they are
 * given.
 */
#include "control/PaintPrimitives.h"

#include <algorithm>

#include "control/PixelMath.h"
#include "text_model/LineFormatter.h"

namespace zorva {

namespace {

constexpr int32_t kFirstDrawnX = -16383;

}  // namespace

void PutText(TCanvas& canvas, TPoint& point, const char16_t* text, int32_t length, int32_t chunk,
             TDrawSpan span) {
  // What cannot show is measured, not drawn.
  while (length > 0 && (point.X < kFirstDrawnX || point.X <= span.Left)) {
    const int32_t n = MeasurePieceLength(text, length, chunk);
    TSize size;
    const bool measured = canvas.TextExtent(text, n, size);
    if (point.X >= kFirstDrawnX && !(measured && point.X + size.cx <= span.Left)) break;
    if (measured) point.X += size.cx;
    text += n;
    length -= n;
  }
  while (length > 0 && point.X < span.Right) {
    const int32_t n = MeasurePieceLength(text, length, chunk);
    canvas.MoveTo(point.X, point.Y);
    canvas.TextOutAtPen(text, n);
    point.X = canvas.getPenPos().X;
    text += n;
    length -= n;
  }
}

// With a 4, y 20 and x from 0 to 10, the stroke runs (0,24), (4,20), (8,24), (10,22). Skipping
// goes by whole periods of 2 * a, so the phase survives: span.Left 21 moves x1 to 16.
void WavyLine(TCanvas& canvas, int32_t x1, int32_t x2, int32_t y, int32_t a, TDrawSpan span) {
  x1 = std::max(x1, -32768);
  x2 = std::min({x2, 32767, std::max(span.Right, x1)});
  a = std::max(a, 1);
  // Whole rises and falls left of the span are passed over.
  if (span.Left > x1 && x1 < x2) x1 += static_cast<int32_t>((std::min(span.Left, x2) - int64_t{x1}) / (2 * a) * (2 * a));
  canvas.MoveTo(x1, y + a);
  bool rising = true;
  while (x1 < x2) {
    const int32_t step = std::min(a, x2 - x1);
    x1 += step;
    // Rising from y + a to y, falling back: a stroke cut at x2 ends on the zigzag.
    canvas.LineTo(x1, rising ? y + a - step : y + step);
    rising = !rising;
  }
}

void BackgroundFill(TCanvas& canvas, const TRect& rect, int32_t y, const TBackground& background) {
  const TBitmap* picture = background.Picture;
  const bool usePicture = picture != nullptr && picture->getWidth() >= 1 && picture->getHeight() >= 1;
  // Colour goes under a fixed picture too small for the view; a tiled one covers the rectangle by
  // itself.
  if (!usePicture || (background.Fixed && (picture->getWidth() < background.ViewWidth ||
                                           picture->getHeight() < background.ViewHeight))) {
    canvas.getBrush().setColor(background.Color);
    canvas.FillRect(rect);
  }
  if (!usePicture) return;
  if (background.Fixed) {
    canvas.DrawBitmap(rect.Left, rect.Top, *picture, {rect.Left, y, rect.Right, y + rect.Height()});
    return;
  }
  const int32_t w = picture->getWidth(), h = picture->getHeight();
  int32_t row = positiveMod(int64_t{y} + background.TopOrigin, h);
  // Only the first row of tiles may start inside the picture: height 50 and row 20 give a 30 pixel
  // strip, then row is 0. The step must use the old row before it is cleared.
  for (int32_t ty = rect.Top; ty < rect.Bottom; ty += h - row, row = 0) {
    int32_t col = positiveMod(int64_t{rect.Left} + background.LeftOrigin, w);
    for (int32_t tx = rect.Left; tx < rect.Right; tx += w - col, col = 0)
      canvas.DrawBitmap(tx, ty, *picture,
                        {col, row, std::min(w, col + rect.Right - tx), std::min(h, row + rect.Bottom - ty)});
  }
}

// Other styles give 1, so the result is never 0.
int32_t DashPeriod(TPenStyle style) {
  switch (style) {
    case psDash:
    case psDashDot:
    case psDashDotDot: return 24;
    case psDot: return 6;
    default: return 1;
  }
}

}  // namespace zorva
