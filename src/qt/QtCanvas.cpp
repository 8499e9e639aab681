/*
 * Measures text and draws text and lines with a QPainter. Text goes through face(), which keeps
 * the current font's face until FontChanged drops it. DoTextOut works out the width, fills the
 * background of opaque text, then has drawRun or drawUnitsAt draw what lies within the span from
 * glyphSpan. Without a painter, text is still measured but nothing is drawn.
 */
#include "qt/QtCanvas.h"

#include <QPaintDevice>
#include <QPointF>
#include <QRect>
#include <algorithm>
#include <numeric>
#include <string_view>

#include "qt/QtDrawingTools.h"
#include "qt/QtLines.h"

namespace zorva::qt {

namespace {

std::shared_ptr<TQtFontCache> cacheOrNew(std::shared_ptr<TQtFontCache> fonts) {
  return fonts ? std::move(fonts) : std::make_shared<TQtFontCache>();
}


}  // namespace

TQtCanvas::TQtCanvas(std::shared_ptr<TQtFontCache> fonts) : fonts_(cacheOrNew(std::move(fonts))) {}

TQtCanvas::TQtCanvas(QPainter& painter, std::shared_ptr<TQtFontCache> fonts)
    : fonts_(cacheOrNew(std::move(fonts))), painter_(&painter) {
  if (const QPaintDevice* device = painter.device()) Resize(device->width(), device->height());
}

TQtCanvas::TQtCanvas(int32_t width, int32_t height, QImage::Format format, std::shared_ptr<TQtFontCache> fonts)
    : fonts_(cacheOrNew(std::move(fonts))), ownsImage_(true), imageFormat_(format) {
  Resize(width, height);
}

TQtCanvas::~TQtCanvas() = default;

TQtFontFace& TQtCanvas::face() {
  if (face_ == nullptr) {
    const TFont& font = getFont();
    face_ = &fonts_->Face(font);
    faceName_ = font.getName();
    faceHeight_ = font.getHeight();
    faceStyle_ = font.getStyle();
  }
  return *face_;
}

// A new colour alone keeps the face, since DoTextOut sets the colour on the painter's pen each
// time.
void TQtCanvas::FontChanged() {
  const TFont& font = getFont();
  if (font.getHeight() != faceHeight_ || font.getStyle() != faceStyle_ || font.getName() != faceName_) face_ = nullptr;
}

bool TQtCanvas::DoTextExtent(const char16_t* text, int32_t count, TSize& size) {
  TQtFontFace& f = face();
  size = {f.Extent(std::u16string_view(text, static_cast<size_t>(count))), f.getTextMetric().Height};
  return true;
}

bool TQtCanvas::DoCharWidths(char16_t first, char16_t last, int32_t* widths) {
  const TQtFontFace& f = face();
  // The counter is wider than char16_t: with last at 0xFFFF a 16-bit one would wrap to 0 and never
  // stop.
  for (uint32_t c = first; c <= last; ++c) *widths++ = f.CharWidth(static_cast<char16_t>(c));
  return true;
}

TTextMetric TQtCanvas::DoTextMetrics() { return face().getTextMetric(); }

// Measures in the same pieces as drawRun, so the width matches the distance the drawing covers.
int32_t TQtCanvas::runWidth(const char16_t* text, int32_t count) {
  int32_t width = 0;
  for (int32_t done = 0; done < count; done += kMaxExtentChars) {
    const int32_t piece = std::min(kMaxExtentChars, count - done);
    width += face().Extent(std::u16string_view(text + done, static_cast<size_t>(piece)));
  }
  return width;
}

// Returns where following text starts, with or without a painter: x 10 and advances 7, 7 and 8
// give 32.
int32_t TQtCanvas::DoTextOut(int32_t x, int32_t baseline, const char16_t* text, int32_t count,
                             const int32_t* advances) {
  const int32_t width = advances != nullptr ? std::accumulate(advances, advances + count, 0) : runWidth(text, count);
  if (painter_ == nullptr) return x + width;
  if (IsTextOpaque()) {
    const TTextMetric& metric = face().getTextMetric();
    // Baseline 20, Ascent 12 and Height 15 fill rows 8 to 22, before the glyphs go on top.
    painter_->fillRect(QRect(x, baseline - metric.Ascent, width, metric.Height), ToQColor(getBrush().getColor()));
  }
  painter_->setPen(ToQColor(getFont().getColor()));
  const TQtXSpan shown = glyphSpan(width);
  if (advances != nullptr) {
    drawUnitsAt(x, baseline, text, count, advances, shown);
  } else {
    drawRun(x, baseline, text, count, shown);
  }
  return x + width;
}

TQtXSpan TQtCanvas::glyphSpan(int32_t width) {
  constexpr TQtXSpan kAll{-1e9, 1e9};
  const QPaintDevice* device = painter_->device();
  if (device == nullptr || width <= device->width()) return kAll;  // little to leave out
  bool invertible = false;
  // Maps the device area back to the coordinates the text is drawn in. A transform that cannot be
  // inverted gives no such area, so nothing is left out.
  const QTransform toLogical = painter_->combinedTransform().inverted(&invertible);
  if (!invertible) return kAll;
  QRectF area = toLogical.mapRect(QRectF(0, 0, device->width(), device->height()));
  if (painter_->hasClipping()) area &= painter_->clipBoundingRect();
  // Ink stays within this much of a glyph's origin.
  const TTextMetric& metric = face().getTextMetric();
  // Height 15 and MaxCharWidth 10 give a reach of 50, so an area from 0 to 800 becomes -50 to 850.
  const qreal reach = 2.0 * (metric.Height + metric.MaxCharWidth);
  return {area.left() - reach, area.right() + reach};
}

void TQtCanvas::drawRun(int32_t x, int32_t baseline, const char16_t* text, int32_t count, TQtXSpan shown) {
  TQtFontFace& f = face();
  // Pieces left of the span are still measured, as their width moves x. With a span of -50 to 850,
  // pieces 600 wide and x at -1300, the first two end at -700 and -100 and are skipped, the next
  // two are drawn, and the loop stops at 1100.
  for (int32_t done = 0; done < count && x <= shown.Right; done += kMaxExtentChars) {
    const std::u16string_view piece(text + done, static_cast<size_t>(std::min(kMaxExtentChars, count - done)));
    const int32_t width = f.Extent(piece);
    if (x + width >= shown.Left) DrawLaidRun(*painter_, f.LaidRun(piece), QPointF(x, baseline), shown);
    x += width;
  }
}

// Each character (a surrogate pair is one) at the place its advances give it.
void TQtCanvas::drawUnitsAt(int32_t x, int32_t baseline, const char16_t* text, int32_t count,
                            const int32_t* advances, TQtXSpan shown) {
  TQtFontFace& f = face();
  for (int32_t i = 0; i < count && x <= shown.Right;) {
    // The bounds check comes first, so text[i + 1] is not read past the end; a lone surrogate goes
    // out as one unit.
    const int32_t units = i + 1 < count && isHighSurrogate(text[i]) && isLowSurrogate(text[i + 1]) ? 2 : 1;
    if (x >= shown.Left)
      DrawLaidRun(*painter_, f.LaidRun(std::u16string_view(text + i, static_cast<size_t>(units))),
                  QPointF(x, baseline), shown);
    // Each half of a pair has its own advance: 9 and 0 move x by 9.
    for (int32_t k = 0; k < units; ++k) x += advances[i + k];
    i += units;
  }
}

void TQtCanvas::DoLine(TPoint from, TPoint to) {
  if (painter_ == nullptr) return;
  if (getPenMode() == TCopyMode::cmCopy) {
    DrawPenLine(*painter_, getPen(), from, to);
    return;
  }
  // The mode is restored afterwards, or later drawing on this painter would be combined with the
  // pixels below it too. Pen modes other than cmCopy and cmAnd are drawn as exclusive or.
  const QPainter::CompositionMode mode = painter_->compositionMode();
  painter_->setCompositionMode(getPenMode() == TCopyMode::cmAnd ? QPainter::RasterOp_SourceAndDestination
                                                                : QPainter::RasterOp_SourceXorDestination);
  DrawPenLine(*painter_, getPen(), from, to);
  painter_->setCompositionMode(mode);
}

}  // namespace zorva::qt
