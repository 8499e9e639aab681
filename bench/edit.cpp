// Editing a large document: one keystroke (insert and delete one character), Enter and the
// Backspace that joins the lines again, a paste of lines and its deletion.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "text_model/EditFixture.h"

namespace zorva::bench {
namespace {

constexpr int32_t kParagraphs = 1000000;

// Built on first use and kept until exit, so the benchmarks here share one document. Each must
// therefore undo its edits before it returns.
test::TFakeMemo& millionParagraphs() {
  static test::TFakeMemo* memo = [] {
    auto* m = new test::TFakeMemo;
    UnicodeString text;
    // A paragraph takes 40 units: 37 of text, one digit and CR LF. Reserving 44 avoids
    // reallocation while the text grows.
    text.reserve(static_cast<size_t>(kParagraphs) * 44);
    for (int32_t i = 0; i < kParagraphs; ++i) {
      text += u"a paragraph of some forty characters ";
      text += static_cast<char16_t>(u'0' + i % 10);
      text += u"\r\n";
    }
    m->setText(text);
    // The control's own navigators: selection ends, display top, mouse.
    for (int k = 0; k < 4; ++k) new TZorvaNavigator(m);
    return m;
  }();
  return *memo;
}

int32_t positionOf(test::TFakeMemo& memo, double fraction) {
  // Scaling by the count less one keeps fraction 1.0 on the last index instead of one past it.
  const auto par = static_cast<int32_t>(fraction * (memo.Store.getCount() - 1));
  return memo.Store.getStartOffset(par) + 5;
}

// Inserts text at pos and deletes it again, each time round.
void insertAndDelete(benchmark::State& state, int32_t pos, UnicodeView text) {
  auto& memo = millionParagraphs();
  const auto length = static_cast<int32_t>(text.size());
  for (auto _ : state) {
    test::replaceRange(memo, pos, pos, text);
    test::replaceRange(memo, pos, pos + length, u"");
  }
  state.counters["us_per_edit"] = PerEditCounter(state);
}

void keystroke(benchmark::State& state, double fraction) {
  insertAndDelete(state, positionOf(millionParagraphs(), fraction), u"x");
}

void BM_KeystrokeTop(benchmark::State& state) { keystroke(state, 0.0); }
void BM_KeystrokeMiddle(benchmark::State& state) { keystroke(state, 0.5); }
void BM_KeystrokeEnd(benchmark::State& state) { keystroke(state, 1.0); }

// Enter (a break inserted) and the Backspace that joins the two lines again.
void enterAndJoin(benchmark::State& state, double fraction) {
  insertAndDelete(state, positionOf(millionParagraphs(), fraction), u"\r\n");
}

void BM_EnterTop(benchmark::State& state) { enterAndJoin(state, 0.0); }
void BM_EnterMiddle(benchmark::State& state) { enterAndJoin(state, 0.5); }
void BM_EnterEnd(benchmark::State& state) { enterAndJoin(state, 1.0); }

// A paste of state.range(0) lines into the middle and its deletion.
void BM_PasteLinesMiddle(benchmark::State& state) {
  UnicodeString lines;
  for (int64_t i = 0; i < state.range(0); ++i) lines += u"a pasted line\r\n";
  insertAndDelete(state, positionOf(millionParagraphs(), 0.5), lines);
}

BENCHMARK(BM_KeystrokeTop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeMiddle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnterTop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnterMiddle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnterEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PasteLinesMiddle)->Arg(10)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorva::bench

BENCHMARK_MAIN();
