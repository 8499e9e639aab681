/*
 * Translates colours and copy modes into the values QPainter works with.
 */
#include "qt/QtDrawingTools.h"

namespace zorva::qt {

QColor ToQColor(TColor color) {
  // System colours have to be resolved to RGB before their channels can be read.
  const TColor rgb = ColorToRGB(color);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

QPainter::CompositionMode ToCompositionMode(TCopyMode mode) {
  switch (mode) {
    case TCopyMode::cmAnd: return QPainter::RasterOp_SourceAndDestination;
    case TCopyMode::cmXor: return QPainter::RasterOp_SourceXorDestination;
    case TCopyMode::cmCopy: break;
  }
  return QPainter::CompositionMode_Source;
}

}  // namespace zorva::qt
