// Selection and caret: the caret, the hit test and mouse moves at the end of a 5 MB unwrapped
// line; the caret sent to the end of a 1 M-paragraph highlighted document and scrolled into
// view, at once and smoothly; SelectAll and reading SelText of 100 MB against a plain copy of its bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "HighlightedMemo.h"
#include "platform/core/Clock.h"

namespace zorva::bench {
namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// A 5 MB (UTF-16) line of words: every unit 7 pixels wide on the recording canvas.
struct TLongLine : THighlightedMemo {
  int32_t end = 0;
  TLongLine() {
    load(keywordDenseLine((size_t{5} << 20) / 2));
    end = memo.getCharCount();
    memo.DoDynParse(0, 0, false);
  }
};

void BM_CaretAtTheEndOf5MBLine(benchmark::State& state) {
  TLongLine h;
  h.memo.setSelStart(h.end);
  h.memo.ScrollInView();
  const int32_t expected = h.memo.getLeftMargin() + 7 * h.end - h.memo.getLeftOrigin();
  if (h.memo.getCaretX() != expected) state.SkipWithError("caret x differs from the measured line");
  for (auto _ : state) {
    h.memo.setSelStart(h.end - 3);
    h.memo.setSelStart(h.end);
    benchmark::DoNotOptimize(h.memo.getCaretX());
  }
  if (h.memo.getCaretX() != expected) state.SkipWithError("caret x changed");
  state.counters["us_per_caret"] = benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                      benchmark::Counter::kIs1000);
}

void BM_HitTestAtTheEndOf5MBLine(benchmark::State& state) {
  TLongLine h;
  h.memo.setSelStart(h.end);
  h.memo.ScrollInView();
  TZorvaNavigator nav(&h.memo);
  const int32_t target = h.end - 10;
  nav.setPos(target);
  const int32_t x = nav.getDisplayX() + nav.getDisplayWidth() / 2 - 1;  // left of its middle
  for (auto _ : state) {
    nav.setPos(h.end);
    nav.setDisplayX(x);
    if (nav.getPos() != target) state.SkipWithError("hit test missed");
  }
}

// A mouse move near the end of the 5 MB line, scrolled into view: the hit test under the mouse,
// hover cursors and, with the button held, the selection following it.
void BM_MouseMoveOver5MBLine(benchmark::State& state) {
  TLongLine h;
  const bool selecting = state.range(0) != 0;
  h.memo.setSelStart(h.end);
  h.memo.ScrollInView();
  const int32_t x = h.memo.getCaretX() - 70;  // ten characters before the end
  const int32_t y = 5;
  if (selecting) h.memo.Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(x, y));
  const uint16_t keys = selecting ? MK_LBUTTON : 0;
  int32_t dx = 0;
  for (auto _ : state) {
    dx = 7 - dx;  // between two characters, so that every move changes the position
    h.memo.Perform(WM_MOUSEMOVE, keys, PointToLParam(x + dx, y));
  }
  if (h.memo.getMouseNav().getPos() < h.end - 11) state.SkipWithError("the mouse is not near the end");
  if (selecting) h.memo.Perform(WM_LBUTTONUP, 0, PointToLParam(x, y));
}

// The caret to the end of 1 M highlighted paragraphs and into view, then the repaint; the
// paragraphs all laid out and parsed (settled, range(1) = 1) or just loaded, with only the first
// screen laid out. The clock jumps a whole scroll time per read, so a smooth scroll costs its
// work and not the frames it spreads over its scroll time.
void BM_CaretToTheEndOf1MParagraphsIntoView(benchmark::State& state) {
  THighlightedMemo h;
  const UnicodeString text = cLikeSource(size_t{1000000} * 55);
  const bool settled = state.range(1) != 0;
  const int32_t scrollTime = static_cast<int32_t>(state.range(0));
  h.memo.setScrollTime(scrollTime);
  uint64_t now = 0;
  SetTickSource([&now, scrollTime] { return now += static_cast<uint64_t>(scrollTime) + 1; });
  const auto prepare = [&] {
    if (!settled || h.memo.getCharCount() == 0) {
      h.load(text);
      if (settled) {
        h.memo.DoDynParse(0, h.memo.getParagraphCount() - 1, false);
        h.memo.FormatNow(0, h.memo.getParagraphCount() - 1, false, false);
      }
    }
    h.memo.setSelStart(0);
    h.memo.ScrollInView();
    h.factory.PumpMessages();
  };
  prepare();
  for (auto _ : state) {
    h.memo.setSelStart(h.memo.getCharCount());
    h.memo.ScrollInView();
    h.factory.PumpMessages();
    state.PauseTiming();
    if (h.memo.getCaretY() < 0 || h.memo.getCaretY() >= h.memo.getClientHeight())
      state.SkipWithError("the caret is not in view");
    prepare();
    state.ResumeTiming();
  }
  SetTickSource(nullptr);
}

// SelectAll and SelText of 100 MB (UTF-16) of short lines, against memcpy of as many bytes into
// a buffer already touched.
void BM_SelTextOf100MB(benchmark::State& state) {
  THighlightedMemo h;
  h.memo.setApplyKeyWords(false);
  h.memo.setApplyStartStopKeys(false);
  h.load(cLikeSource(size_t{100} << 19));
  const size_t bytes = static_cast<size_t>(h.memo.getCharCount()) * 2;
  std::vector<char> from(bytes, 'a'), to(bytes, 'b');
  double copy = 1e9, selText = 1e9;
  for (auto _ : state) {
    auto start = Clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    copy = std::min(copy, seconds(start));
    start = Clock::now();
    h.memo.SelectAll();
    const UnicodeString text = h.memo.getSelText();
    benchmark::DoNotOptimize(text.data());
    selText = std::min(selText, seconds(start));
    if (text.size() * 2 != bytes) state.SkipWithError("SelText has the wrong length");
  }
  state.counters["seltext_GB/s"] = static_cast<double>(bytes) / selText / 1e9;
  state.counters["memcpy_GB/s"] = static_cast<double>(bytes) / copy / 1e9;
  state.counters["x_memcpy"] = selText / copy;
}

BENCHMARK(BM_CaretAtTheEndOf5MBLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTestAtTheEndOf5MBLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MouseMoveOver5MBLine)->Arg(0)->Arg(1)->ArgName("selecting")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CaretToTheEndOf1MParagraphsIntoView)
    ->ArgsProduct({{0, 300}, {1, 0}})
    ->ArgNames({"ScrollTime", "settled"})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3);
BENCHMARK(BM_SelTextOf100MB)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace zorva::bench

BENCHMARK_MAIN();
