// Line formatting: a keystroke with the reformat of its paragraph in a 1 M-paragraph document
// and in one 5 MB paragraph (wrap on and off), and formatting a whole 100 MB document against
// measuring every character once on the same canvas.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/headless/MeasuringCanvas.h"
#include "text_model/EditFixture.h"
#include "text_model/ParAccessors.h"

namespace zorva::bench {
namespace {

constexpr int32_t kWidth = 900;

// One canvas serves all benchmarks here, so the bound and the formatter measure with the same one.
// Logging is off before it is first handed out.
TMeasuringCanvas& canvas() {
  static TMeasuringCanvas* c = [] {
    auto* m = new TMeasuringCanvas;
    m->Logging = false;
    return m;
  }();
  return *c;
}

// Gives the same text on each call. The index formula mixes the order: i = 0, 1, 2, 3 picks pieces
// 0, 7, 2, 10, that is "the records keeps stays". The final resize cuts to exactly the length
// asked for, perhaps inside a word.
UnicodeString words(size_t units) {
  static const char16_t* pieces[] = {u"the ", u"store ", u"keeps ", u"paragraphs ", u"in ", u"chunks ", u"of ",
                                     u"records ", u"while ", u"text ", u"stays ", u"shared "};
  UnicodeString text;
  text.reserve(units + 16);
  for (size_t i = 0; text.size() < units; ++i) text += pieces[(i * 7 + i / 3) % 12];
  text.resize(units);
  return text;
}

// Word wrap is set before the first format, which runs here so that a timed keystroke pays only
// for its own change. The caller keeps the memo; the callers here hold it in statics until exit.
test::TFakeMemo* formattedMemo(const UnicodeString& text, bool wordWrap) {
  auto* memo = new test::TFakeMemo;
  memo->WordWrap = wordWrap;
  memo->setText(text);
  test::formatPending(*memo, canvas(), kWidth);
  for (int k = 0; k < 4; ++k) new TZorvaNavigator(memo);
  return memo;
}

// Both the insert and the delete are followed by a format, so an iteration holds two complete
// keystrokes and leaves the text as it was. That is where the factor 2.0 below comes from.
void keystrokeAt(benchmark::State& state, test::TFakeMemo& memo, int32_t pos) {
  for (auto _ : state) {
    test::replaceRange(memo, pos, pos, u"x");
    test::formatPending(memo, canvas(), kWidth);
    test::replaceRange(memo, pos, pos + 1, u"");
    test::formatPending(memo, canvas(), kWidth);
  }
  state.counters["us_per_keystroke"] = benchmark::Counter(
      2.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
}

test::TFakeMemo& millionParagraphs() {
  static test::TFakeMemo* memo = [] {
    UnicodeString text;
    const UnicodeString line = words(60);
    for (int i = 0; i < 1000000; ++i) text += line + u"\r\n";
    return formattedMemo(text, true);
  }();
  return *memo;
}

void BM_KeystrokeReformatTop(benchmark::State& state) { keystrokeAt(state, millionParagraphs(), 5); }
void BM_KeystrokeReformatMiddle(benchmark::State& state) {
  auto& memo = millionParagraphs();
  keystrokeAt(state, memo, memo.Store.getStartOffset(500000) + 5);
}
void BM_KeystrokeReformatEnd(benchmark::State& state) {
  auto& memo = millionParagraphs();
  // The text ends with CR LF, so nothing follows the last break. Counting back by two lands on a
  // paragraph that has text.
  keystrokeAt(state, memo, memo.Store.getStartOffset(memo.Store.getCount() - 2) + 5);
}

void BM_Keystroke5MBParagraph(benchmark::State& state) {
  const bool wrap = state.range(0) != 0;
  static test::TFakeMemo* memos[2] = {};
  // One memo for each wrap mode, kept across calls, because the library may call this function
  // several times while it looks for an iteration count.
  auto*& memo = memos[wrap ? 1 : 0];
  if (memo == nullptr) memo = formattedMemo(words(5 << 20), wrap);
  keystrokeAt(state, *memo, memo->Store.fTextLen - 3);
  state.SetLabel(wrap ? "wrap on" : "wrap off");
}

void BM_Format100MB(benchmark::State& state) {
  UnicodeString text;
  const UnicodeString line = words(48);
  // The limit is 52428800 units, 100 MB at two bytes each. Each line adds 48 + 2 = 50 units, which
  // makes 1048576 paragraphs.
  for (size_t i = 0; text.size() < (size_t{100} << 20) / 2; ++i) text += line + u"\r\n";
  test::TFakeMemo memo;
  memo.setText(text);
  const double megabytes = static_cast<double>(text.size()) * 2 / (1 << 20);
  // The bound: every character measured once, in pieces as long as one call takes.
  double bound = 1e9;
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    int64_t sum = 0;
    for (int32_t p = 0; p < memo.Store.getCount(); ++p) {
      const ParInfo* par = memo.Store.par(p);
      sum += GetTextWidth(canvas(), par->ParText, GetParLength(par), 4096);
    }
    // Keeps the compiler from removing the measuring loop, whose sum is not used otherwise.
    benchmark::DoNotOptimize(sum);
    bound = std::min(bound, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  double best = 1e9;
  for (auto _ : state) {
    // Puts the whole document back in the pending state, from the first paragraph to the last.
    // Without this a second iteration would have nothing left to format. It runs before the clock
    // is read, so it does not count towards best.
    memo.Store.MarkUnformatted();
    memo.Store.fModStartPar = 0;
    memo.Store.fModStartLine = 0;
    memo.Store.fModStopPar = memo.Store.getCount() - 1;
    const auto start = std::chrono::steady_clock::now();
    test::formatPending(memo, canvas(), kWidth);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["MB/s"] = megabytes / best;
  state.counters["bound_MB/s"] = megabytes / bound;
  // How many times longer formatting takes than bare measuring: 0.5 s against a bound of 0.25 s
  // gives 2.
  state.counters["x_bound"] = best / bound;
}

BENCHMARK(BM_KeystrokeReformatTop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeReformatMiddle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeystrokeReformatEnd)->Unit(benchmark::kMicrosecond);
// The argument selects word wrap: 1 is on, 0 is off.
BENCHMARK(BM_Keystroke5MBParagraph)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Format100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zorva::bench

BENCHMARK_MAIN();
