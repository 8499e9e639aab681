/*
 * Draws a line in one of two ways, chosen by pen width. Thin lines are computed pixel by pixel,
 * with dashPattern and dashOn deciding which pixels are set, so neither the end pixel nor the dash
 * lengths depend on Qt's own line drawing. Wide lines go to Qt as solid strokes.
 */
#include "qt/QtLines.h"

#include <QList>
#include <QPen>
#include <QPoint>
#include <cstdlib>
#include <span>

#include "qt/QtDrawingTools.h"

namespace zorva::qt {

namespace {

// Alternating on and off lengths in pixels; empty for a solid line.
std::span<const int> dashPattern(TPenStyle style) {
  // Static storage keeps the arrays alive behind the returned spans.
  static constexpr int kDash[] = {18, 6};
  static constexpr int kDot[] = {3, 3};
  static constexpr int kDashDot[] = {9, 6, 3, 6};
  static constexpr int kDashDotDot[] = {9, 3, 3, 3, 3, 3};
  static constexpr int kAlternate[] = {1, 1};
  switch (style) {
    case psDash: return kDash;
    case psDot: return kDot;
    case psDashDot: return kDashDot;
    case psDashDotDot: return kDashDotDot;
    case psAlternate: return kAlternate;
    case psSolid:
    case psClear:
    case psInsideFrame:
    case psUserStyle: break;
  }
  return {};
}

// Whether pixel number step of the line is inside a dash.
bool dashOn(std::span<const int> pattern, int step) {
  if (pattern.empty()) return true;
  int period = 0;
  for (int length : pattern) period += length;
  // With the dot pattern, step 10 falls at 10 % 6 = 4, which is 1 into the second length. Odd
  // entries are gaps, so the pixel is off.
  int at = step % period;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (at < pattern[i]) return i % 2 == 0;
    at -= pattern[i];
  }
  return false;
}

// Bresenham's pixels from `from`, stopping before `to`.
QList<QPoint> thinLinePixels(TPoint from, TPoint to, std::span<const int> pattern) {
  const int dx = std::abs(to.X - from.X);
  const int dy = -std::abs(to.Y - from.Y);
  const int sx = from.X < to.X ? 1 : -1;
  const int sy = from.Y < to.Y ? 1 : -1;
  QList<QPoint> pixels;
  int x = from.X;
  int y = from.Y;
  // dy is held negative, so one error term serves both axes. From (0,0) to (3,1) it starts at 2,
  // and the pixels are (0,0), (1,0) and (2,1).
  int error = dx + dy;
  for (int step = 0; x != to.X || y != to.Y; ++step) {
    if (dashOn(pattern, step)) pixels.append(QPoint(x, y));
    // Both tests must use the error from before this step; a diagonal step passes both.
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
  return pixels;
}

}  // namespace

void DrawPenLine(QPainter& painter, const TPen& pen, TPoint from, TPoint to) {
  if (pen.getStyle() == psClear || from == to) return;
  if (pen.getWidth() > 1) {
    QPen wide(ToQColor(pen.getColor()), pen.getWidth(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(wide);
    painter.drawLine(from.X, from.Y, to.X, to.Y);
    return;
  }
  QPen thin(ToQColor(pen.getColor()), 1);
  // A cosmetic pen stays one device pixel wide under any painter scaling.
  thin.setCosmetic(true);
  painter.setPen(thin);
  const QList<QPoint> pixels = thinLinePixels(from, to, dashPattern(pen.getStyle()));
  painter.drawPoints(pixels.constData(), static_cast<int>(pixels.size()));
}

}  // namespace zorva::qt
