// Drawing steps of the painter: text in bounded chunks, the wavy underline, the background,
// the dash period of the right margin line.
#pragma once

#include <cstdint>

#include "platform/graphics/Canvas.h"

namespace zorva {

// The x span that drawing reaches: what lies wholly outside it cannot show.
struct TDrawSpan {
  int32_t Left = INT32_MIN;
  int32_t Right = INT32_MAX;
};

// Draws length units with the baseline at point in chunks of at most chunk units (a chunk
// never ends inside a surrogate pair). Chunks that end at or before span.Left, or begin
// before x = -16383, are measured, not drawn; drawing stops once x reaches span.Right.
// point.X moves past what was drawn or measured.
void PutText(TCanvas& canvas, TPoint& point, const char16_t* text, int32_t length, int32_t chunk, TDrawSpan span);

// A zigzag of amplitude a from x1 to x2 between y and y + a, starting at (x1, y + a) and
// ending on the zigzag at x2; x is kept within -32768..32767. Of it only the strokes within
// span are drawn, where the whole zigzag puts them.
void WavyLine(TCanvas& canvas, int32_t x1, int32_t x2, int32_t y, int32_t a, TDrawSpan span = {});

// What lies behind the text: a colour, or a picture tiled over the document plane (scrolled
// by the origins) or fixed to the window.
struct TBackground {
  const TBitmap* Picture = nullptr;  // null: the colour alone
  bool Fixed = false;
  TColor Color = 0;
  int32_t LeftOrigin = 0;
  int32_t TopOrigin = 0;
  int32_t ViewWidth = 0;   // the width of a composed line
  int32_t ViewHeight = 0;  // the client height
};

// Fills rect of canvas with the background; y is the client y of rect's top.
void BackgroundFill(TCanvas& canvas, const TRect& rect, int32_t y, const TBackground& background);

// The length of one dash pattern of a pen style, in pixels.
int32_t DashPeriod(TPenStyle style);

// Keeps a coordinate within what drawing takes.
inline int32_t clamp16(int64_t v) { return static_cast<int32_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

}  // namespace zorva
