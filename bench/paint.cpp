// Repainting a 900×600 view of wrapped styled text on the Qt canvas, against QPlainTextEdit
// repainting the same text at the same size.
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
#include <chrono>
#include <cstdint>
#include <memory>

#include "QtBenchMain.h"
#include "control/ZorvaMemo.h"
#include "qt/QtCanvas.h"
#include "qt/ZorvaHostWidget.h"
#include "text_model/StyleCodes.h"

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

// Each iteration paints one frame of each; the time counted is the control's frame.
void BM_MemoVsPlainTextEdit(benchmark::State& state) {
  TWindowView memo;
  TPlainTextView plain;
  double memoSeconds = 0;
  double plainSeconds = 0;
  for (auto _ : state) {
    const double frame = secondsOf([&] { memo.paint(); });
    memoSeconds += frame;
    plainSeconds += secondsOf([&] { plain.paint(); });
    state.SetIterationTime(frame);
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["memo_ms"] = memoSeconds / frames * 1e3;
  state.counters["plain_ms"] = plainSeconds / frames * 1e3;
  state.counters["memo_vs_plain"] = memoSeconds / plainSeconds;
}
BENCHMARK(BM_MemoVsPlainTextEdit)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorva::bench

int main(int argc, char** argv) { return zorva::bench::RunWithQApplication(argc, argv); }
