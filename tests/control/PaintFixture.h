// A control on the headless backend that paints into a recording canvas: 7 pixels per unit,
// lines 14 high with the baseline at 10, margins 8.
#pragma once

#include <gtest/gtest.h>

#include "control/ZorvaMemo.h"
#include "platform/core/Clock.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/RecordingCanvas.h"
#include "text_model/DynStyle.h"

namespace zorva::test {

struct PaintFixture : ::testing::Test {
  TVirtualClock clock{1000};
  TRecordingCanvas canvas;
  THeadlessHostFactory factory{clock, &canvas};
  TZorvaMemo memo{nullptr};

  PaintFixture() {
    canvas.Logging = false;
    memo.setHostFactory(&factory);
    memo.setBorderStyle(bsNone);
    memo.setUpdateMode(umImmediate);
    memo.SetBounds(0, 0, 400, 100);
  }
  void show(UnicodeView text) {
    memo.HandleNeeded();
    memo.setText(text);
    paint();
  }
  // Repaints rect (the whole client area by default) and keeps only that paint's calls.
  void paint(const TRect* rect = nullptr) {
    factory.PumpMessages();
    canvas.ClearDrawLog();
    if (rect) memo.InvalidateRect(*rect, false);
    else memo.Invalidate();
    factory.PumpMessages();
  }
  // Calls of a kind composed in line bitmaps (surface > 0) or drawn on the window (0).
  std::vector<TDrawCall> lineCalls(TDrawKind kind) const {
    std::vector<TDrawCall> out;
    for (const TDrawCall& c : const_cast<TRecordingCanvas&>(canvas).DrawLog())
      if (c.Kind == kind && c.Surface > 0) out.push_back(c);
    return out;
  }
  std::vector<TDrawCall> windowCalls(TDrawKind kind) { return canvas.CallsOf(kind, 0); }
  std::vector<TDrawCall> texts() const { return lineCalls(TDrawKind::Text); }
  // A styled run over [from, to) of the text.
  void setRun(int32_t from, int32_t to, DynInfoRec rec) {
    TZorvaNavigator a(&memo), b(&memo);
    a.setPos(from);
    b.setPos(to);
    SetDynStyleP(memo.getIParList(), a, b, rec, true, true);
    memo.EndModifications();
  }
  static DynInfoRec colours(TColor fore, TColor back) {
    DynInfoRec rec;
    rec.Level = -1;
    rec.Foregnd = fore;
    rec.Backgnd = back;
    return rec;
  }
};

}  // namespace zorva::test
