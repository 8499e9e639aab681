// Points a control's paint canvas at the canvas being painted on for one paint, and back
// to none afterwards, also when painting throws.
#pragma once

namespace zorva {

class TCanvas;

class TPaintCanvasGuard {
 public:
  TPaintCanvasGuard(TCanvas*& slot, TCanvas& canvas) : slot_(slot) { slot_ = &canvas; }
  ~TPaintCanvasGuard() { slot_ = nullptr; }
  TPaintCanvasGuard(const TPaintCanvasGuard&) = delete;
  TPaintCanvasGuard& operator=(const TPaintCanvasGuard&) = delete;

 private:
  TCanvas*& slot_;
};

}  // namespace zorva
