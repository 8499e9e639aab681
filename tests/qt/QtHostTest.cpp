/*
 * Drives a control hosted in a Qt widget and checks that Qt events reach it as Windows messages,
 * and that its window calls show up as Qt effects. The control records what it receives, only()
 * picks out the wanted kinds, and a react callback lets a test answer, throw or call back in the
 * middle of a message. What depends on the event loop, such as posted messages, timers, background
 * formatting and calls from other threads, is awaited with pumpUntil, since the test itself
 * occupies the GUI thread. Scroll bars and painting are checked through the Qt widgets and the
 * pixels they show.
 */
#include <QImage>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <atomic>
#include <thread>

#include "control/ZorvaMemo.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Canvas.h"
#include "platform/window/Cursors.h"
#include "platform/window/ExceptionReporting.h"
#include "platform/window/Thread.h"
#include "qt/QtHostFixture.h"
#include "qt/QtKeys.h"
#include "qt/QtScrollBar.h"

namespace zorva::qt::test {
namespace {

// Flag bits of a key message's LParam, above the repeat count in the low word and the scan code
// from bit 16. They are unsigned because 1 << 31 does not fit a signed int.
constexpr uint32_t kExtended = 1u << 24;
constexpr uint32_t kAltHeld = 1u << 29;
constexpr uint32_t kWasDown = 1u << 30;
constexpr uint32_t kReleased = 1u << 31;

// Builds an LParam with a repeat count of 1: keyBits(0x1E) is 0x001E0001, and kExtended makes it
// 0x011E0001. The value is put together in 32 unsigned bits, so with a 64-bit intptr_t the release
// flag gives a positive number, without sign extension.
intptr_t keyBits(uint16_t scan, uint32_t flags = 0) { return static_cast<intptr_t>(1 | (uint32_t{scan} << 16) | flags); }

// ---- keys

struct KeyCase {
  const char* name;
  int key;
  Qt::KeyboardModifiers modifiers;
  // The text of the Qt event, which need not be the character typed: for Ctrl+A it is "\x01" in
  // one row and "a" in another, and both must give 0x01.
  QString text;
  TMessage keyDown;               // Msg 0: none
  std::u16string chars;           // WM_CHAR in order
};

// Compares the whole message list of each key press, so a surplus message fails as well as a
// missing one. The extended flag separates keys that share a scan code: both Enter keys have 0x1C,
// and here the keypad one carries the flag, while for Home it is the keypad key that lacks it.
TEST_F(QtHostFixture, KeyPressesArriveAsVirtualKeysAndTypedCharacters) {
  // Ctrl with a letter types its control code, so Ctrl+Shift+Z gives 0x1A, Z being the 26th
  // letter. Ctrl with Alt counts as AltGr: the message stays WM_KEYDOWN without the Alt flag, and
  // a character follows only if the text is not just the key's own letter, so "@" on Q is typed
  // and "q" is not.
  const KeyCase cases[] = {
      {"letter", Qt::Key_A, Qt::NoModifier, "a", {WM_KEYDOWN, 'A', keyBits(0x1E)}, u"a"},
      {"shifted letter", Qt::Key_A, Qt::ShiftModifier, "A", {WM_KEYDOWN, 'A', keyBits(0x1E)}, u"A"},
      {"Ctrl+A as X11 sends it", Qt::Key_A, Qt::ControlModifier, "\x01", {WM_KEYDOWN, 'A', keyBits(0x1E)}, u"\x01"},
      {"Ctrl+A without text", Qt::Key_A, Qt::ControlModifier, "a", {WM_KEYDOWN, 'A', keyBits(0x1E)}, u"\x01"},
      {"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Z", {WM_KEYDOWN, 'Z', keyBits(0x2C)}, u"\x1A"},
      {"Ctrl+digit types nothing", Qt::Key_5, Qt::ControlModifier, "5", {WM_KEYDOWN, '5', keyBits(0x06)}, u""},
      {"Alt+F is a system key", Qt::Key_F, Qt::AltModifier, "f", {WM_SYSKEYDOWN, 'F', keyBits(0x21, kAltHeld)}, u""},
      {"AltGr types its character", Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, "@", {WM_KEYDOWN, 'Q', keyBits(0x10)}, u"@"},
      {"Ctrl+Alt without a character", Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, "q", {WM_KEYDOWN, 'Q', keyBits(0x10)}, u""},
      {"group switch", Qt::Key_E, Qt::GroupSwitchModifier, u8"\u20ac", {WM_KEYDOWN, 'E', keyBits(0x12)}, u"\u20ac"},
      {"left arrow", Qt::Key_Left, Qt::NoModifier, "", {WM_KEYDOWN, VK_LEFT, keyBits(0x4B, kExtended)}, u""},
      {"keypad home", Qt::Key_Home, Qt::KeypadModifier, "", {WM_KEYDOWN, VK_HOME, keyBits(0x47)}, u""},
      {"keypad digit", Qt::Key_5, Qt::KeypadModifier, "5", {WM_KEYDOWN, 0x65, keyBits(0x4C)}, u"5"},
      {"delete types nothing", Qt::Key_Delete, Qt::NoModifier, "\x7f", {WM_KEYDOWN, VK_DELETE, keyBits(0x53, kExtended)}, u""},
      {"enter", Qt::Key_Return, Qt::NoModifier, "\r", {WM_KEYDOWN, VK_RETURN, keyBits(0x1C)}, u"\r"},
      {"keypad enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", {WM_KEYDOWN, VK_RETURN, keyBits(0x1C, kExtended)}, u"\r"},
      {"backspace", Qt::Key_Backspace, Qt::NoModifier, "", {WM_KEYDOWN, VK_BACK, keyBits(0x0E)}, u"\b"},
      {"escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", {WM_KEYDOWN, VK_ESCAPE, keyBits(0x01)}, u"\x1B"},
      {"punctuation", Qt::Key_Colon, Qt::ShiftModifier, ":", {WM_KEYDOWN, 0xBA, keyBits(0x27)}, u":"},
      {"F10 is a system key", Qt::Key_F10, Qt::NoModifier, "", {WM_SYSKEYDOWN, 0x79, keyBits(0x44)}, u""},
      {"a character without a key code", Qt::Key_unknown, Qt::NoModifier, u8"\u00e9", {}, u"\u00e9"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one control, so what the row before recorded has to go.
    control().messages.clear();
    sendKey(QEvent::KeyPress, c.key, c.modifiers, c.text);
    std::vector<TMessage> expected;
    if (c.keyDown.Msg != 0) expected.push_back(c.keyDown);
    // A character carries the LParam of the key press that produced it. Without a key press the
    // scan code is 0 and just the repeat count of 1 remains.
    const intptr_t charBits = c.keyDown.Msg != 0 ? c.keyDown.LParam : keyBits(0);
    for (const char16_t ch : c.chars) expected.push_back({WM_CHAR, ch, charBits, 0});
    // Fatal, because the loop below indexes the recorded list by the expected size.
    ASSERT_EQ(control().messages.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(control().messages[i].Msg, expected[i].Msg) << i;
      EXPECT_EQ(control().messages[i].WParam, expected[i].WParam) << i;
      EXPECT_EQ(control().messages[i].LParam, expected[i].LParam) << i;
    }
  }
}

// Six key events make five messages, as the release inside an auto-repeat is dropped. A first
// press has bit 30 clear, a repeated press has it set, and a release has both bit 30 and bit 31
// set.
TEST_F(QtHostFixture, ReleasesAndAutoRepeatCarryThePreviousKeyState) {
  sendKey(QEvent::KeyPress, Qt::Key_Down);
  sendKey(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, {}, true);  // auto-repeat: no release
  sendKey(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, {}, true);
  sendKey(QEvent::KeyRelease, Qt::Key_Down);
  sendKey(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier, "f");
  sendKey(QEvent::KeyRelease, Qt::Key_F, Qt::AltModifier, "f");
  const std::vector<TMessage> keys = control().messages;
  ASSERT_EQ(keys.size(), 5u);
  EXPECT_EQ(keys[0].Msg, WM_KEYDOWN);
  EXPECT_EQ(keys[0].LParam, keyBits(0x50, kExtended));
  EXPECT_EQ(keys[1].Msg, WM_KEYDOWN);
  EXPECT_EQ(keys[1].LParam, keyBits(0x50, kExtended | kWasDown));
  EXPECT_EQ(keys[2].Msg, WM_KEYUP);
  EXPECT_EQ(keys[2].LParam, keyBits(0x50, kExtended | kWasDown | kReleased));
  EXPECT_EQ(keys[3].Msg, WM_SYSKEYDOWN);
  EXPECT_EQ(keys[4].Msg, WM_SYSKEYUP);
  // Alt is still held when F goes up, so the system message keeps the Alt flag beside the two
  // release bits.
  EXPECT_EQ(keys[4].LParam, keyBits(0x21, kAltHeld | kWasDown | kReleased));
}

// The modifiers of the Qt event cannot be taken as they stand: the press of Shift comes with none,
// and its release still names Shift. The states seen by the control must nevertheless be Shift,
// Shift and none.
TEST_F(QtHostFixture, AModifierKeyCountsAsHeldFromItsPressToItsRelease) {
  sendKey(QEvent::KeyPress, Qt::Key_Shift);  // some platforms report the modifier only afterwards
  sendKey(QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier);
  sendKey(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
  ASSERT_EQ(control().shifts.size(), 3u);
  EXPECT_EQ(control().messages[0].WParam, VK_SHIFT);
  EXPECT_EQ(control().shifts[0], TShiftState{TShiftStateE::ssShift});
  EXPECT_EQ(control().shifts[1], TShiftState{TShiftStateE::ssShift});
  EXPECT_EQ(control().shifts[2], TShiftState{});
  // Asked outside a message, the host must agree with the state it gave last.
  EXPECT_EQ(host().GetKeyShiftState(), TShiftState{});
}

// Qt itself uses Tab to move the focus, so the control is first asked with WM_GETDLGCODE whether
// it wants the key.
TEST_F(QtHostFixture, TabReachesTheControlOnlyWhenItAsksForIt) {
  // Nobody answers here: the question comes once, and neither key nor character follows.
  sendKey(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
  EXPECT_TRUE(control().only({WM_KEYDOWN, WM_CHAR}).empty());
  EXPECT_EQ(control().only({WM_GETDLGCODE}).size(), 1u);

  // With the answer 0x0002 the same key press goes through, together with its character.
  control().react = [](TMessage& m) {
    if (m.Msg == WM_GETDLGCODE) m.Result = 0x0002;
  };
  sendKey(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
  // The list was not cleared in between, but the first press left nothing of these kinds, so both
  // entries belong to the second.
  const std::vector<TMessage> keys = control().only({WM_KEYDOWN, WM_CHAR});
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].WParam, VK_TAB);
  EXPECT_EQ(keys[1].WParam, u'\t');
}

// The text being composed stays with the input method. "ka" only opens the composition; the
// characters come from the commit and stand between the start and end messages.
TEST_F(QtHostFixture, InputMethodCommitsArriveAsOneCharacterPerUnit) {
  QInputMethodEvent compose(QStringLiteral("ka"), {});
  send(compose);
  QInputMethodEvent commit;
  // U+1F600 lies above U+FFFF. Less 0x10000 it is 0xF600, whose upper ten bits 0x3D give 0xD83D
  // and whose lower ten bits 0x200 give 0xDE00. With the kana in front, the commit makes three
  // WM_CHAR messages.
  commit.setCommitString(QString::fromUtf16(u"\u304b\U0001F600"));
  send(commit);
  const std::vector<TMessage> ime = control().only({WM_IME_STARTCOMPOSITION, WM_IME_ENDCOMPOSITION, WM_CHAR});
  ASSERT_EQ(ime.size(), 5u);
  EXPECT_EQ(ime[0].Msg, WM_IME_STARTCOMPOSITION);
  EXPECT_EQ(ime[1].WParam, 0x304Bu);
  EXPECT_EQ(ime[2].WParam, 0xD83Du);  // a surrogate pair: two units
  EXPECT_EQ(ime[3].WParam, 0xDE00u);
  EXPECT_EQ(ime[4].Msg, WM_IME_ENDCOMPOSITION);
}

// ---- mouse

TEST_F(QtHostFixture, DoubleClickArrivesAsDownUpDoubleClickUp) {
  const QPointF at(12, 34);
  const QPointF screen = client().mapToGlobal(at);
  // After the button that changed comes the set of buttons held once the event has happened: left
  // for a press, none for a release. Hence MK_LBUTTON is expected with the down messages and not
  // with WM_LBUTTONUP.
  QMouseEvent press(QEvent::MouseButtonPress, at, screen, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, screen, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
  QMouseEvent dbl(QEvent::MouseButtonDblClick, at, screen, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
  send(press);
  send(release);
  // Qt sends the double click in place of the second press, so no WM_LBUTTONDOWN comes before
  // WM_LBUTTONDBLCLK.
  send(dbl);
  send(release);
  const std::vector<TMessage> mouse = control().only({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK});
  ASSERT_EQ(mouse.size(), 4u);
  const uint32_t order[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP};
  const uintptr_t keys[] = {MK_LBUTTON | MK_SHIFT, MK_SHIFT, MK_LBUTTON | MK_SHIFT, MK_SHIFT};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(mouse[i].Msg, order[i]) << i;
    EXPECT_EQ(mouse[i].WParam, keys[i]) << i;
    // Client coordinates, from the local position and not from the global one.
    EXPECT_EQ(mouse[i].LParam, PointToLParam(12, 34)) << i;
  }
  // Each button message is preceded by the cursor question for the client area.
  ASSERT_EQ(control().messages[0].Msg, WM_SETCURSOR);
  // The low word holds the part of the window that was hit, the high word the mouse message that
  // led to the question.
  EXPECT_EQ(control().messages[0].LParam, MakeLParam(HTCLIENT, WM_LBUTTONDOWN));
}

// With the mouse captured, positions left of and above the client occur, so each 16-bit half of
// the LParam must be read as signed: -5 travels as 0xFFFB and -300 as 0xFED4.
TEST_F(QtHostFixture, MovesOutsideTheClientKeepSignedCoordinatesWhileCaptured) {
  host().SetCapture();
  // A move changes no button, so MK_RBUTTON has to come from the set of held buttons, the argument
  // after NoButton.
  QMouseEvent move(QEvent::MouseMove, QPointF(-5, -300), QPointF(0, 0), Qt::NoButton, Qt::RightButton,
                   Qt::ControlModifier);
  send(move);
  host().ReleaseCapture();
  EXPECT_FALSE(host().HasCapture());
  ASSERT_EQ(control().messages.size(), 1u);  // no cursor question while captured
  const TMessage& m = control().messages[0];
  EXPECT_EQ(m.Msg, WM_MOUSEMOVE);
  EXPECT_EQ(m.WParam, uintptr_t{MK_RBUTTON | MK_CONTROL});
  EXPECT_EQ(XFromLParam(m.LParam), -5);
  EXPECT_EQ(YFromLParam(m.LParam), -300);
}

// Qt's angle delta has the same unit as the wheel message, so 120 and -360 arrive unchanged, the
// latter as a single message and not as three.
TEST_F(QtHostFixture, WheelDeltasArriveInHundredTwentiethsAndGoOnWhenUnhandled) {
  QWheelEvent up(QPointF(5, 5), QPointF(105, 205), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                 Qt::NoScrollPhase, false);
  send(up);
  EXPECT_FALSE(up.isAccepted());  // the control left it to its parent
  // A Result of 1 says that the control used the wheel, which the host passes on by accepting the
  // Qt event.
  control().react = [](TMessage& m) {
    if (m.Msg == WM_MOUSEWHEEL) m.Result = 1;
  };
  QWheelEvent down(QPointF(5, 5), QPointF(105, 205), QPoint(), QPoint(0, -360), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  send(down);
  EXPECT_TRUE(down.isAccepted());
  // A horizontal delta of 60 is expected as -60, because Qt and WM_MOUSEHWHEEL count opposite
  // directions as positive.
  QWheelEvent tilt(QPointF(5, 5), QPointF(105, 205), QPoint(), QPoint(60, 0), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  send(tilt);
  const std::vector<TMessage> wheel = control().only({WM_MOUSEWHEEL, WM_MOUSEHWHEEL});
  ASSERT_EQ(wheel.size(), 3u);
  EXPECT_EQ(wheel[0].WParam, WheelWParam(120, MK_CONTROL));
  EXPECT_EQ(wheel[0].LParam, PointToLParam(105, 205));  // screen coordinates
  EXPECT_EQ(WheelDeltaFromWParam(wheel[1].WParam), -360);
  EXPECT_EQ(wheel[2].Msg, WM_MOUSEHWHEEL);
  EXPECT_EQ(WheelDeltaFromWParam(wheel[2].WParam), -60);
}

TEST_F(QtHostFixture, FocusChangesArriveAsSetAndKillFocus) {
  // Qt gives the keyboard focus only inside the active window. Activation depends on the window
  // system, so it is awaited before focus is moved.
  widget.activateWindow();
  ASSERT_TRUE(pumpUntil([&] { return widget.isActiveWindow(); }));
  // A second widget that can take the focus away. As a local it is destroyed before the fixture's
  // widget and leaves its parent's child list by itself, so the parent does not delete it.
  QWidget other(&widget);
  other.setFocusPolicy(Qt::StrongFocus);
  other.show();
  other.setFocus();
  // Showing the window and focusing the other widget may already have recorded focus messages.
  control().messages.clear();
  control().SetFocus();
  EXPECT_TRUE(control().Focused());
  other.setFocus();
  EXPECT_FALSE(control().Focused());
  const std::vector<TMessage> focus = control().only({WM_SETFOCUS, WM_KILLFOCUS});
  ASSERT_EQ(focus.size(), 2u);
  EXPECT_EQ(focus[0].Msg, WM_SETFOCUS);
  EXPECT_EQ(focus[1].Msg, WM_KILLFOCUS);
}

// ---- messages and threads

TEST(QtMemoHost, TheFormatThreadFormatsTheTextThroughTheEventLoop) {
  ZorvaHostWidget widget(std::make_unique<TZorvaMemo>(nullptr));
  TZorvaMemo& memo = widget.control<TZorvaMemo>();
  // The rest of the test needs this mode; one that formats inside setText would leave nothing for
  // the thread.
  ASSERT_EQ(memo.getUpdateMode(), umBackground);
  widget.resize(300, 200);
  widget.show();
  UnicodeString text;
  // Each paragraph is too long for a window 300 wide, and there are enough of them that the work
  // is not finished when setText returns.
  for (int i = 0; i < 4000; ++i) text += u"a line of words that wraps in a narrow window, line after line\r\n";
  memo.setText(text);
  EXPECT_LT(memo.getFormatCompleted(), memo.getParagraphCount());  // left to the thread
  // The event loop runs between the checks, and formatting is complete once the count of formatted
  // paragraphs has caught up with the count of paragraphs.
  ASSERT_TRUE(QtHostFixture::pumpUntil([&] { return memo.getFormatCompleted() >= memo.getParagraphCount(); }));
  // More lines than paragraphs shows that the text was really wrapped to the window, not merely
  // counted as done.
  EXPECT_GT(memo.getLineCount(), memo.getParagraphCount());
}

TEST(QtMemoHost, TheWindowShowsTheIBeamTheControlAsksFor) {
  ZorvaHostWidget widget(std::make_unique<TZorvaMemo>(nullptr));
  TZorvaMemo& memo = widget.control<TZorvaMemo>();
  EXPECT_EQ(memo.getCursor(), crIBeam);
  widget.show();
  // Collects the shapes of those descendants that set a cursor themselves and skips widgets that
  // merely inherit one. The one-element lists expected below therefore also show that a single
  // widget decides.
  const auto shapes = [&] {
    std::vector<Qt::CursorShape> found;
    for (const QWidget* child : widget.findChildren<QWidget*>())
      if (child->testAttribute(Qt::WA_SetCursor)) found.push_back(child->cursor().shape());
    return found;
  };
  EXPECT_EQ(shapes(), std::vector<Qt::CursorShape>{Qt::IBeamCursor});
  // A change while the window is shown has to replace the shape, not add a second one on another
  // widget.
  memo.setCursor(crHandPoint);
  EXPECT_EQ(shapes(), std::vector<Qt::CursorShape>{Qt::PointingHandCursor});
}

TEST_F(QtHostFixture, PostedMessagesArriveFromTheEventLoopAndAreDroppedWithTheWindow) {
  // Posting only queues the message, so the check right after it finds nothing: no event loop has
  // run yet.
  host().PostMessage(WM_USER + 5, 7, 9);
  EXPECT_TRUE(control().only({WM_USER + 5}).empty());
  ASSERT_TRUE(pumpUntil([&] { return !control().only({WM_USER + 5}).empty(); }));
  EXPECT_EQ(control().only({WM_USER + 5})[0].WParam, 7u);
  EXPECT_EQ(control().only({WM_USER + 5})[0].LParam, 9);

  // This message is still queued when RecreateWnd takes its window away. The next one is posted
  // later, so its arrival marks the point by which the first would have come.
  host().PostMessage(WM_USER + 6, 0, 0);
  control().RecreateWnd();
  host().PostMessage(WM_USER + 7, 0, 0);
  ASSERT_TRUE(pumpUntil([&] { return !control().only({WM_USER + 7}).empty(); }));
  EXPECT_TRUE(control().only({WM_USER + 6}).empty());
}

TEST_F(QtHostFixture, CallsFromOtherThreadsRunOnTheGuiThread) {
  const std::thread::id gui = std::this_thread::get_id();
  // Atomic because the GUI thread polls it while the worker runs. ranOn and sent are plain
  // variables and are read only after join, which puts the worker's writes before the reads.
  std::atomic<bool> done{false};
  std::thread::id ranOn;
  intptr_t sent = 0;
  control().react = [](TMessage& m) {
    if (m.Msg == WM_USER + 1) m.Result = 42;
  };
  // Queue and host are fetched here on the GUI thread, so the worker does not go through the
  // fixture.
  std::shared_ptr<TWindowThreadQueue> queue = host().getWindowThread();
  TQtWindowHost* target = &host();
  std::thread worker([&] {
    queue->Call([&] { ranOn = std::this_thread::get_id(); });
    // The result 42 exists only once the GUI thread has run react, so the worker waits here while
    // the test pumps. Joining it without pumping would leave both threads waiting for each other.
    sent = target->SendMessage(WM_USER + 1, 0, 0);
    done = true;
  });
  const bool finished = pumpUntil([&] { return done.load(); });
  // Joined before the fatal assertion, which returns from the test on failure: destroying a
  // std::thread that is still joinable ends the process.
  worker.join();
  ASSERT_TRUE(finished);
  EXPECT_EQ(ranOn, gui);
  EXPECT_EQ(sent, 42);
}

// Makes one Synchronize call and keeps the id of the thread that carried it out, for comparison
// with the GUI thread.
class TSynchronizingThread : public TThread {
 public:
  using TThread::TThread;
  // The wait belongs in this destructor, while ranOn and this class's Execute still exist. When
  // the base destructor runs, both are gone.
  ~TSynchronizingThread() override { WaitFor(); }
  std::thread::id ranOn;

 protected:
  void Execute() override {
    Synchronize([this] { ranOn = std::this_thread::get_id(); });
  }
};

TEST_F(QtHostFixture, AThreadBlockedInSynchronizeIsServedByTheEventLoop) {
  TSynchronizingThread thread(host().getWindowThread());
  thread.Start();
  // Synchronize is served from inside pumpUntil, so the loop must keep running until the thread
  // has finished.
  ASSERT_TRUE(pumpUntil([&] { return thread.getFinished(); }));
  EXPECT_EQ(thread.ranOn, std::this_thread::get_id());
}

TEST_F(QtHostFixture, TimersDeliverTheirIdUntilKilled) {
  // Two ticks are awaited, which shows that the timer repeats and does not fire just once.
  host().SetTimer(7, 5);
  ASSERT_TRUE(pumpUntil([&] { return control().only({WM_TIMER}).size() >= 2; }));
  host().KillTimer(7);
  EXPECT_EQ(control().only({WM_TIMER})[0].WParam, 7u);
  // The number of ticks so far is also the index of the next one. Waiting for timer 8 gives timer
  // 7 time to fire again; finding 8 at this index shows that it did not.
  const size_t fired = control().only({WM_TIMER}).size();
  host().SetTimer(8, 5);
  ASSERT_TRUE(pumpUntil([&] { return !control().only({WM_TIMER}).empty() && control().only({WM_TIMER}).back().WParam == 8; }));
  host().KillTimer(8);
  EXPECT_EQ(control().only({WM_TIMER})[fired].WParam, 8u);  // 7 fired no more
}

TEST_F(QtHostFixture, ExceptionsOfHandlersAreReportedAndTheWindowStaysUsable) {
  std::vector<std::string> reported;
  SetExceptionHandler([&](std::exception_ptr e) { reported.push_back(ExceptionMessage(e)); });
  control().react = [](TMessage& m) {
    // The exception starts inside the handling of a Qt event and must be caught before it unwinds
    // into Qt, whose event dispatch does not support exceptions passing through.
    if (m.Msg == WM_KEYDOWN) throw EInvalidOperation("key failed");
  };
  sendKey(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
  // Taken out before the assertion, which may leave the test early: the handler refers to the
  // local list and must not outlive it.
  SetExceptionHandler(nullptr);
  ASSERT_EQ(reported, std::vector<std::string>{"key failed"});
  EXPECT_EQ(control().only({WM_CHAR}).size(), 1u);  // the character still came
}

TEST_F(QtHostFixture, AControlMayDestroyItsWindowWhileHandlingOneOfItsEvents) {
  // The window disappears inside its own key message, so whatever goes on to send WM_CHAR has to
  // notice that first.
  control().react = [this](TMessage& m) {
    if (m.Msg == WM_KEYDOWN) control().DestroyHandle();
  };
  sendKey(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
  EXPECT_FALSE(control().HandleAllocated());
  EXPECT_TRUE(control().only({WM_CHAR}).empty());  // nothing more for the gone window
  // Carries out deletions that were put off to the event loop while the control and the fixture
  // are still alive.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- geometry, scroll bars, painting, caret

TEST_F(QtHostFixture, TheControlFillsTheHostWidgetAndHearsOfResizes) {
  EXPECT_EQ(control().getBoundsRect(), (TRect{0, 0, 300, 200}));
  EXPECT_EQ(control().getClientRect(), (TRect{0, 0, 300, 200}));
  widget.resize(250, 120);
  const std::vector<TMessage> sizes = control().only({WM_SIZE});
  // One resize makes one WM_SIZE, with the new client width in the low word and the height in the
  // high word.
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].LParam, MakeLParam(250, 120));
}

struct QtScrollingFixture : QtHostFixture {
  // A window with a border and both bars, inside the host's control.
  class TScrolled : public TRecordingControl {
   public:
    using TRecordingControl::TRecordingControl;

   protected:
    // The base fills in the parameters first, and the styles are then added with OR, so its own
    // choices stay.
    void CreateParams(TCreateParams& params) override {
      TRecordingControl::CreateParams(params);
      params.Style |= WS_VSCROLL | WS_HSCROLL | WS_BORDER;
    }
  };
  // As a member of the derived fixture the child is destroyed before the host widget in the base.
  TScrolled child{nullptr};

  // Bounds and parent are set before HandleNeeded creates the window. The messages of the creation
  // are then dropped, so a test counts only what it causes itself.
  QtScrollingFixture() {
    child.SetBounds(10, 10, 200, 150);
    child.setParent(&control());
    child.HandleNeeded();
    child.messages.clear();
  }
  // Usable only while the child has its window, which the constructor has created.
  TQtWindowHost& childHost() { return *TQtWindowHostFactory::HostOf(child); }
  TQtScrollBar& vBar() { return *childHost().getWidget()->Bar(TScrollBarKind::sbVertical); }
};

TEST_F(QtScrollingFixture, ABarAppearsWhenThereIsSomethingToScrollAndNarrowsTheClient) {
  // 200 by 150 less one pixel of border on each side. The bar styles take no room while there is
  // nothing to scroll.
  EXPECT_EQ(child.getClientRect(), (TRect{0, 0, 198, 148}));  // the border only
  EXPECT_EQ(childHost().getWidget()->parentWidget(), host().getClientWidget());

  TScrollInfo info{SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 95, 0};
  EXPECT_EQ(childHost().SetScrollInfo(TScrollBarKind::sbVertical, info, true), 90);
  EXPECT_FALSE(vBar().isHidden());
  // The width depends on the Qt style, so the test measures it. The client must shrink by just
  // that much, and the control is told with one WM_SIZE.
  const int extent = vBar().width();
  EXPECT_GT(extent, 0);
  EXPECT_EQ(child.getClientWidth(), 198 - extent);
  ASSERT_EQ(child.only({WM_SIZE}).size(), 1u);
  EXPECT_EQ(LoWord(static_cast<uintptr_t>(child.only({WM_SIZE})[0].LParam)), 198 - extent);
  EXPECT_EQ(vBar().minimum(), 0);
  // Qt's maximum is the last position the bar can take, while nMax is the last line. The same
  // range is therefore 90 here and 99 when read back below.
  EXPECT_EQ(vBar().maximum(), 90);
  EXPECT_EQ(vBar().pageStep(), 10);
  EXPECT_EQ(vBar().value(), 90);

  TScrollInfo read{SIF_ALL};
  ASSERT_TRUE(childHost().GetScrollInfo(TScrollBarKind::sbVertical, read));
  EXPECT_EQ(read.nMax, 99);
  EXPECT_EQ(read.nPage, 10u);
  EXPECT_EQ(read.nPos, 90);

  // Only the page is in the mask, so the range of 0 to 99 stays, and a page of 100 leaves nothing
  // to scroll.
  info = {SIF_PAGE, 0, 0, 100, 0, 0};  // the page covers everything
  childHost().SetScrollInfo(TScrollBarKind::sbVertical, info, true);
  EXPECT_TRUE(vBar().isHidden());
  EXPECT_EQ(child.getClientWidth(), 198);
  TScrollInfo none{SIF_ALL};
  EXPECT_FALSE(host().GetScrollInfo(TScrollBarKind::sbVertical, none));  // the outer window has no bars
}

// The control ignores the requests at first, so step, page and end must all leave the bar at 20.
// Only a SetScrollInfo call from the control may move it.
TEST_F(QtScrollingFixture, UserScrollingArrivesAsRequestsAndTheBarStaysWhereTheControlPutsIt) {
  TScrollInfo info{SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 20, 0};
  childHost().SetScrollInfo(TScrollBarKind::sbVertical, info, true);
  vBar().triggerAction(QAbstractSlider::SliderSingleStepAdd);
  vBar().triggerAction(QAbstractSlider::SliderPageStepSub);
  vBar().triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(vBar().value(), 20);  // the control moved nothing
  vBar().setSliderPosition(33);  // a move in one step, as a click with the middle button does
  const std::vector<TMessage> scrolls = child.only({WM_VSCROLL});
  // The single move makes three messages: the track, the final position and the end of scrolling.
  // Both thumb codes carry the position 33.
  const uintptr_t expected[] = {ScrollWParam(SB_LINEDOWN), ScrollWParam(SB_PAGEUP), ScrollWParam(SB_BOTTOM),
                                ScrollWParam(SB_THUMBTRACK, 33), ScrollWParam(SB_THUMBPOSITION, 33),
                                ScrollWParam(SB_ENDSCROLL)};
  ASSERT_EQ(scrolls.size(), std::size(expected));
  for (size_t i = 0; i < scrolls.size(); ++i) EXPECT_EQ(scrolls[i].WParam, expected[i]) << i;

  child.react = [this](TMessage& m) {  // a control that follows the thumb
    if (m.Msg == WM_VSCROLL && ScrollCodeFromWParam(m.WParam) == SB_LINEDOWN) {
      // SIF_POS leaves range and page alone. The bar is moved from inside the message its own
      // action caused, and 21 must still stand when that action ends.
      TScrollInfo pos{SIF_POS, 0, 0, 0, 21, 0};
      childHost().SetScrollInfo(TScrollBarKind::sbVertical, pos, true);
    }
  };
  vBar().triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(vBar().value(), 21);
}

TEST_F(QtHostFixture, PaintingDrawsOnTheCanvasOfThePaintAndTheCaretOverIt) {
  int paints = 0;
  TRect painted;
  control().paint = [&](TCanvas& canvas, const TRect& rect) {
    ++paints;
    painted = rect;
    canvas.getBrush().setColor(clRed);
    // Fills 50 by 40 whatever rectangle was asked for. The grabs below paint the client again,
    // which puts red under the caret at (20, 5), although that point lies outside the area
    // invalidated first.
    canvas.FillRect({0, 0, 50, 40});
  };
  const TRect area{10, 10, 30, 20};
  control().InvalidateRect(area, true);
  control().Update();  // paints at once
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(painted, area);
  control().Update();  // nothing left to paint
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(host().GetCanvas() != nullptr, true);
  TRect outside{1, 1, 1, 1};
  EXPECT_EQ(host().BeginPaint(outside), nullptr);  // only inside a paint
  EXPECT_TRUE(outside.IsEmpty());

  // A caret 2 wide and 12 high at (20, 5) covers x 20 to 21 and y 5 to 16, so (21, 16) is its last
  // pixel and (22, 5) lies just outside.
  ASSERT_TRUE(host().CreateCaret(2, 12));
  host().SetCaretPos(20, 5);
  const auto pixel = [&](int x, int y) { return client().grab().toImage().pixelColor(x, y); };
  EXPECT_EQ(pixel(20, 5), QColor(Qt::red));  // created hidden
  host().ShowCaret();
  EXPECT_EQ(pixel(20, 5), QColor(Qt::cyan));  // inverted red
  EXPECT_EQ(pixel(21, 16), QColor(Qt::cyan));
  EXPECT_EQ(pixel(22, 5), QColor(Qt::red));
  // Hides are counted, so two of them need two ShowCaret calls before the caret is seen again.
  host().HideCaret();
  host().HideCaret();
  host().ShowCaret();
  EXPECT_EQ(pixel(20, 5), QColor(Qt::red));  // one hide is still pending
  host().ShowCaret();
  // A move has to restore the old place as well as draw the new one. At x = 60 the red fill has
  // ended, so the caret inverts white to black.
  host().SetCaretPos(60, 5);
  EXPECT_EQ(pixel(20, 5), QColor(Qt::red));
  EXPECT_EQ(pixel(60, 5), QColor(Qt::black));  // inverted window background
}

// A control that paints every pixel answers WM_ERASEBKGND with 1 and saves the fill.
TEST_F(QtHostFixture, TheBackgroundIsErasedBeforePaintingUnlessTheControlPaintsEveryPixel) {
  // Both callbacks hold this by reference, so setting it switches answer and painting together for
  // each round.
  bool paintsEverything = false;
  control().react = [&](TMessage& message) {
    if (message.Msg == WM_ERASEBKGND && paintsEverything) message.Result = 1;
  };
  control().paint = [&](TCanvas& canvas, const TRect& rect) {
    canvas.getBrush().setColor(paintsEverything ? clBlue : clRed);
    // In the first round everything beyond 50 by 40 is left to the erase, so the pixel at (100,
    // 100) shows whether it took place.
    canvas.FillRect(paintsEverything ? rect : TRect{0, 0, 50, 40});
  };
  const auto pixel = [&](int x, int y) { return client().grab().toImage().pixelColor(x, y); };
  for (const bool everything : {false, true}) {
    paintsEverything = everything;
    control().messages.clear();
    control().Invalidate();
    control().Update();
    // Copied before pixel() grabs the widget, since a grab paints again and could add messages.
    const std::vector<TMessage> seen = control().only({WM_ERASEBKGND, WM_PAINT});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Msg, WM_ERASEBKGND);
    EXPECT_EQ(seen[1].Msg, WM_PAINT);
    EXPECT_EQ(pixel(10, 10), everything ? QColor(Qt::blue) : QColor(Qt::red));
    EXPECT_EQ(pixel(100, 100), everything ? QColor(Qt::blue) : QColor(Qt::white)) << "erased with the window colour";
  }
}

TEST_F(QtHostFixture, ScrollingMovesPixelsAndRepaintsWhatItUncovers) {
  std::vector<TRect> painted;
  control().paint = [&](TCanvas& canvas, const TRect& rect) {
    painted.push_back(rect);
    canvas.getBrush().setColor(clBlue);
    canvas.FillRect(rect);
  };
  control().Invalidate();
  control().Update();
  // The first full paint only provides pixels to move; it is finished and forgotten before the
  // scroll.
  painted.clear();
  // Moving the content up by 20 in a client 200 high uncovers rows 180 to 200. Just that strip may
  // be painted, and in one pass.
  control().ScrollWindow(0, -20);
  control().Update();
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_EQ(painted[0], (TRect{0, 180, 300, 200}));
}

}  // namespace
}  // namespace zorva::qt::test
