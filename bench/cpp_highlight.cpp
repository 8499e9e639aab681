// The C++ highlighter: 10 MiB of this machine's headers (the benchmarks' headers document)
// highlighted from scratch, with the run memory it leaves per
// character; a keystroke inside a 5 MB line of C++.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "BenchSupport.h"
#include "HighlightedMemo.h"
#include "highlighters/CPPHighlighter.h"

namespace zorva::bench {
namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// THighlightedMemo with none of its own lists and the C++ highlighter attached.
struct TCppMemo {
  THighlightedMemo h;
  TCPPHighlighter cpp{nullptr};
  TCppMemo() {
    TKeywordList noKeywords;
    TStartStopKeyList noSections;
    h.memo.setKeywords(noKeywords);
    h.memo.setStartStopKeys(noSections);
    h.memo.setHighlighter(&cpp);
  }
  ~TCppMemo() { h.memo.setHighlighter(nullptr); }
};

void BM_CppHighlight10MiBOfHeaders(benchmark::State& state) {
  TCppMemo m;
  const UnicodeString text = CppHeadersText(int64_t{10} << 20);
  m.h.load(text);
  double best = 1e9;
  for (auto _ : state) {
    m.h.memo.ReApplyKeywords();  // clears runs and parse flags
    const auto start = Clock::now();
    m.h.memo.DoDynParse(0, m.h.memo.getParagraphCount() - 1, false);
    best = std::min(best, seconds(start));
  }
  // What the runs cost: a control holding the text highlighted against one holding it plain.
  const int64_t base = HeapInUse();
  int64_t plain = 0;
  int64_t highlighted = 0;
  {
    TCppMemo p;
    p.h.memo.setHighlighter(nullptr);
    p.h.load(text);
    plain = HeapInUse() - base;
  }
  {
    TCppMemo q;
    q.h.load(text);
    q.h.memo.DoDynParse(0, q.h.memo.getParagraphCount() - 1, false);
    highlighted = HeapInUse() - base;
  }
  const auto perChar = [&](int64_t bytes) { return static_cast<double>(bytes) / static_cast<double>(text.size()); };
  state.counters["MB/s"] = static_cast<double>(text.size()) / (1 << 20) / best;
  state.counters["run_bytes_per_char"] = perChar(highlighted - plain);
  state.counters["heap_bytes_per_char"] = perChar(highlighted);
}

// Typing "x" in the middle of one line of C++ of state.range(0) Ki code units and deleting
// it again (2560 Ki units: the 5 MB, UTF-16, of the goal).
void BM_CppKeystrokeInLongLine(benchmark::State& state) {
  TCppMemo m;
  static const char16_t* const pieces[] = {u"int x = 0x1F; ", u"if (a) return \"s\\\"t\"; ", u"/* c */ ",
                                           u"unsigned long n = 12; ", u"for (;;) break; "};
  UnicodeString line;
  const size_t units = static_cast<size_t>(state.range(0)) << 10;
  for (size_t i = 0; line.size() < units; ++i) line += pieces[i % std::size(pieces)];
  m.h.load(line);
  m.h.memo.DoDynParse(0, 0, false);
  const int32_t pos = static_cast<int32_t>(line.size() / 2) + 1;
  for (auto _ : state) {
    m.h.memo.setSelStart(pos);
    m.h.memo.SetSelTextBuf(u"x");
    m.h.memo.setSelStart(pos);
    m.h.memo.setSelLength(1);
    m.h.memo.SetSelTextBuf(u"");
  }
  state.counters["us_per_keystroke"] = benchmark::Counter(
      2.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
}

BENCHMARK(BM_CppHighlight10MiBOfHeaders)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CppKeystrokeInLongLine)->Arg(64)->Arg(2560)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorva::bench

BENCHMARK_MAIN();
