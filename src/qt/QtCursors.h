// The platform's cursors as Qt cursor shapes.
#pragma once

#include <Qt>

#include "platform/window/Cursors.h"

namespace zorva::qt {

// Standard shapes map to their Qt shape; the default and cursors without a shape of their
// own (application cursors included) are the arrow.
Qt::CursorShape CursorShapeOf(TCursor cursor);

}  // namespace zorva::qt
