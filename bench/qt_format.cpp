// Formatting through the Qt canvas text it has not measured before (a fresh font cache each
// round), in DejaVu Sans Mono 10 at 900 pixels: 1,000,000 short lines of code, and 10 MiB of
// this machine's C++ headers loaded, highlighted and formatted to the end against loading
// them into a bare store.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "BenchSupport.h"
#include "CodeHighlighting.h"
#include "QtBenchMain.h"
#include "control/ZorvaMemo.h"
#include "platform/core/Stream.h"
#include "qt/QtCanvas.h"

namespace zorva::bench {
namespace {

// Both benchmarks format to this width, so their line counts come from the same wrapping limit.
constexpr int32_t kWidth = 900;
using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

const char* const kKeywords[] = {
    "int",       "char",      "for",      "while",     "if",         "else",       "return",   "struct",
    "static",    "const",     "void",     "switch",    "case",       "break",      "continue", "do",
    "long",      "short",     "unsigned", "signed",    "float",      "double",     "sizeof",   "typedef",
    "enum",      "union",     "goto",     "extern",    "register",   "volatile",   "auto",     "default",
    "inline",    "bool",      "true",     "false",     "nullptr",    "class",      "public",   "private",
    "protected", "virtual",   "template", "typename",  "namespace",  "using",      "new",      "delete",
    "this",      "operator",  "friend",   "explicit",  "mutable",    "throw",      "try",      "catch",
    "noexcept",  "override",  "final",    "constexpr", "concept",    "requires",   "decltype", "static_assert",
    "size_t",    "int32_t",   "uint32_t", "int64_t",   "uint64_t",   "uint8_t",    "std",      "define",
    "include",   "ifdef",     "ifndef",   "endif",     "pragma",     "undef",      "elif",     "defined"};

// Gives both benchmarks the same font and word wrap, without which their times could not be set
// side by side.
void setUpMemo(TZorvaMemo& memo) {
  memo.getFont().setName(u"DejaVu Sans Mono");
  memo.getFont().setSize(10);
  memo.setWordWrap(true);
}

// Short lines of code whose identifiers mostly differ from line to line, as in real sources.
UnicodeString millionLinesOfCode() {
  static const char* const syllables[] = {"ka", "lo", "mer", "ti", "no", "vax", "du", "ser", "pi", "qua",
                                          "ren", "so", "tel", "ur", "wi", "zo", "bre", "cu", "fa", "gli"};
  // The fixed seed makes every run build the same text, so times from different runs stay
  // comparable.
  uint32_t seed = 7;
  const auto next = [&seed](uint32_t n) {
    // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The low bits of such a
    // sequence repeat quickly, so the result drops eight of them before taking the remainder; n
    // must not be 0. From seed 7 the first step gives 3429651764, shifted 13397077, and next(6)
    // returns 1: the text opens with the "if" shape.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  const auto name = [&] {
    std::string s;
    // The count is drawn once, when the loop starts: two to four syllables.
    for (uint32_t k = 2 + next(3); k > 0; --k) s += syllables[next(20)];
    if (next(3) == 0) {
      s += '_';
      s += std::to_string(next(100));
    }
    return s;
  };
  std::string text;
  // Reserved up front so that appending a million lines need not keep moving the text; a longer
  // text would still grow normally.
  text.reserve(size_t{34} << 20);
  // Each line: its pieces, with N for a name and D for a number.
  static const char* const shapes[][8] = {{"  int ", "N", " = ", "N", "(", "N", ", ", "D);"},
                                          {"  if (", "N", " > ", "D", ") return ", "N", "->", "N;"},
                                          {"  // ", "N", " the ", "N", " before ", "N", " ", "D"},
                                          {"  ", "N", ".push_back(", "N", "[", "D", "] + ", "N);"},
                                          {"static const char* ", "N", " = \"", "N", " ", "D", "\";", ""},
                                          {"}", "", "", "", "", "", "", ""}};
  for (int i = 0; i < 1000000; ++i) {
    // The shape is drawn once per line, since the range expression is evaluated a single time; the
    // loop then walks its eight pieces.
    for (const char* piece : shapes[next(6)]) {
      // Only the first character decides, so literal text in a shape must not begin with N or D.
      // What follows the letter is copied: "D);" with 417 becomes "417);".
      if (piece[0] == 'N') {
        text += name();
        text += piece + 1;
      } else if (piece[0] == 'D') {
        text += std::to_string(next(1000));
        text += piece + 1;
      } else {
        // Empty padding pieces end up here too and add nothing.
        text += piece;
      }
    }
    text += "\r\n";
  }
  return fromAscii(text);
}

void BM_Format1MLinesOfCode(benchmark::State& state) {
  TZorvaMemo memo(nullptr);
  setUpMemo(memo);
  memo.setText(millionLinesOfCode());
  double best = 1e9;
  for (auto _ : state) {
    // Built before the clock starts, so its construction is not timed.
    qt::TQtCanvas canvas;  // its own font cache: nothing measured before
    const auto start = Clock::now();
    memo.FormatText(&canvas, kWidth);
    // The fastest round counts, which keeps out disturbance from the rest of the machine.
    best = std::min(best, seconds(start));
  }
  state.counters["format_ms"] = best * 1e3;
  // Seconds over the goal in seconds: 0.9 s gives 1.5, and 1 or less meets it.
  state.counters["x_goal_600ms"] = best / 0.6;
  state.counters["lines"] = memo.getLineCount();
}
BENCHMARK(BM_Format1MLinesOfCode)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadHighlightFormatHeaders10MiB(benchmark::State& state) {
  const std::string path = CppHeadersFile(int64_t{10} << 20);
  // The baseline reads the same file, so the ratio below compares equal input.
  const double storeLoad = StoreLoadSeconds(path, 3);
  double best = 1e9;
  int32_t lines = 0;
  for (auto _ : state) {
    // A new control each round, so that no text or layout carries over from the round before.
    TZorvaMemo memo(nullptr);
    setUpMemo(memo);
    SetCodeHighlighting(memo, kKeywords);
    qt::TQtCanvas canvas;
    TFileStream in(fromUtf8(path), fmOpenRead);
    const auto start = Clock::now();
    memo.LoadFromStream(in, true);
    // The last paragraph index is inclusive, hence the minus one. Highlighting runs to the end
    // before formatting starts, and both fall within the timed span.
    memo.DoDynParse(0, memo.getParagraphCount() - 1, false);
    memo.FormatText(&canvas, kWidth);
    best = std::min(best, seconds(start));
    // Copied out because the control is destroyed at the end of the round.
    lines = memo.getLineCount();
  }
  state.counters["total_ms"] = best * 1e3;
  state.counters["store_load_ms"] = storeLoad * 1e3;
  state.counters["x_store_load"] = best / storeLoad;
  state.counters["x_goal_325ms"] = best / 0.325;
  state.counters["lines"] = lines;
}
BENCHMARK(BM_LoadHighlightFormatHeaders10MiB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zorva::bench

int main(int argc, char** argv) { return zorva::bench::RunWithQApplication(argc, argv); }
