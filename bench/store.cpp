// Loading and saving documents through the paragraph store.
#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchSupport.h"
#include "text_model/ParagraphsList.h"

namespace zorva::bench {
namespace {

// Mebibytes, so the rates below are bytes divided by 1048576 per second.
constexpr int64_t kMB = 1 << 20;

void load(TParagraphsList& list, const std::string& path) {
  TFileStream in(fromUtf8(path), fmOpenRead);
  TzmsLineBreak lineBreak = zsbCRLF;
  list.LoadFromStream(in, true, 0, false, lineBreak);
}

// Times each load by itself and reports the fastest one, set against the time CopyBoundSeconds
// gives for the same path.
void reportLoad(benchmark::State& state, const std::string& path, int64_t bytes) {
  const double bound = CopyBoundSeconds(path);
  // Starts far above any real time, so the first iteration replaces it.
  double best = 1e9;
  int32_t paragraphs = 0;
  double bytesPerParagraph = 0;
  for (auto _ : state) {
    // Sampled before the clock starts, so taking the heap reading does not count in the measured
    // seconds.
    const int64_t heapBefore = HeapInUse();
    const auto start = std::chrono::steady_clock::now();
    TParagraphsList list;
    load(list, path);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = std::min(best, seconds);
    paragraphs = list.getCount();
    // fTextLen counts two units for the break between neighbouring paragraphs, and a UTF-16 unit
    // is two bytes. With 3 paragraphs and fTextLen 34, the text is 34 - 4 = 30 units, or 60 bytes.
    // What the heap grew by beyond that is the cost of the structure.
    const int64_t textBytes = static_cast<int64_t>(list.fTextLen - 2 * (paragraphs - 1)) * 2;
    bytesPerParagraph = static_cast<double>(HeapInUse() - heapBefore - textBytes) / paragraphs;
    state.PauseTiming();
    // Emptied while the timer is paused, so freeing the paragraphs stays out of the time the
    // benchmark library reports.
    list.CleanUp();
    state.ResumeTiming();
  }
  state.counters["MB/s"] = static_cast<double>(bytes) / kMB / best;
  state.counters["bound_MB/s"] = static_cast<double>(bytes) / kMB / bound;
  // A ratio of times: 1 is as fast as the bound, 3 takes three times as long.
  state.counters["x_bound"] = best / bound;
  state.counters["paragraphs"] = paragraphs;
  state.counters["B/par_beyond_text"] = bytesPerParagraph;
}

// Loads the list once, before the loop, so that only saving is timed.
void reportSave(benchmark::State& state, const std::string& path, int64_t bytes) {
  const double bound = CopyBoundSeconds(path);
  TParagraphsList list;
  load(list, path);
  const std::string out = path + ".saved";
  double best = 1e9;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // Creating the file is part of the measured time. Closing it is not part of best, because the
    // clock is read while the stream is still open.
    TFileStream file(fromUtf8(out), fmCreate);
    list.SaveToStream(file, true, false, false, zsbCRLF);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::remove(out.c_str());
  // The rate uses the size of the source file, not the size of what was written.
  state.counters["MB/s"] = static_cast<double>(bytes) / kMB / best;
  state.counters["x_bound"] = best / bound;
}

void BM_LoadShortLines100MB(benchmark::State& state) {
  const int64_t bytes = 100 * kMB;
  reportLoad(state, ShortLinesFile(bytes), bytes);
}
void BM_LoadSingleLine20MB(benchmark::State& state) {
  const int64_t bytes = 20 * kMB;
  reportLoad(state, SingleLineFile(bytes), bytes);
}
void BM_SaveShortLines100MB(benchmark::State& state) {
  const int64_t bytes = 100 * kMB;
  reportSave(state, ShortLinesFile(bytes), bytes);
}
void BM_SaveSingleLine20MB(benchmark::State& state) {
  const int64_t bytes = 20 * kMB;
  reportSave(state, SingleLineFile(bytes), bytes);
}

BENCHMARK(BM_LoadShortLines100MB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadSingleLine20MB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaveShortLines100MB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaveSingleLine20MB)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace zorva::bench

BENCHMARK_MAIN();
