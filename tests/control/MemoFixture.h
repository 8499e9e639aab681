// A control on the headless backend: virtual clock, measuring canvas, message pump.
#pragma once

#include <gtest/gtest.h>

#include "control/ZorvaMemo.h"
#include "platform/core/Clock.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/MeasuringCanvas.h"

namespace zorva::test {

struct MemoFixture : ::testing::Test {
  TVirtualClock clock{1000};
  TMeasuringCanvas canvas;
  THeadlessHostFactory factory{clock, &canvas};
  TZorvaMemo memo{nullptr};

  MemoFixture() {
    canvas.Logging = false;
    memo.setHostFactory(&factory);
    memo.SetBounds(0, 0, 400, 300);
  }
  // Creates the window (and with umBackground the format thread).
  void showWindow() { memo.HandleNeeded(); }
};

// Records the events it is told of.
struct TRecordingListener : IzmsNotify {
  std::vector<TzmEvents> events;
  std::function<void()> onNotify;
  void Notify(TComponent*, TzmEvents e) override {
    events.push_back(e);
    if (onNotify) onNotify();
  }
};

}  // namespace zorva::test
