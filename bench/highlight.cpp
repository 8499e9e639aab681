// Highlighting: a 50 MB C-like source from scratch; typing "/*" at the top of a 1 M-paragraph
// document (first screen, then everything settled); a keystroke inside a keyword-dense 5 MB line.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "HighlightedMemo.h"

namespace zorva::bench {
namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

void BM_Highlight50MBFromScratch(benchmark::State& state) {
  THighlightedMemo h;
  const UnicodeString text = cLikeSource((size_t{50} << 20) / 2);
  h.load(text);
  double best = 1e9;
  for (auto _ : state) {
    h.memo.ReApplyKeywords();  // clears runs and parse flags
    const auto start = Clock::now();
    // Parses from the first paragraph to the last within this call, so the time read next covers
    // the whole document.
    h.memo.DoDynParse(0, h.memo.getParagraphCount() - 1, false);
    best = std::min(best, seconds(start));
  }
  state.counters["MB/s"] = static_cast<double>(text.size()) * 2 / (1 << 20) / best;
}

void BM_TypeCommentAtTopOf1MParagraphs(benchmark::State& state) {
  THighlightedMemo h;
  // The six lines average 53 units with their breaks, so 55 million units give slightly more than
  // a million paragraphs.
  h.load(cLikeSource(size_t{1000000} * 55));
  // Brings the document to its fully highlighted state first, so that the loop measures the effect
  // of the edit alone.
  h.memo.DoDynParse(0, h.memo.getParagraphCount() - 1, false);
  double firstScreen = 0, settled = 0;
  for (auto _ : state) {
    h.memo.setSelStart(0);
    const auto start = Clock::now();
    h.memo.SetSelTextBuf(u"/*");
    // Read as soon as the edit returns. The parse that follows covers the rest, and settled counts
    // from the same start, so it includes this time.
    firstScreen = seconds(start);
    h.memo.DoDynParse(0, h.memo.getParagraphCount() - 1, false);
    settled = seconds(start);
    // Removes the two characters and parses again with the timer paused, so each iteration starts
    // from the same highlighted text. Both counters are overwritten each time and report the last
    // iteration.
    state.PauseTiming();
    h.memo.setSelStart(0);
    h.memo.setSelLength(2);
    h.memo.SetSelTextBuf(u"");
    h.memo.DoDynParse(0, h.memo.getParagraphCount() - 1, false);
    state.ResumeTiming();
  }
  state.counters["first_screen_ms"] = firstScreen * 1000;
  state.counters["settled_ms"] = settled * 1000;
}

// Typing "x" in the middle of a keyword-dense line and deleting it again, state.range(0) Ki
// code units long (2560 Ki units are the 5 MB, UTF-16, of the goal); with repaint, the window
// showing the caret is repainted after each keystroke.
void keystrokesInKeywordDenseLine(benchmark::State& state, bool repaint) {
  THighlightedMemo h;
  const UnicodeString line = keywordDenseLine(static_cast<size_t>(state.range(0)) << 10);
  h.load(line);
  h.memo.DoDynParse(0, 0, false);
  const int32_t pos = static_cast<int32_t>(line.size() / 2) + 1;
  const auto settle = [&] {
    if (!repaint) return;
    h.factory.PumpMessages();
    h.canvas.ClearDrawLog();
  };
  h.memo.setSelStart(pos);
  h.memo.ScrollInView();
  settle();
  for (auto _ : state) {
    h.memo.setSelStart(pos);
    h.memo.SetSelTextBuf(u"x");
    settle();
    h.memo.setSelStart(pos);
    h.memo.setSelLength(1);
    h.memo.SetSelTextBuf(u"");
    settle();
  }
  state.counters["us_per_keystroke"] = benchmark::Counter(
      2.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
}

void BM_KeystrokeInKeywordDenseLine(benchmark::State& state) { keystrokesInKeywordDenseLine(state, false); }
void BM_KeystrokeAndRepaintInKeywordDenseLine(benchmark::State& state) { keystrokesInKeywordDenseLine(state, true); }

BENCHMARK(BM_Highlight50MBFromScratch)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TypeCommentAtTopOf1MParagraphs)->Unit(benchmark::kMillisecond)->Iterations(2);
// The growing lengths show whether the cost of a keystroke depends on the length of its line.
BENCHMARK(BM_KeystrokeInKeywordDenseLine)->Arg(64)->Arg(256)->Arg(2560)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeAndRepaintInKeywordDenseLine)->Arg(64)->Arg(2560)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorva::bench

BENCHMARK_MAIN();
