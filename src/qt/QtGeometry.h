// Rectangles between the platform's form (right and bottom exclusive) and Qt's.
#pragma once

#include <QRect>

#include "platform/core/Geometry.h"

namespace zorva::qt {

inline QRect ToQRect(const TRect& r) { return {r.Left, r.Top, r.Width(), r.Height()}; }
inline TRect ToTRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace zorva::qt
