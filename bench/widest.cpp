// A keystroke and a Backspace in 1,000,000 unwrapped lines, in the control as a window of
// 900×600 on the Qt canvas (DejaVu Sans Mono 10) shows them: the edit, the layout of its
// line, the widest-line figure and the view's bookkeeping, without painting. The middle line
// is the widest, so that typing there widens the document and the Backspace narrows it.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchSupport.h"
#include "QtBenchMain.h"
#include "control/ZorvaMemo.h"
#include "qt/ZorvaHostWidget.h"

namespace zorva::bench {
namespace {

constexpr int32_t kLines = 1000000;
constexpr int32_t kWidest = kLines / 2;

struct TMillionLines {
  qt::ZorvaHostWidget host{std::make_unique<TZorvaMemo>(nullptr)};
  TZorvaMemo& memo = host.control<TZorvaMemo>();

  TMillionLines() {
    memo.setUpdateMode(umImmediate);
    memo.setWordWrap(false);
    memo.setScrollTime(0);
    memo.getFont().setName(u"DejaVu Sans Mono");
    memo.getFont().setSize(10);
    host.resize(900, 600);
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.show();
    UnicodeString text;
    text.reserve(static_cast<size_t>(kLines) * 44 + 64);
    for (int32_t i = 0; i < kLines; ++i) {
      text += u"a line of some forty characters, number ";
      text += static_cast<char16_t>(u'0' + i % 10);
      if (i == kWidest) text += u" and the widest of them all";
      text += u"\r\n";
    }
    memo.setText(text);
  }
};

TMillionLines& document() {
  static auto* doc = new TMillionLines;
  return *doc;
}

// Types `typed` at `fromEnd` characters before the end of paragraph `par` and takes it back
// with Backspace, the caret brought into view after each as the keyboard commands do.
void typeAndBackspace(benchmark::State& state, int32_t par, UnicodeView typed = u"x", int32_t fromEnd = 0) {
  TZorvaMemo& memo = document().memo;
  const int32_t end = memo.getIParList().getStartOffset(par + 1) - 2 - fromEnd;
  const auto length = static_cast<int32_t>(typed.size());
  memo.setSelStart(end);
  memo.ScrollInView();
  const int32_t widest = memo.getMaxLineWidth();
  for (auto _ : state) {
    memo.setSelStart(end);
    memo.SetSelTextBuf(typed);
    memo.ScrollInView();
    memo.setSelStart(end);
    memo.setSelLength(length);
    memo.SetSelTextBuf(u"");
    memo.ScrollInView();
  }
  if (memo.getMaxLineWidth() != widest) state.SkipWithError("the widest line changed");
  state.counters["us_per_edit"] = PerEditCounter(state);
  state.counters["widest_px"] = widest;
}

void BM_TypeAndBackspaceTop(benchmark::State& state) { typeAndBackspace(state, 0); }
void BM_TypeAndBackspaceWidestMiddle(benchmark::State& state) { typeAndBackspace(state, kWidest); }
void BM_TypeAndBackspaceOtherMiddle(benchmark::State& state) { typeAndBackspace(state, kWidest + 1000); }
void BM_TypeAndBackspaceEnd(benchmark::State& state) { typeAndBackspace(state, kLines - 2); }
// Enter splits a line in two (in the middle: the widest); Backspace joins them again.
void BM_EnterAndBackspaceTop(benchmark::State& state) { typeAndBackspace(state, 0, u"\r\n", 20); }
void BM_EnterAndBackspaceWidestMiddle(benchmark::State& state) { typeAndBackspace(state, kWidest, u"\r\n", 20); }
void BM_EnterAndBackspaceEnd(benchmark::State& state) { typeAndBackspace(state, kLines - 2, u"\r\n", 20); }

BENCHMARK(BM_TypeAndBackspaceTop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeAndBackspaceWidestMiddle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeAndBackspaceOtherMiddle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeAndBackspaceEnd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnterAndBackspaceTop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnterAndBackspaceWidestMiddle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnterAndBackspaceEnd)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorva::bench

int main(int argc, char** argv) { return zorva::bench::RunWithQApplication(argc, argv); }
