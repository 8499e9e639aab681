// The clipboard against loading: copying a SelectAll of 100 MB (UTF-16) of C-like source to the
// clipboard, and pasting as much into a highlighted control (the paste re-parses and
// re-highlights what it inserted), each against loading the same text from a stream.
#include <benchmark/benchmark.h>

#include <chrono>

#include "HighlightedMemo.h"
#include "platform/services/Clipboard.h"

namespace zorva::bench {
namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

const UnicodeString& source100MB() {
  static const UnicodeString text = cLikeSource(size_t{100} << 19);
  return text;
}

double loadSeconds(THighlightedMemo& h) {
  const auto start = Clock::now();
  h.load(source100MB());
  return seconds(start);
}

void BM_CopySelectAll100MB(benchmark::State& state) {
  auto device = std::make_shared<TMemoryClipboardDevice>();
  SetClipboardDevice(device);
  THighlightedMemo h;
  double load = 1e9, copy = 1e9;
  for (auto _ : state) {
    load = std::min(load, loadSeconds(h));
    h.memo.SelectAll();
    const auto start = Clock::now();
    h.memo.CopyToClipboard();
    copy = std::min(copy, seconds(start));
    if (device->GetText()->size() != source100MB().size()) state.SkipWithError("the clipboard misses text");
    device->SetContent({});
  }
  state.counters["load_s"] = load;
  state.counters["copy_s"] = copy;
  state.counters["x_load"] = copy / load;
  SetClipboardDevice(nullptr);
}

// range(0) = 0: keywords and sections off, the paste without highlighting to compare.
void BM_Paste100MB(benchmark::State& state) {
  auto device = std::make_shared<TMemoryClipboardDevice>();
  SetClipboardDevice(device);
  THighlightedMemo h;
  h.memo.setApplyKeyWords(state.range(0) != 0);
  h.memo.setApplyStartStopKeys(state.range(0) != 0);
  double load = 1e9, loadToEnd = 1e9, paste = 1e9;
  for (auto _ : state) {
    load = std::min(load, loadSeconds(h));
    // The paste leaves the caret at the end of the text, where the view needs the text before
    // it parsed: as loading and going to the end does.
    h.memo.Clear();
    auto start = Clock::now();
    h.load(source100MB());
    h.memo.setSelStart(h.memo.getCharCount());
    h.memo.ScrollInView();
    h.factory.PumpMessages();
    loadToEnd = std::min(loadToEnd, seconds(start));
    h.memo.Clear();
    h.memo.ClearUndo();
    device->SetContent({source100MB(), {}});
    start = Clock::now();
    h.memo.PasteFromClipboard();
    h.factory.PumpMessages();  // the repaint after the paste
    paste = std::min(paste, seconds(start));
    if (h.memo.getCharCount() != static_cast<int32_t>(source100MB().size())) state.SkipWithError("the paste misses text");
    h.memo.Clear();
    h.memo.ClearUndo();
  }
  state.counters["load_s"] = load;
  state.counters["load_to_end_s"] = loadToEnd;
  state.counters["paste_s"] = paste;
  state.counters["x_load"] = paste / load;
  state.counters["x_load_to_end"] = paste / loadToEnd;
  SetClipboardDevice(nullptr);
}

BENCHMARK(BM_CopySelectAll100MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Paste100MB)->Arg(1)->Arg(0)->ArgName("highlighted")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zorva::bench

BENCHMARK_MAIN();
