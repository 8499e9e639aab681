// The platform's cursors as Qt cursors: standard shapes as Qt's shapes, the library's own
// (drag-copy, right arrow) drawn here.
#pragma once

#include <QCursor>
#include <Qt>

#include "platform/window/Cursors.h"

namespace zorva::qt {

// Standard shapes map to their Qt shape; the default and cursors without a shape of their
// own (application cursors included) are the arrow.
Qt::CursorShape CursorShapeOf(TCursor cursor);

// The cursor to show: the library's own shapes as bitmaps, the others by CursorShapeOf.
// Needs a QGuiApplication.
QCursor CursorOf(TCursor cursor);

}  // namespace zorva::qt
