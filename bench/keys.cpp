// Typing latency through the Qt host: a key event sent to the editor's window until the
// changed line is repainted (the key handler repaints it before it returns), and until the
// paint Qt's event loop does next is done too. Places: the top, the middle and the end of a
// 1 M-paragraph highlighted document, and the middle of a 5 MB unwrapped keyword-dense line.
// Keys: a character, Enter, Backspace, and a Backspace that joins two lines; each is undone
// (or prepared) untimed, so the text stays the same.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <chrono>
#include <memory>

#include "HighlightedMemo.h"
#include "QtBenchMain.h"
#include "qt/QtWindowHost.h"
#include "qt/ZorvaHostWidget.h"

namespace zorva::bench {
namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The editor at 900×600 in its host widget on screen, the text highlighted to its end.
struct TTypingView {
  qt::ZorvaHostWidget host{std::make_unique<TZorvaMemo>(nullptr)};
  TZorvaMemo& memo = host.control<TZorvaMemo>();

  explicit TTypingView(const UnicodeString& text) {
    host.resize(900, 600);
    host.show();
    AddCLikeHighlighting(memo);
    LoadText(memo, text);
    memo.DoDynParse(0, memo.getParagraphCount() - 1, false);
    host.setFocus();
    QCoreApplication::processEvents();
  }
  QWidget& client() { return *qt::TQtWindowHostFactory::HostOf(memo)->getClientWidget(); }
  void key(Qt::Key k, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&client(), &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&client(), &release);
  }
  void caretTo(int32_t pos) {
    memo.setSelStart(pos);
    memo.ScrollInView();
    QCoreApplication::processEvents();
  }
};

}  // namespace

// Made once, when first used; they go before the application does.
std::unique_ptr<TTypingView> gDocument;
std::unique_ptr<TTypingView> gLongLine;

namespace {

TTypingView& document() {
  if (!gDocument) gDocument = std::make_unique<TTypingView>(cLikeSource(size_t{1000000} * 55));
  return *gDocument;
}

TTypingView& longLine() {
  if (!gLongLine) gLongLine = std::make_unique<TTypingView>(keywordDenseLine((size_t{5} << 20) / 2));
  return *gLongLine;
}

enum TPlace : int64_t { kTop, kMiddle, kEnd, kLongLine };
enum TKey : int64_t { kCharacter, kEnter, kBackspace, kJoiningBackspace };

void BM_KeyToRepaintedLine(benchmark::State& state) {
  const auto place = static_cast<TPlace>(state.range(0));
  const auto key = static_cast<TKey>(state.range(1));
  TTypingView& view = place == kLongLine ? longLine() : document();
  TZorvaMemo& memo = view.memo;
  int32_t pos = 0;
  switch (place) {
    case kTop: pos = 0; break;
    case kMiddle:
      memo.setSelPar(memo.getParagraphCount() / 2);
      pos = memo.getSelStart() + 10;
      break;
    case kEnd: pos = memo.getCharCount(); break;
    case kLongLine: pos = memo.getCharCount() / 2 + 1; break;
  }
  view.caretTo(pos);
  const auto strike = [&](TKey k) {
    switch (k) {
      case kCharacter: view.key(Qt::Key_X, QStringLiteral("x")); break;
      case kEnter: view.key(Qt::Key_Return, QStringLiteral("\r")); break;
      case kBackspace:
      case kJoiningBackspace: view.key(Qt::Key_Backspace, QString()); break;
    }
  };
  // A Backspace takes back what is typed untimed before it; other keys are taken back after.
  const bool backspace = key == kBackspace || key == kJoiningBackspace;
  const TKey typedKey = key == kJoiningBackspace || key == kEnter ? kEnter : kCharacter;
  const int32_t before = memo.getCharCount(), paragraphs = memo.getParagraphCount();
  strike(typedKey);
  const bool typed = memo.getCharCount() == before + (typedKey == kEnter ? 2 : 1);
  strike(kBackspace);
  QCoreApplication::processEvents();
  if (!typed || memo.getCharCount() != before || memo.getParagraphCount() != paragraphs) {
    state.SkipWithError("the keys did not reach the editor");
    return;
  }
  double handler = 0, withLoop = 0;
  for (auto _ : state) {
    if (backspace) {
      state.PauseTiming();
      strike(typedKey);
      QCoreApplication::processEvents();
      state.ResumeTiming();
    }
    const auto start = Clock::now();
    strike(key);
    const double h = seconds(start);
    QCoreApplication::processEvents();
    const double all = seconds(start);
    state.SetIterationTime(all);
    handler += h;
    withLoop += all;
    if (!backspace) {
      state.PauseTiming();
      strike(kBackspace);
      QCoreApplication::processEvents();
      state.ResumeTiming();
    }
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["handler_ms"] = handler / n * 1000;
  state.counters["with_event_loop_ms"] = withLoop / n * 1000;
}

BENCHMARK(BM_KeyToRepaintedLine)
    ->ArgNames({"place", "key"})
    ->ArgsProduct({{kTop, kMiddle, kEnd, kLongLine}, {kCharacter, kEnter, kBackspace, kJoiningBackspace}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorva::bench

int main(int argc, char** argv) {
  return zorva::bench::RunWithQApplication(argc, argv, [] {
    zorva::bench::gDocument.reset();
    zorva::bench::gLongLine.reset();
  });
}
