// TGraphicControl: a windowless control painted by its parent window, inside the parent's
// WM_PAINT. The canvas is the parent's: Paint draws in the parent's client coordinates,
// within getBoundsRect().
#pragma once

#include "platform/window/Control.h"

namespace zorva {

class TCanvas;

class TGraphicControl : public TControl {
 public:
  using TControl::TControl;

  const char* ClassName() const override { return "TGraphicControl"; }

  // Inside Paint the canvas being painted on; otherwise the parent window's measuring
  // canvas. Null without a parent window or when its host has no canvas.
  TCanvas* getCanvas() const;
  // Paints on canvas: the parent window's in its WM_PAINT, or a host's that shows the
  // control outside a parent window.
  void PaintOn(TCanvas& canvas);

 protected:
  virtual void Paint() {}

 private:

  TCanvas* paintCanvas_ = nullptr;
};

}  // namespace zorva
