/*
 * Lets a windowless control draw on its parent's canvas: PaintOn lends it to Paint, and getCanvas
 * otherwise asks the parent's window host.
 */
#include "platform/window/GraphicControl.h"

#include "platform/window/PaintCanvasGuard.h"
#include "platform/window/WinControl.h"

namespace zorva {

TCanvas* TGraphicControl::getCanvas() const {
  if (paintCanvas_) return paintCanvas_;
  IWindowHost* host = getParent() ? getParent()->getWindowHost() : nullptr;
  return host ? host->GetCanvas() : nullptr;
}

void TGraphicControl::PaintOn(TCanvas& canvas) {
  TPaintCanvasGuard guard(paintCanvas_, canvas);
  Paint();
}

}  // namespace zorva
