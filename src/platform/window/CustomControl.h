// TCustomControl: a windowed control that paints itself in Paint.
#pragma once

#include "platform/window/WinControl.h"

namespace zorva {

class TCustomControl : public TWinControl {
 public:
  using TWinControl::TWinControl;

  const char* ClassName() const override { return "TCustomControl"; }

  // Inside Paint the canvas being painted on; otherwise the window's measuring canvas.
  // Null without a window or when the host has no canvas.
  TCanvas* getCanvas() const;

 protected:
  virtual void Paint() {}
  // The area Paint has to cover (client coordinates); valid inside Paint.
  const TRect& getPaintRect() const { return paintRect_; }

  void PaintWindow(TCanvas& canvas, const TRect& paintRect) override;

 private:
  TCanvas* paintCanvas_ = nullptr;
  TRect paintRect_;
};

}  // namespace zorva
