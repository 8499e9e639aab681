// A press whose release never reaches the editor (the window hides or is deactivated, the
// focus goes elsewhere, a popup opens, the release lands in another window): the host tells
// the control its capture is gone, so automatic scrolling stops and no drag stays stuck.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "control/ZorvaMemo.h"
#include "qt/QtHostFixture.h"
#include "qt/QtTestApp.h"
#include "qt/QtWindowHost.h"
#include "qt/ZorvaHostWidget.h"

namespace zorva::qt::test {
namespace {

// ---- the host: WM_CAPTURECHANGED exactly when Qt ends the grab behind the control's back

size_t captureChanges(const TRecordingControl& control) { return control.only({WM_CAPTURECHANGED}).size(); }

// The reaction makes the control hold the capture from press to release, as a drag does. Three
// cases follow: the release arrives, so no notification is sent; a move without a button arrives
// in its place, so one is sent; and a capture taken without a button survives that same move.
TEST_F(QtHostFixture, TheCaptureEndsWithAMoveWithoutTheButtonOnlyWhenTheButtonTookIt) {
  control().react = [&](TMessage& m) {
    if (m.Msg == WM_LBUTTONDOWN) host().SetCapture();
    if (m.Msg == WM_LBUTTONUP) host().ReleaseCapture();
  };
  QTest::mousePress(&client(), Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseMove(&client(), QPoint(20, 10));
  QTest::mouseRelease(&client(), Qt::LeftButton, {}, QPoint(20, 10));
  EXPECT_EQ(captureChanges(control()), 0u) << "the release reached the window";
  EXPECT_FALSE(host().HasCapture());

  QTest::mousePress(&client(), Qt::LeftButton, {}, QPoint(10, 10));
  // The event reports no button held, which is all a window sees when the release went elsewhere.
  QMouseEvent released(QEvent::MouseMove, QPointF(30, 10), client().mapToGlobal(QPointF(30, 10)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
  send(released);  // its release went to another window
  EXPECT_EQ(captureChanges(control()), 1u);
  EXPECT_FALSE(host().HasCapture());
  // The filter keeps arrival order, so a move in last place shows that the control learned of the
  // lost capture before it handled the move.
  const std::vector<TMessage> tail = control().only({WM_CAPTURECHANGED, WM_MOUSEMOVE});
  EXPECT_EQ(tail.back().Msg, WM_MOUSEMOVE) << "the move follows the capture's end";
  QTest::mouseRelease(&client(), Qt::LeftButton, {}, QPoint(30, 10));

  control().messages.clear();
  host().SetCapture();  // taken without a button: the moves without one are what it is for
  send(released);
  EXPECT_EQ(captureChanges(control()), 0u);
  EXPECT_TRUE(host().HasCapture());
  host().ReleaseCapture();
}

TEST_F(QtHostFixture, TheCaptureEndsWhenTheWindowHidesOrLosesTheFocus) {
  const std::function<void()> takers[] = {
      [&] { client().clearFocus(); },
      [&] { widget.hide(); },  // last: offscreen, a window shown again stays inactive
  };
  // Each round starts from the same state: shown, active and focused. Pumping before the clear
  // keeps messages caused by showing and focusing out of the count.
  for (const auto& take : takers) {
    widget.show();
    widget.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&widget));
    client().setFocus();
    pump();
    control().messages.clear();
    host().SetCapture();
    take();
    pump();
    EXPECT_FALSE(host().HasCapture());
    EXPECT_EQ(captureChanges(control()), 1u);
    // The capture is already gone, so losing the focus or hiding again must add nothing and the
    // count stays at 1.
    take();
    EXPECT_EQ(captureChanges(control()), 1u) << "once";
  }
  widget.show();
  pump();
}

// ---- the editor: what the capture's end stops

struct MouseCapture;

// What takes the capture away while the button is held.
struct TTaker {
  const char* name;
  // Receives the running fixture as an argument, because the table is built before a fixture
  // exists to capture.
  std::function<void(MouseCapture&)> take;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of the
// raw bytes of the struct.
void PrintTo(const TTaker& taker, std::ostream* out) { *out << taker.name; }

// The layout makes window the parent of host and other, so window deletes them. memo refers to the
// control held by host and has to be declared after it, since members are initialized in
// declaration order.
struct MouseCapture : ::testing::TestWithParam<TTaker> {
  QWidget window;
  ZorvaHostWidget* host = new ZorvaHostWidget(std::make_unique<TZorvaMemo>(nullptr));
  QLineEdit* other = new QLineEdit;
  TZorvaMemo& memo = host->control<TZorvaMemo>();

  MouseCapture() {
    TestApp();
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(host);
    layout->addWidget(other);
    memo.setUpdateMode(umImmediate);
    memo.setScrollTime(0);
    memo.setWordWrap(false);
    UnicodeString text;
    // Far more lines than a window 300 pixels high can show, so a drag below the client area has
    // somewhere to scroll.
    for (int i = 0; i < 200; ++i) text += u"line of text\r\n";
    memo.setText(text);
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  QWidget& client() { return *TQtWindowHostFactory::HostOf(memo)->getClientWidget(); }
  int lh() { return memo.getLineHeightRT(); }
  // Vertical middle of a row counted from the top of the client area: with a line height of 16,
  // row 3 gives y = 3 * 16 + 8 = 56. Row and text line agree only while nothing is scrolled.
  QPoint inLine(int line, int x = 20) { return {x, line * lh() + lh() / 2}; }
  int32_t top() { return memo.getFirstVisibleLine(); }
  // Events and timers keep running during the wait, so a scroll timer still alive would show its
  // steps.
  static void wait(int ms) { QTest::qWait(ms); }
};

const TTaker kTakers[] = {
    {"FocusToAnotherWidget", [](MouseCapture& f) { f.other->setFocus(); }},
    {"WindowHides", [](MouseCapture& f) { f.window.hide(); }},
    {"AnotherWindowActivated",
     [](MouseCapture&) {
       auto* activated = new QWidget;
       activated->setAttribute(Qt::WA_DeleteOnClose);
       activated->show();
       activated->activateWindow();
       EXPECT_TRUE(QTest::qWaitForWindowActive(activated));
       activated->close();
     }},
    {"PopupOpens",
     [](MouseCapture& f) {
       auto* menu = new QMenu;
       menu->setAttribute(Qt::WA_DeleteOnClose);
       menu->addAction("item");
       menu->popup(f.window.mapToGlobal(QPoint(10, 10)));
       // popup() returns at once, so the wait lets the event loop process the opening before the
       // menu closes.
       QTest::qWait(20);
       menu->close();
     }},
    {"ReleaseInAnotherWindow",
     [](MouseCapture& f) {
       QWidget elsewhere;
       elsewhere.show();
       QTest::mouseRelease(&elsewhere, Qt::LeftButton, {}, QPoint(5, 5));
       // The editor sees nothing of the release above; this move without buttons is its first sign
       // that the button is up.
       QMouseEvent move(QEvent::MouseMove, QPointF(30, 30), f.client().mapToGlobal(QPointF(30, 30)),
                        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
       QCoreApplication::sendEvent(&f.client(), &move);
     }},
};

TEST_P(MouseCapture, AutomaticScrollingStops) {
  QTest::mousePress(&client(), Qt::LeftButton, {}, inLine(1));
  QTest::mouseMove(&client(), QPoint(20, client().height() + 10));  // speed 3: a line each 200 ms
  ASSERT_TRUE(memo.getMouseIsDown());
  ASSERT_TRUE(QTest::qWaitFor([&] { return top() >= 2; }, 5000)) << "scrolling";
  GetParam().take(*this);
  const int32_t stoppedAt = top();
  // At 200 ms a step, 700 ms would leave room for three more steps if the timer were still
  // running.
  wait(700);
  EXPECT_EQ(top(), stoppedAt) << "no more steps";
  EXPECT_FALSE(memo.getMouseIsDown());
  QTest::mouseRelease(&client(), Qt::LeftButton, {}, inLine(1));  // Qt's own button state
}

TEST_P(MouseCapture, ASelectionDragEndsWhereItBegan) {
  const UnicodeString original = memo.getText();
  memo.setSelStart(0);
  memo.setSelLength(4);
  // The press has to land on the selected text, here 3 pixels into it, to start a drag of the
  // selection.
  const QPoint inSelection = inLine(0, memo.getLeftMargin() + 3);
  QTest::mouseMove(&client(), inSelection);
  QTest::mousePress(&client(), Qt::LeftButton, {}, inSelection);
  QTest::mouseMove(&client(), inLine(3));
  ASSERT_TRUE(memo.getDraggingSelection());
  GetParam().take(*this);
  EXPECT_FALSE(memo.getDraggingSelection());
  EXPECT_FALSE(memo.getMouseIsDown());
  EXPECT_EQ(memo.getSelText(), u"line");
  EXPECT_EQ(memo.getSelStart(), 0) << "the caret is back at the selection";
  // One of the takers hides the window, so it is shown again before the release is sent.
  window.show();
  // Were the drag still alive, this release over row 3 would drop the selected word there and
  // change the text.
  QTest::mouseRelease(&client(), Qt::LeftButton, {}, inLine(3));
  EXPECT_EQ(memo.getText(), original) << "a release after the capture's end drops nothing";
}

// Five takers times two tests make ten cases. The taker's name becomes part of the test name, so
// it must be unique in the table and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(WhenTheCaptureIsTakenAway, MouseCapture, ::testing::ValuesIn(kTakers),
                         [](const ::testing::TestParamInfo<TTaker>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorva::qt::test
