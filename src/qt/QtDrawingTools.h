// The canvas's colours and copy modes as Qt drawing settings.
#pragma once

#include <QColor>
#include <QPainter>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Colors.h"

namespace zorva::qt {

// Any colour, system colours through the theme.
QColor ToQColor(TColor color);

QPainter::CompositionMode ToCompositionMode(TCopyMode mode);

}  // namespace zorva::qt
