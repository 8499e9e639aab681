// Lines with a pen, as the device draws them: from the start point up to, not including,
// the end pixel.
#pragma once

#include <QPainter>

#include "platform/core/Geometry.h"
#include "platform/graphics/Pen.h"

namespace zorva::qt {

// A pen of width 1 sets the pixels of the line one by one, in the dash pattern of its style
// counted from the start (dash 18-6, dot 3-3, dash-dot 9-6-3-6, dash-dot-dot 9-3-3-3-3-3,
// alternate 1-1; the others solid). A wider pen draws a solid line with round caps. A clear
// pen draws nothing.
void DrawPenLine(QPainter& painter, const TPen& pen, TPoint from, TPoint to);

}  // namespace zorva::qt
