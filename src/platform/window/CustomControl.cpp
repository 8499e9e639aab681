/*
 * Lends the canvas passed to PaintWindow to Paint, storing the paint rectangle first; getCanvas
 * prefers that canvas over the host's.
 */
#include "platform/window/CustomControl.h"

#include "platform/window/PaintCanvasGuard.h"

namespace zorva {

TCanvas* TCustomControl::getCanvas() const {
  if (paintCanvas_) return paintCanvas_;
  return getWindowHost() ? getWindowHost()->GetCanvas() : nullptr;
}

void TCustomControl::PaintWindow(TCanvas& canvas, const TRect& paintRect) {
  TPaintCanvasGuard guard(paintCanvas_, canvas);
  paintRect_ = paintRect;
  Paint();
}

}  // namespace zorva
