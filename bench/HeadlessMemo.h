// A control on the headless backend as the benchmarks use it: 900 × 600, timers on a virtual
// clock, formatting budgets on real time.
#pragma once

#include "control/ZorvaMemo.h"
#include "platform/core/Clock.h"
#include "platform/headless/HeadlessHost.h"

namespace zorva::bench {

template <typename Canvas>
struct THeadlessMemo {
  TVirtualClock timers;
  Canvas canvas;
  THeadlessHostFactory factory{timers, &canvas};
  TZorvaMemo memo{nullptr};

  THeadlessMemo() {
    SetTickSource(nullptr);
    canvas.Logging = false;
    memo.setHostFactory(&factory);
    memo.SetBounds(0, 0, 900, 600);
  }
};

}  // namespace zorva::bench
