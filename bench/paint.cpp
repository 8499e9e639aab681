// Repainting a 900×600 view of wrapped styled text on the Qt canvas, against QPlainTextEdit
// repainting the same text at the same size; paging down through wrapped, highlighted C++
// headers and the first paint after loading 100 MB, in DejaVu Sans Mono 10, likewise.
//
// The control paints in its host widget (the window procedure: line bitmap, blits,
// backgrounds), rendered into an image as QPlainTextEdit is, and onto a foreign canvas
// (DrawLines). The text has word wrap, static style codes (bold, italic) and dynamic runs
// from keywords (colours, bold). MemoVsPlainTextEdit paints both views in turns and reports
// the ratio of their frame times, so that a disturbance of the machine affects both alike.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <chrono>
#include <cstdint>
#include <memory>

#include "QtBenchMain.h"
#include "control/ZorvaMemo.h"
#include "platform/core/Stream.h"
#include "qt/QtCanvas.h"
#include "qt/ZorvaHostWidget.h"
#include "text_model/StyleCodes.h"

#include "BenchSupport.h"
#include "CodeHighlighting.h"

namespace zorva::bench {
namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 600;

using Clock = std::chrono::steady_clock;

const char16_t* const kWords[] = {u"the",    u"canvas", u"draws",  u"styled", u"text",   u"of",     u"a",
                                  u"memo",   u"with",   u"wrapped", u"lines", u"and",    u"zorva",  u"keeps",
                                  u"every",  u"run",    u"in",     u"its",    u"place",  u"while",  u"painting",
                                  u"AVATAR", u"To",     u"Wo",     u"quickly", u"over",  u"view",   u"glyphs"};

// About 60 paragraphs of 40 to 100 words, some words bold or italic by style codes.
UnicodeString styledText() {
  uint32_t seed = 12345;
  const auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  UnicodeString text;
  for (int par = 0; par < 60; ++par) {
    const uint32_t words = 40 + next(60);
    for (uint32_t w = 0; w < words; ++w) {
      if (w > 0) text += u' ';
      const uint32_t style = next(12);
      const char16_t code = style == 0 ? kCodeBold : style == 1 ? kCodeItalic : 0;
      if (code != 0) text += code;
      text += kWords[next(std::size(kWords))];
      if (code != 0) text += code;
    }
    text += u"\r\n";
  }
  return text;
}

void addKeywords(TZorvaMemo& memo) {
  TKeywordList& words = memo.getKeywords();
  words.AddKeyWord(u"zorva", {woWholeWordsOnly}, {fsBold}, 1, 0, clNone, clBlue);
  words.AddKeyWord(u"canvas", {woWholeWordsOnly}, {}, 2, 0, RGB(255, 255, 200), clMaroon);
  words.AddKeyWord(u"memo", {woWholeWordsOnly}, {fsItalic}, 3, 0, clNone, clGreen);
  words.AddKeyWord(u"glyphs", {woWholeWordsOnly}, {fsUnderline}, 4, 0, clNone, clNavy);
}

void setUpMemo(TZorvaMemo& memo) {
  memo.setUpdateMode(umImmediate);
  memo.setStaticFormat(true);
  memo.setWordWrap(true);
  addKeywords(memo);
  memo.setApplyKeyWords(true);
  memo.setText(styledText());
}

// The control in its host widget, 900×600, rendered into an image as Qt repaints it.
struct TWindowView {
  qt::ZorvaHostWidget host{std::make_unique<TZorvaMemo>(nullptr)};
  QImage image{kWidth, kHeight, QImage::Format_RGB32};

  TWindowView() {
    host.resize(kWidth, kHeight);
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.show();
    setUpMemo(host.control<TZorvaMemo>());
    paint();
  }
  void paint() { host.render(&image); }
};

// The control painted with DrawLines onto a canvas over a 900×600 image.
struct TForeignView {
  qt::TQtCanvas canvas{kWidth, kHeight, QImage::Format_RGB32};
  TZorvaMemo memo{nullptr};
  int32_t lines = 0;

  TForeignView() {
    setUpMemo(memo);
    memo.FormatText(&canvas, kWidth);
    lines = kHeight / memo.getLineHeightRT() + 1;
    paint();
  }
  void paint() {
    canvas.getBrush().setColor(clWhite);
    canvas.FillRect({0, 0, kWidth, kHeight});
    memo.DrawLines(0, lines - 1, canvas, {0, 0}, static_cast<float>(memo.getLineHeightRT()));
  }
};

// QPlainTextEdit with the same text (without style codes), rendered into an image.
struct TPlainTextView {
  QPlainTextEdit edit;
  QImage image{kWidth, kHeight, QImage::Format_RGB32};

  TPlainTextView() {
    QFont font("Arial");
    font.setPixelSize(13);
    edit.setFont(font);
    edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit.setPlainText(QString::fromStdU16String(StripCodes(styledText())));
    edit.resize(kWidth, kHeight);
    edit.setAttribute(Qt::WA_DontShowOnScreen);
    edit.show();
    paint();
  }
  void paint() { edit.render(&image); }
};

void BM_MemoWindowPaint(benchmark::State& state) {
  TWindowView view;
  for (auto _ : state) view.paint();
}
BENCHMARK(BM_MemoWindowPaint)->Unit(benchmark::kMillisecond);

void BM_MemoDrawLines(benchmark::State& state) {
  TForeignView view;
  for (auto _ : state) view.paint();
}
BENCHMARK(BM_MemoDrawLines)->Unit(benchmark::kMillisecond);

void BM_PlainTextEdit(benchmark::State& state) {
  TPlainTextView view;
  for (auto _ : state) view.paint();
}
BENCHMARK(BM_PlainTextEdit)->Unit(benchmark::kMillisecond);

// A 5 MB unwrapped line of the words above (with keywords: some bold, italic, underlined,
// coloured) in its host widget, 900×600, scrolled to the middle of the line and repainted
// whole: the paint costs what shows, not the line's length.
struct TLongLineView {
  qt::ZorvaHostWidget host{std::make_unique<TZorvaMemo>(nullptr)};
  QImage image{kWidth, kHeight, QImage::Format_RGB32};

  explicit TLongLineView(bool keywords) {
    host.resize(kWidth, kHeight);
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.show();
    TZorvaMemo& memo = host.control<TZorvaMemo>();
    memo.setUpdateMode(umImmediate);
    memo.setWordWrap(false);
    if (keywords) {
      addKeywords(memo);
      memo.setApplyKeyWords(true);
    }
    UnicodeString line;
    for (size_t i = 0; line.size() < (size_t{5} << 20) / 2; ++i) {
      line += kWords[i % std::size(kWords)];
      line += u' ';
    }
    memo.setText(line);
    memo.setSelStart(memo.getCharCount() / 2);
    memo.ScrollInView();
    paint();
  }
  void paint() { host.render(&image); }
};

void BM_LongLineWindowPaint(benchmark::State& state) {
  TLongLineView view(state.range(0) != 0);
  for (auto _ : state) view.paint();
}
BENCHMARK(BM_LongLineWindowPaint)->ArgName("keywords")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What the formatter asks per word: the extent of a word measured before, and of one never
// measured (a cache miss, shaped by Qt).
void BM_MeasureKnownWord(benchmark::State& state) {
  qt::TQtCanvas canvas;
  TSize size;
  size_t i = 0;
  for (auto _ : state) {
    const UnicodeView word = kWords[i++ % std::size(kWords)];
    benchmark::DoNotOptimize(canvas.TextExtent(word.data(), static_cast<int32_t>(word.size()), size));
  }
}
BENCHMARK(BM_MeasureKnownWord);

void BM_MeasureNewWord(benchmark::State& state) {
  qt::TQtCanvas canvas;
  TSize size;
  uint32_t n = 0;
  for (auto _ : state) {
    char16_t word[6];
    for (uint32_t k = ++n, i = 0; i < 6; k /= 26, ++i) word[i] = static_cast<char16_t>(u'a' + k % 26);
    benchmark::DoNotOptimize(canvas.TextExtent(word, 6, size));
  }
}
BENCHMARK(BM_MeasureNewWord);

double secondsOf(const auto& paint) {
  const auto start = Clock::now();
  paint();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each iteration runs one frame of each, so that a disturbance of the machine affects both
// alike; the time counted is the control's frame.
void compareFrames(benchmark::State& state, const auto& memoFrame, const auto& plainFrame) {
  double memoSeconds = 0;
  double plainSeconds = 0;
  for (auto _ : state) {
    const double frame = secondsOf(memoFrame);
    memoSeconds += frame;
    plainSeconds += secondsOf(plainFrame);
    state.SetIterationTime(frame);
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["memo_ms"] = memoSeconds / frames * 1e3;
  state.counters["plain_ms"] = plainSeconds / frames * 1e3;
  state.counters["memo_vs_plain"] = memoSeconds / plainSeconds;
}

void BM_MemoVsPlainTextEdit(benchmark::State& state) {
  TWindowView memo;
  TPlainTextView plain;
  compareFrames(state, [&] { memo.paint(); }, [&] { plain.paint(); });
}
BENCHMARK(BM_MemoVsPlainTextEdit)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- paging in DejaVu Sans Mono 10

void addCodeHighlighting(TZorvaMemo& memo) {
  static const char* const keywords[] = {"int",   "char",  "const",  "static",  "struct", "return",
                                         "if",    "else",  "for",    "while",   "void",   "unsigned",
                                         "define", "include", "ifdef", "endif", "typedef", "extern"};
  SetCodeHighlighting(memo, keywords, {fsBold});
  memo.setApplyKeyWords(true);
}

void useCodeFont(TZorvaMemo& memo) {
  memo.getFont().setName(u"DejaVu Sans Mono");
  memo.getFont().setSize(10);
  memo.setWordWrap(true);
}

// 10 points at the control's 96 pixels per inch.
QFont plainCodeFont() {
  QFont font("DejaVu Sans Mono");
  font.setPixelSize(13);
  return font;
}

// The control in its host widget over a file, rendered into an image.
struct TCodeWindowView {
  qt::ZorvaHostWidget host{std::make_unique<TZorvaMemo>(nullptr)};
  QImage image{kWidth, kHeight, QImage::Format_RGB32};
  TZorvaMemo& memo = host.control<TZorvaMemo>();

  explicit TCodeWindowView(bool highlight) {
    host.resize(kWidth, kHeight);
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.show();
    useCodeFont(memo);
    memo.setScrollTime(0);  // a page down moves the view at once
    if (highlight) addCodeHighlighting(memo);
  }
  void load(const std::string& path) {
    TFileStream in(fromUtf8(path), fmOpenRead);
    memo.LoadFromStream(in, true);
  }
  void paint() { host.render(&image); }
  // One page down (back to the top after the last), painted.
  void pageDown() {
    const int32_t page = kHeight / memo.getLineHeightRT();
    const int32_t next = memo.getFirstVisibleLine() + page;
    memo.setFirstVisibleLine(next + page < memo.getLineCount() ? next : 0);
    paint();
  }
};

QString fileText(const std::string& path) {
  TFileStream in(fromUtf8(path), fmOpenRead);
  std::string bytes(static_cast<size_t>(in.getSize()), '\0');
  in.ReadBuffer(bytes.data(), in.getSize());
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

struct TPlainCodeView {
  QPlainTextEdit edit;
  QImage image{kWidth, kHeight, QImage::Format_RGB32};

  TPlainCodeView() {
    edit.setFont(plainCodeFont());
    edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit.resize(kWidth, kHeight);
    edit.setAttribute(Qt::WA_DontShowOnScreen);
    edit.show();
  }
  void paint() { edit.render(&image); }
  void pageDown() {
    QScrollBar& bar = *edit.verticalScrollBar();
    bar.setValue(bar.value() + bar.pageStep() < bar.maximum() ? bar.value() + bar.pageStep() : 0);
    paint();
  }
};

// Paging both views down, a page a frame.
void BM_PageDownWrappedCodeVsPlainTextEdit(benchmark::State& state) {
  const std::string path = CppHeadersFile(int64_t{4} << 20);
  TCodeWindowView memo(true);
  memo.load(path);
  memo.memo.setUpdateMode(umImmediate);
  memo.paint();
  TPlainCodeView plain;
  plain.edit.setPlainText(fileText(path));
  plain.paint();
  compareFrames(state, [&] { memo.pageDown(); }, [&] { plain.pageDown(); });
}
BENCHMARK(BM_PageDownWrappedCodeVsPlainTextEdit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// The first frame after loading 100 MB of short lines, and the load itself. Both views paint
// a small file first, so that neither first frame pays for loading the font into the process.
void BM_FirstPaintAfterLoading100MBVsPlainTextEdit(benchmark::State& state) {
  const std::string path = ShortLinesFile(int64_t{100} << 20);
  const std::string warmUp = ShortLinesFile(int64_t{1} << 16);
  {
    TCodeWindowView memo(false);
    memo.load(warmUp);
    memo.paint();
    TPlainCodeView plain;
    plain.edit.setPlainText(fileText(warmUp));
    plain.paint();
  }
  double memoLoad = 0, memoPaint = 0, plainLoad = 0, plainPaint = 0;
  for (auto _ : state) {
    {
      TCodeWindowView memo(false);
      memoLoad = secondsOf([&] { memo.load(path); });
      memoPaint = secondsOf([&] { memo.paint(); });
    }
    TPlainCodeView plain;
    const QString text = fileText(path);
    plainLoad = secondsOf([&] { plain.edit.setPlainText(text); });
    plainPaint = secondsOf([&] { plain.paint(); });
    state.SetIterationTime(memoPaint);
  }
  state.counters["memo_load_ms"] = memoLoad * 1e3;
  state.counters["memo_paint_ms"] = memoPaint * 1e3;
  state.counters["plain_load_ms"] = plainLoad * 1e3;
  state.counters["plain_paint_ms"] = plainPaint * 1e3;
  state.counters["paint_vs_plain"] = memoPaint / plainPaint;
}
BENCHMARK(BM_FirstPaintAfterLoading100MBVsPlainTextEdit)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace zorva::bench

int main(int argc, char** argv) { return zorva::bench::RunWithQApplication(argc, argv); }
