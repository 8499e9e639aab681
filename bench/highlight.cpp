// Highlighting: a 50 MB C-like source from scratch; typing "/*" at the top of a 1 M-paragraph
// document (first screen, then everything settled); a keystroke inside a keyword-dense 5 MB line.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "control/ZorvaMemo.h"
#include "highlighting/KeywordList.h"
#include "highlighting/StartStopKeyList.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/RecordingCanvas.h"

namespace zorva::bench {
namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Used twice: as the keyword list of the memo and as the text of the keyword-dense line, where
// each word is therefore a match.
const char* const kWords[] = {"int", "char", "for", "while", "if", "else", "return", "struct", "static", "const",
                              "void", "switch", "case", "break", "continue", "do", "long", "short", "unsigned",
                              "signed", "float", "double", "sizeof", "typedef", "enum", "union", "goto", "extern",
                              "register", "volatile", "auto", "default", "inline", "restrict", "bool", "true",
                              "false", "nullptr", "class", "public", "private", "protected", "virtual", "template",
                              "typename", "namespace", "using", "new", "delete", "this", "operator", "friend",
                              "explicit", "mutable", "throw", "try", "catch", "noexcept", "override", "final",
                              "constexpr", "consteval", "concept", "requires", "co_await", "co_yield", "co_return",
                              "static_assert", "thread_local", "alignas", "alignof", "decltype", "export", "import",
                              "module", "asm", "wchar_t", "char8_t", "char16_t", "char32_t", "int8_t", "int16_t",
                              "int32_t", "int64_t", "uint8_t", "uint16_t", "uint32_t", "uint64_t", "size_t",
                              "ptrdiff_t", "nullptr_t", "max_align_t", "std", "vector", "string", "map", "set",
                              "array", "tuple", "pair"};

// The member order matters. The factory is built from timers and canvas, and the memo gets a
// pointer to the factory. As members are destroyed in reverse, the memo goes first, while all it
// was given still exists.
struct THighlightedMemo {
  TVirtualClock timers;
  TRecordingCanvas canvas;  // measures as the measuring canvas does, and can be painted on
  THeadlessHostFactory factory{timers, &canvas};
  TZorvaMemo memo{nullptr};

  THighlightedMemo() {
    SetTickSource(nullptr);
    canvas.Logging = false;
    memo.setHostFactory(&factory);
    memo.SetBounds(0, 0, 900, 600);
    memo.setUpdateMode(umOnNeed);
    memo.setWordWrap(false);
    TKeywordList keywords;
    // Cycles through 1 to 7: the first word gets 1 % 7 + 1 = 2, the sixth 7, the seventh 1. The
    // sections below use 20 to 23, so the two ranges do not meet.
    int context = 1;
    for (const char* w : kWords)
      keywords.AddKeyWord(fromAscii(w), {woMatchCase, woWholeWordsOnly}, {}, context++ % 7 + 1, 0, clNone, 255);
    TStartStopKeyList sections;
    sections.AddStartStopKey(u"/*", u"*/", {}, {}, 20, 0, clNone, 0x808080, false);
    sections.AddStartStopKey(u"//", u"", {}, {}, 21, 0, clNone, 0x808080, true);
    sections.AddStartStopKey(u"\"", u"\"", {}, {}, 22, 0, clNone, 0x8000, true);
    sections.AddStartStopKey(u"'", u"'", {}, {}, 23, 0, clNone, 0x8000, true);
    memo.setKeywords(keywords);
    memo.setStartStopKeys(sections);
    // The handle is requested last, when size, modes and both key lists are in place.
    memo.HandleNeeded();
  }
  // Feeds the text through the stream loader as UTF-16, so the byte count is twice the number of
  // units and the ascii argument is false.
  void load(const UnicodeString& text) {
    TMemoryStream s;
    s.WriteBuffer(text.data(), static_cast<int64_t>(text.size() * 2));
    // Writing leaves the position at the end, so without the rewind the load would find nothing to
    // read.
    s.setPosition(0);
    memo.LoadFromStream(s, false);
  }
};

// Repeats six lines that hold a block comment, a line comment, a string with an escaped quote and
// a character literal. The text is not cut at the limit, so it ends on a whole line; the 128 spare
// units cover that overshoot.
UnicodeString cLikeSource(size_t units) {
  static const char16_t* lines[] = {
      u"static int count_items(const struct list *items, size_t n) {",
      u"  /* walk the list once and count what is valid */",
      u"  for (size_t i = 0; i < n; ++i) if (items[i].valid) ++total; // the usual loop",
      u"  const char *name = \"a string with a \\\" quote\"; char c = 'x';",
      u"  return total + sizeof(struct list) * unsigned_value;",
      u"}",
  };
  UnicodeString text;
  text.reserve(units + 128);
  for (size_t i = 0; text.size() < units; ++i) {
    text += lines[i % 6];
    text += u"\r\n";
  }
  return text;
}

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
  UnicodeString line;
  // The argument counts Ki units: 2560 << 10 is 2621440 units, or 5 MB at two bytes each. The line
  // may end up slightly longer, as whole words are added.
  const size_t units = state.range(0) << 10;
  for (size_t i = 0; line.size() < units; ++i) {
    line += fromAscii(kWords[i % std::size(kWords)]);
    line += u' ';
  }
  h.load(line);
  h.memo.DoDynParse(0, 0, false);
  const int32_t pos = static_cast<int32_t>(line.size() / 2) + 1;
  // With repaint, pumping the messages puts the paint inside the measured time. The draw log is
  // cleared so that it does not grow from one keystroke to the next. Without repaint this does
  // nothing.
  const auto settle = [&] {
    if (!repaint) return;
    h.factory.PumpMessages();
    h.canvas.ClearDrawLog();
  };
  h.memo.setSelStart(pos);
  // Brings the caret into the window, so that the repaints show the place being edited. The settle
  // after it gets the first paint out of the way before timing starts.
  h.memo.ScrollInView();
  settle();
  for (auto _ : state) {
    h.memo.setSelStart(pos);
    h.memo.SetSelTextBuf(u"x");
    settle();
    // Selects the character just typed, one unit from pos, so that replacing the selection with
    // nothing restores the line for the next iteration.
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
