// Collapsible blocks in a 1 M-paragraph document without word wrap: folding and unfolding a
// 500 k-paragraph block, scrolling past the folded block, and sending the caret to the end
// of a document with 10 k folded blocks; each with the repaint that follows.
#include <benchmark/benchmark.h>

#include "HeadlessMemo.h"
#include "platform/core/Stream.h"
#include "platform/headless/MeasuringCanvas.h"

namespace zorva::bench {
namespace {

constexpr int32_t kParagraphs = 1'000'000;

struct TFoldingMemo : THeadlessMemo<TMeasuringCanvas> {
  TFoldingMemo() {
    memo.setUpdateMode(umImmediate);
    memo.setScrollTime(0);
    memo.setWordWrap(false);
    memo.HandleNeeded();
    UnicodeString text;
    text.reserve(static_cast<size_t>(kParagraphs) * 12);
    for (int32_t i = 0; i < kParagraphs; ++i) text += u"some words\r\n";
    TMemoryStream stream;
    stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size() * 2));
    stream.setPosition(0);
    memo.LoadFromStream(stream, false);
    memo.FormatNow(0, kParagraphs, false, false);
    factory.PumpMessages();
  }
  // Seconds per single operation (each iteration does ops of them).
  static void perOp(benchmark::State& state, double ops) {
    state.counters["s_per_op"] = benchmark::Counter(ops * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  }
};

void BM_CollapseAndExpandA500kParagraphBlock(benchmark::State& state) {
  TFoldingMemo h;
  h.memo.MakeCollapsibleBlock(10, 500'010);
  for (auto _ : state) {
    h.memo.CollapseBlock(10, 1);
    h.factory.PumpMessages();
    h.memo.ExpandBlock(10, 1);
    h.factory.PumpMessages();
  }
  if (h.memo.getIParList().fVisibleLineCount != h.memo.getLineCount()) state.SkipWithError("lines lost");
  h.perOp(state, 2);
}

void BM_ScrollPastAFolded500kParagraphBlock(benchmark::State& state) {
  TFoldingMemo h;
  h.memo.MakeCollapsibleBlock(10, 500'010);
  h.memo.CollapseBlock(10, 1);
  h.factory.PumpMessages();
  for (auto _ : state) {
    h.memo.ScrollToTopLine(11);  // the folded block's line leaves the top
    h.factory.PumpMessages();
    h.memo.ScrollToTopLine(0);
    h.factory.PumpMessages();
  }
  h.perOp(state, 2);
}

void BM_CaretToTheEndPast10kFoldedBlocks(benchmark::State& state) {
  TFoldingMemo h;
  for (int32_t b = 0; b < 10'000; ++b) h.memo.MakeCollapsibleBlock(b * 100, b * 100 + 50);
  h.memo.CollapseAll(false, true, false);
  h.factory.PumpMessages();
  const int32_t end = h.memo.getCharCount();
  for (auto _ : state) {
    h.memo.setSelStart(end);
    h.memo.ScrollInView();
    h.factory.PumpMessages();
    if (h.memo.getTopOrigin() == 0) state.SkipWithError("the end is not shown");
    h.memo.setSelStart(0);
    h.memo.ScrollInView();
    h.factory.PumpMessages();
    if (h.memo.getTopOrigin() != 0) state.SkipWithError("the start is not shown");
  }
  h.perOp(state, 2);
}

BENCHMARK(BM_CollapseAndExpandA500kParagraphBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPastAFolded500kParagraphBlock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaretToTheEndPast10kFoldedBlocks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorva::bench

BENCHMARK_MAIN();
