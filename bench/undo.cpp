// Undo and search on large documents: a 10 k-character typing run undone in one step;
// select-all, delete and undo of 100 MB against loading it (goal: at most twice the load);
// saving that history; a search that finds nothing in 100 MB, with and without case
// matching (goal: 1 GB/s of text).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>

#include <unistd.h>

#include "BenchSupport.h"
#include "HeadlessMemo.h"
#include "platform/headless/MeasuringCanvas.h"

namespace zorva::bench {
namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The memory the process holds now, in MB.
double residentMB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// A control in a headless window, formatting in the background.
struct TWindowedMemo : THeadlessMemo<TMeasuringCanvas> {
  TWindowedMemo() {
    memo.HandleNeeded();
    memo.setUndoMaxSpace(0);  // keep whatever the edits remove
  }
  double load(const std::string& path) {
    TFileStream in(fromUtf8(path), fmOpenRead);
    const auto start = Clock::now();
    memo.LoadFromStream(in, true);
    return seconds(start);
  }
};

void BM_TypingRunThenUndo(benchmark::State& state) {
  TWindowedMemo w;
  w.load(ShortLinesFile(int64_t{1} << 20));
  double undo = 0;
  for (auto _ : state) {
    w.memo.setSelStart(w.memo.getCharCount() / 2);
    for (int i = 0; i < 10000; ++i) w.memo.SetSelTextBuf(i % 60 == 59 ? u" " : u"x");
    const auto start = Clock::now();
    w.memo.Undo();
    undo = seconds(start);
  }
  state.counters["undo_ms"] = undo * 1000;
  state.counters["entries"] = w.memo.getUndoCount();
}
BENCHMARK(BM_TypingRunThenUndo)->Unit(benchmark::kMillisecond);

// One document and its history for the 100 MB cases: loaded, all of it deleted, the history
// saved, the deletion undone.
struct TLargeHistory {
  TWindowedMemo w;
  double load = 0, remove = 0, save = 0, undo = 0;
  double loadedMB = 0, undoneMB = 0;  // resident after loading and after the undo
  int64_t savedBytes = 0;
  TLargeHistory() {
    load = w.load(ShortLinesFile(int64_t{100} << 20));
    loadedMB = residentMB();
    w.memo.SelectAll();
    auto start = Clock::now();
    w.memo.ClearSelection();
    remove = seconds(start);
    {
      TMemoryStream out;
      start = Clock::now();
      w.memo.SaveUndo(out);
      save = seconds(start);
      savedBytes = out.getSize();
    }
    start = Clock::now();
    w.memo.Undo();
    undo = seconds(start);
    undoneMB = residentMB();
    undoneMB = residentMB();
  }
};
TLargeHistory& largeHistory() {
  static TLargeHistory history;
  return history;
}

void BM_SelectAllDeleteUndo100MB(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(largeHistory().undo);
  const TLargeHistory& h = largeHistory();
  state.counters["load_ms"] = h.load * 1000;
  state.counters["delete_ms"] = h.remove * 1000;
  state.counters["undo_ms"] = h.undo * 1000;
  state.counters["x_load"] = (h.remove + h.undo) / h.load;  // goal: at most 2
  state.counters["loaded_MB"] = h.loadedMB;
  state.counters["undone_MB"] = h.undoneMB;  // the history keeps only the range to delete again
}
BENCHMARK(BM_SelectAllDeleteUndo100MB)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SaveUndo100MB(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(largeHistory().save);
  const TLargeHistory& h = largeHistory();
  state.counters["save_ms"] = h.save * 1000;
  state.counters["MB_per_s"] = static_cast<double>(h.savedBytes) / h.save / 1e6;
}
BENCHMARK(BM_SaveUndo100MB)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FindMiss100MB(benchmark::State& state) {
  TZorvaMemo& memo = largeHistory().w.memo;
  const bool matchCase = state.range(0) != 0;
  for (auto _ : state) benchmark::DoNotOptimize(memo.FindTxt(u"zebra", true, matchCase, false, true));
  state.SetBytesProcessed(int64_t{memo.getCharCount()} * state.iterations());  // one byte a character: goal 1 GB/s
}
BENCHMARK(BM_FindMiss100MB)->Arg(1)->Arg(0)->ArgName("match_case")->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace zorva::bench

BENCHMARK_MAIN();
