// The C++ highlighter: 10 MiB of this machine's headers (the benchmarks' headers document)
// highlighted from scratch, with the run memory it leaves per character and a digest of the
// runs (the label: equal digests, equal runs); a keystroke inside a 5 MB line of C++.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "BenchSupport.h"
#include "HighlightedMemo.h"
#include "highlighters/CPPHighlighter.h"
#include "text_model/DynRecords.h"
#include "text_model/ParagraphsList.h"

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

// FNV-1a over every paragraph's start record (or that it is the default) and its runs, each
// field with the run's offset.
uint64_t RunsDigest(const TParagraphsList& list) {
  uint64_t digest = 0xCBF29CE484222325u;
  const auto add = [&](int64_t v) {
    for (int i = 0; i < 8; ++i, v >>= 8) digest = (digest ^ static_cast<uint8_t>(v)) * 0x100000001B3u;
  };
  const auto addRun = [&](const DynInfoRec& r, int32_t offset) {
    for (const int64_t v : {int64_t{offset}, int64_t{r.DynStyle}, int64_t{r.Level}, int64_t{r.CollpsLevel},
                            int64_t{r.CollpsState}, int64_t{r.Backgnd}, int64_t{r.Foregnd}, int64_t{r.Context},
                            int64_t{r.Cursor}, int64_t{r.StartKlen}, int64_t{r.StopKLen}})
      add(v);
    for (const int16_t k : r.KeyIndex) add(k);
  };
  for (int32_t p = 0; p < list.getCount(); ++p) {
    const ParInfo* par = list.par(p);
    const DynInfoRec* start = GetStartDynAttrib(par);
    if (start == DefaultDynInfo()) add(-1);
    else addRun(*start, 0);
    const TDynInfoArray& runs = GetDynArray(par);
    add(static_cast<int64_t>(runs.size()));
    for (size_t i = 0; i < runs.size(); ++i) addRun(runs.Get(i), runs.Offset(i));
  }
  return digest;
}

int64_t RunCount(const TParagraphsList& list) {
  int64_t n = 0;
  for (int32_t p = 0; p < list.getCount(); ++p) n += GetDynCount(list.par(p));
  return n;
}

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
  char label[64];
  std::snprintf(label, sizeof label, "runs %016llx",
                static_cast<unsigned long long>(RunsDigest(m.h.memo.getIParList())));
  state.SetLabel(label);
  state.counters["runs"] = static_cast<double>(RunCount(m.h.memo.getIParList()));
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
