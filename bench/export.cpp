// Export: 10 MiB of this machine's C and C++ headers, highlighted by the C++ highlighter, as
// HTML and RTF against
// loading them, with the memory the export holds beyond the loaded document; a 5 MB line of
// "&" and double blanks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "BenchSupport.h"
#include "HighlightedMemo.h"
#include "highlighters/CPPFileHighlighting.h"
#include "output/ZorvaToFormat.h"
#include "platform/core/OutputStream.h"

namespace zorva::bench {
namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

constexpr size_t kDocumentUnits = (size_t{10} << 20);  // 10 Mi characters: 10 MiB of source

// The machine's headers, or the C-like source where there are none.
UnicodeString headerSource(size_t units) {
  UnicodeString text = CppHeadersText(static_cast<int64_t>(units));
  return text.empty() ? cLikeSource(units) : text;
}

// Counts the bytes and samples the heap at each write, where the sinks hold the most.
class TCountingStream : public TOutputStream {
 public:
  explicit TCountingStream(int64_t heapBase) : base_(heapBase) {}
  int64_t Write(const void*, int64_t count) override {
    position_ += count;
    peak_ = std::max(peak_, HeapInUse() - base_);
    return count;
  }
  int64_t bytes() const { return position_; }
  int64_t peak() const { return peak_; }

 private:
  int64_t base_;
  int64_t peak_ = 0;
};

// Unwrapped, formatted when needed, with the C++ highlighter.
struct TCppMemo {
  std::unique_ptr<TCPPHighlighter> cpp = ReadableCPPHighlighter();
  TZorvaMemo memo{nullptr};
  TCppMemo() {
    memo.setUpdateMode(umOnNeed);
    memo.setWordWrap(false);
    memo.setHighlighter(cpp.get());
  }
};

struct TLoadedSource : TCppMemo {
  UnicodeString text = headerSource(kDocumentUnits);
  double loadSeconds = 0;
  TLoadedSource() {
    const auto start = Clock::now();
    LoadText(memo, text);
    loadSeconds = seconds(start);
    memo.DoDynParse(0, memo.getParagraphCount() - 1, false);
  }
};

double bestLoadSeconds = 0;  // set by the load benchmark, which runs first

TLoadedSource& source() {
  static TLoadedSource loaded;
  return loaded;
}

void exportDocument(benchmark::State& state, TZorvaToFormattedText& exporter, TZorvaMemo& memo, double sourceBytes,
                    double loadSeconds) {
  exporter.setZorvaMemo(&memo);
  double best = 1e9;
  int64_t out = 0;
  int64_t peak = 0;
  for (auto _ : state) {
    TCountingStream sink(HeapInUse());
    const auto start = Clock::now();
    exporter.SaveToStream(sink, true, false);
    best = std::min(best, seconds(start));
    out = sink.bytes();
    peak = std::max(peak, sink.peak());
  }
  state.counters["MB/s"] = sourceBytes / (1 << 20) / best;
  state.counters["output_MB"] = static_cast<double>(out) / (1 << 20);
  state.counters["peak_over_output"] = static_cast<double>(peak) / static_cast<double>(out);
  if (loadSeconds > 0) state.counters["export_over_load"] = best / (bestLoadSeconds > 0 ? bestLoadSeconds : loadSeconds);
}

void BM_LoadHighlighted10MiB(benchmark::State& state) {
  const UnicodeString& text = source().text;
  double best = 1e9;
  for (auto _ : state) {
    TCppMemo loaded;
    const auto start = Clock::now();
    LoadText(loaded.memo, text);
    best = std::min(best, seconds(start));
  }
  state.counters["MB/s"] = static_cast<double>(text.size()) / (1 << 20) / best;
  bestLoadSeconds = best;
}

void BM_ExportHtml10MiB(benchmark::State& state) {
  TZorvaToHTML html(nullptr);
  exportDocument(state, html, source().memo, static_cast<double>(source().text.size()), source().loadSeconds);
}

void BM_ExportRtf10MiB(benchmark::State& state) {
  TZorvaToRTF rtf(nullptr);
  exportDocument(state, rtf, source().memo, static_cast<double>(source().text.size()), source().loadSeconds);
}

// The first export after loading also highlights the whole text.
void BM_ExportHtml10MiBWithHighlighting(benchmark::State& state) {
  TZorvaToHTML html(nullptr);
  html.setZorvaMemo(&source().memo);
  double best = 1e9;
  for (auto _ : state) {
    state.PauseTiming();
    source().memo.ReApplyKeywords();  // every run and parse flag dropped
    state.ResumeTiming();
    TCountingStream sink(HeapInUse());
    const auto start = Clock::now();
    html.SaveToStream(sink, true, false);
    best = std::min(best, seconds(start));
  }
  state.counters["MB/s"] = static_cast<double>(source().text.size()) / (1 << 20) / best;
  if (bestLoadSeconds > 0) state.counters["export_over_load"] = best / bestLoadSeconds;
}

// One line of state.range(0) Ki characters of "&  " (an entity and a double blank).
void BM_ExportHtmlEntityLine(benchmark::State& state) {
  TZorvaMemo memo(nullptr);
  UnicodeString line;
  while (line.size() < (static_cast<size_t>(state.range(0)) << 10)) line += u"&  ";
  LoadText(memo, line);
  TZorvaToHTML html(nullptr);
  exportDocument(state, html, memo, static_cast<double>(line.size()), 0);
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_LoadHighlighted10MiB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportHtml10MiB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportRtf10MiB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportHtml10MiBWithHighlighting)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportHtmlEntityLine)->Arg(1024)->Arg(5120)->Unit(benchmark::kMillisecond)->Iterations(3)->Complexity(benchmark::oN);

}  // namespace
}  // namespace zorva::bench

BENCHMARK_MAIN();
