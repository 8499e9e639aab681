// Loading 100 MB / 2 M paragraphs into a control with background formatting: how long the
// call takes against a plain load of the store, how long until everything is formatted, and
// the longest single background step.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchSupport.h"
#include "control/ZorvaMemo.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/MeasuringCanvas.h"

namespace zorva::bench {
namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Times each background step: the message is announced before and after its handling.
struct TStepTimer : IzmsNotify {
  TZorvaMemo* memo = nullptr;
  Clock::time_point started;
  double longest = 0;
  int steps = 0;
  void Notify(TComponent*, TzmEvents events) override {
    if (memo->WinMsg.Msg != ZM_UPDATEBKG) return;
    if (events.contains(zmeMessage)) {
      started = Clock::now();
    } else {
      longest = std::max(longest, seconds(started));
      ++steps;
    }
  }
};

void BM_ControlLoad100MB(benchmark::State& state) {
  const std::string path = ShortLinesFile(int64_t{100} << 20);
  TVirtualClock timers;
  SetTickSource(nullptr);  // formatting budgets run on real time
  TMeasuringCanvas canvas;
  canvas.Logging = false;
  THeadlessHostFactory factory(timers, &canvas);

  const double storeLoad = StoreLoadSeconds(path, 2);

  double call = 0, complete = 0, longestStep = 0;
  int steps = 0;
  for (auto _ : state) {
    TZorvaMemo memo(nullptr);
    memo.setHostFactory(&factory);
    memo.SetBounds(0, 0, 900, 600);
    memo.HandleNeeded();
    TStepTimer timer;
    timer.memo = &memo;
    memo.getMsgList().Add(&timer);
    TFileStream in(fromUtf8(path), fmOpenRead);
    const auto start = Clock::now();
    memo.LoadFromStream(in, true);
    call = seconds(start);
    const int32_t count = memo.getParagraphCount();
    factory.PumpUntil([&] { return memo.getFormatCompleted() == count; }, std::chrono::minutes(5));
    complete = seconds(start);
    longestStep = timer.longest;
    steps = timer.steps;
    memo.getMsgList().Remove(&timer);
  }
  state.counters["call_ms"] = call * 1000;
  state.counters["store_load_ms"] = storeLoad * 1000;
  state.counters["x_store_load"] = call / storeLoad;
  state.counters["complete_ms"] = complete * 1000;
  state.counters["longest_step_ms"] = longestStep * 1000;
  state.counters["steps"] = steps;
}

BENCHMARK(BM_ControlLoad100MB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zorva::bench

BENCHMARK_MAIN();
