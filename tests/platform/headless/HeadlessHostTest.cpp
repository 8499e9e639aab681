/*
 * Runs a control against a window host without a screen. The fixture joins a virtual clock, a
 * measuring canvas and a host factory, hands the factory to a probe control, and the tests compare
 * the probe's log with the state the host recorded. A window must exist before the host is used,
 * so most tests begin with HandleNeeded. Sent messages arrive at once, while posted messages,
 * pending paints and calls from other threads wait for the pump, and timers wait for AdvanceTime.
 */
#include "platform/headless/HeadlessHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/headless/MeasuringCanvas.h"
#include "platform/window/CustomControl.h"
#include "platform/window/ExceptionReporting.h"
#include "platform/window/Thread.h"

namespace zorva {
namespace {

constexpr uint32_t WM_STEP = WM_USER + 1;
constexpr uint32_t WM_FAIL = WM_USER + 2;

// Logs the window steps and the messages it gets.
class TProbe : public TCustomControl {
 public:
  explicit TProbe(std::vector<std::string>& log) : TCustomControl(nullptr), log_(log) {}
  // The window is destroyed here, while the object is still a TProbe. From the base destructor the
  // virtual call would no longer reach DestroyWindowHandle below, and "destroy" would be missing
  // from the log.
  ~TProbe() override { DestroyHandle(); }
  // Copies of what was current during the last Paint, kept so that a test can look at them after
  // painting is over.
  TCanvas* canvasInPaint = nullptr;
  TRect paintRect;

 protected:
  // The two entries bracket the base call, so whatever it triggers, such as CreateParams, is
  // logged between them.
  void CreateHandle() override {
    log_.push_back("create");
    TCustomControl::CreateHandle();
    log_.push_back(HandleAllocated() ? "created" : "no window");
  }
  void CreateParams(TCreateParams& params) override {
    TCustomControl::CreateParams(params);
    // The bits are added after the base class has filled in the parameters, so its own choices are
    // kept. The border takes one pixel from each side of the client area.
    params.Style |= WS_VSCROLL | WS_BORDER;
    log_.push_back("params");
  }
  void DestroyWindowHandle() override {
    log_.push_back("destroy");
    TCustomControl::DestroyWindowHandle();
  }
  // The test's own messages and timers end here; focus and size messages are logged and then still
  // handled by the base class.
  void Dispatch(TMessage& message) override {
    switch (message.Msg) {
      // The 7 shows that a handler's result travels back to the caller of SendMessage.
      case WM_STEP: log_.push_back("step " + std::to_string(message.WParam)); message.Result = 7; return;
      case WM_FAIL: throw EConvertError("step failed");
      case WM_TIMER: log_.push_back("timer " + std::to_string(message.WParam) + " at " +
                                    std::to_string(GetTickCount64())); return;
      case WM_SETFOCUS: log_.push_back("setfocus"); break;
      case WM_KILLFOCUS: log_.push_back("killfocus"); break;
      // The new client width is in the low word of LParam and the height in the high word.
      case WM_SIZE: log_.push_back("size " + std::to_string(LoWord(static_cast<uintptr_t>(message.LParam))) +
                                   "x" + std::to_string(HiWord(static_cast<uintptr_t>(message.LParam)))); break;
      default: break;
    }
    TCustomControl::Dispatch(message);
  }
  void Paint() override {
    canvasInPaint = getCanvas();
    paintRect = getPaintRect();
    log_.push_back("paint");
  }

 private:
  std::vector<std::string>& log_;
};

class HeadlessHostTest : public ::testing::Test {
 protected:
  HeadlessHostTest() : factory(clock, &canvas), probe(log) {
    probe.setHostFactory(&factory);
    probe.SetBounds(0, 0, 102, 52);
  }
  // The pointer is dereferenced at once, so call this only while the probe has a window.
  THeadlessHost& host() { return *THeadlessHostFactory::HostOf(probe); }

  // Members are destroyed in reverse order, so the probe goes first. Its destructor still needs
  // the log and the factory, which is why both are declared before it.
  TVirtualClock clock{1000};
  TMeasuringCanvas canvas;
  THeadlessHostFactory factory;
  std::vector<std::string> log;
  TProbe probe;
};

TEST_F(HeadlessHostTest, HandleStepsRunInOrderAndRecreationKeepsTheControl) {
  EXPECT_FALSE(probe.HandleAllocated());
  probe.HandleNeeded();
  probe.HandleNeeded();  // already there
  // One set of entries for two HandleNeeded calls: the second finds the window and does nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"create", "params", "created"}));
  EXPECT_EQ(host().getCreateParams().Style, WS_VSCROLL | WS_BORDER);
  EXPECT_EQ(probe.getClientRect(), (TRect{0, 0, 100, 50}));  // inside the border

  log.clear();
  probe.RecreateWnd();
  EXPECT_EQ(log, (std::vector<std::string>{"destroy", "create", "params", "created"}));
  log.clear();
  probe.DestroyHandle();
  EXPECT_EQ(log, (std::vector<std::string>{"destroy"}));
  EXPECT_FALSE(probe.HandleAllocated());
  // Without a window there is no border to subtract, so the client area is the whole 102 by 52.
  EXPECT_EQ(probe.getClientRect(), (TRect{0, 0, 102, 52}));
  probe.RecreateWnd();  // no window: nothing to recreate
  EXPECT_FALSE(probe.HandleAllocated());
}

TEST_F(HeadlessHostTest, AWindowNeedsAFactory) {
  TWinControl orphan(nullptr);
  orphan.setName(u"Orphan");
  try {
    orphan.HandleNeeded();
    FAIL();
  } catch (const EInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "Control 'Orphan' has no parent window");
  }
  TWinControl child(nullptr);
  child.setParent(&probe);
  child.HandleNeeded();  // the parent's factory, the parent's window first
  EXPECT_TRUE(probe.HandleAllocated());
  // Destroying the parent's window takes the child's window with it, while the child object lives
  // on.
  probe.DestroyHandle();
  EXPECT_FALSE(child.HandleAllocated());
  child.setParent(nullptr);
}

TEST_F(HeadlessHostTest, RecordsCaretCursorCaptureAndScrollBars) {
  probe.HandleNeeded();
  IWindowHost& h = *probe.getWindowHost();
  h.CreateCaret(2, 16);
  EXPECT_FALSE(host().getCaret().Visible());  // created hidden
  h.SetCaretPos(8, 32);
  h.ShowCaret();
  EXPECT_TRUE(host().getCaret().Visible());
  // Hides are counted: after two hides one show is not enough, and the second makes the caret
  // visible again.
  h.HideCaret();
  h.HideCaret();
  h.ShowCaret();
  EXPECT_FALSE(host().getCaret().Visible());  // hides nest
  h.ShowCaret();
  const THeadlessHost::TCaretState caret = host().getCaret();
  EXPECT_TRUE(caret.Visible());
  EXPECT_EQ(caret.Width, 2);
  EXPECT_EQ(caret.Height, 16);
  EXPECT_EQ(caret.X, 8);
  EXPECT_EQ(caret.Y, 32);
  h.DestroyCaret();
  EXPECT_FALSE(host().getCaret().Created);

  probe.setCursor(crIBeam);
  EXPECT_EQ(host().getCursor(), crIBeam);
  probe.setMouseCapture(true);
  EXPECT_TRUE(h.HasCapture());
  probe.setMouseCapture(false);
  EXPECT_FALSE(h.HasCapture());

  TScrollInfo set;
  set.fMask = SIF_ALL;
  set.nMax = 99;
  set.nPage = 10;
  set.nPos = 200;
  // The position is held to the last full page, 99 - 10 + 1 = 90, and the corrected value is
  // returned.
  EXPECT_EQ(h.SetScrollInfo(TScrollBarKind::sbVertical, set, true), 90);
  TScrollInfo got;
  // The mask picks the fields to be read back.
  got.fMask = SIF_POS | SIF_PAGE;
  ASSERT_TRUE(h.GetScrollInfo(TScrollBarKind::sbVertical, got));
  EXPECT_EQ(got.nPos, 90);
  EXPECT_EQ(got.nPage, 10u);
  // CreateParams asked for a vertical bar only, so the horizontal query fails.
  EXPECT_FALSE(h.GetScrollInfo(TScrollBarKind::sbHorizontal, got));  // no such bar
}

TEST_F(HeadlessHostTest, InvalidationsAreRecordedAndPaintedOnceWithTheirUnion) {
  probe.HandleNeeded();
  probe.InvalidateRect({0, 0, 10, 10}, false);
  probe.InvalidateRect({20, 5, 200, 15}, true);  // clipped to the client area
  // Each request is kept apart with its erase flag; only the right edge 200 is cut, to the client
  // width 100.
  EXPECT_EQ(host().getInvalidations(),
            (std::vector<THeadlessHost::TInvalidation>{{{0, 0, 10, 10}, false}, {{20, 5, 100, 15}, true}}));
  EXPECT_EQ(host().getPaintCount(), 0);
  factory.PumpMessages();
  EXPECT_EQ(host().getPaintCount(), 1);
  // The smallest rectangle around both requests, so it also covers the space between them.
  EXPECT_EQ(probe.paintRect, (TRect{0, 0, 100, 15}));
  EXPECT_EQ(probe.canvasInPaint, &canvas);
  EXPECT_EQ(probe.getCanvas(), &canvas);  // the measuring canvas outside painting
  factory.PumpMessages();
  EXPECT_EQ(host().getPaintCount(), 1);  // nothing left to paint

  probe.ScrollWindow(0, -12);
  // Moving the content up by 12 in a client area 50 high uncovers rows 38 to 50.
  EXPECT_EQ(host().getInvalidRect(), (TRect{0, 38, 100, 50}));  // the uncovered strip
  // Update paints the pending area at once, without the pump.
  probe.Update();
  EXPECT_EQ(host().getPaintCount(), 2);
}

TEST_F(HeadlessHostTest, SentMessagesArriveAtOncePostedOnesWhenPumped) {
  probe.HandleNeeded();
  IWindowHost& h = *probe.getWindowHost();
  EXPECT_EQ(h.SendMessage(WM_STEP, 1, 0), 7);
  h.PostMessage(WM_STEP, 2, 0);
  h.PostMessage(WM_STEP, 3, 0);
  EXPECT_EQ(log.back(), "step 1");
  EXPECT_EQ(factory.PumpMessages(), 2u);
  EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()), (std::vector<std::string>{"step 2", "step 3"}));

  h.PostMessage(WM_STEP, 4, 0);
  probe.DestroyHandle();  // a message to a window that is gone is dropped
  // DestroyHandle itself logs "destroy", so the log is emptied before checking that the posted
  // message does not arrive.
  log.clear();
  factory.PumpMessages();
  EXPECT_TRUE(log.empty());
}

TEST_F(HeadlessHostTest, TimersFireOnTheVirtualClockInDueOrder) {
  probe.HandleNeeded();
  IWindowHost& h = *probe.getWindowHost();
  h.SetTimer(1, 30);
  h.SetTimer(2, 50);
  // The clock starts at 1000 and the first timer is due at 1030, so 1029 is one tick short.
  factory.AdvanceTime(29);
  EXPECT_EQ(log.back(), "created");
  factory.AdvanceTime(71);  // to 1100
  // The clock stops at each due time on its way to 1100, so a handler reads the time its timer was
  // due and not the end of the whole step.
  EXPECT_EQ(std::vector<std::string>(log.end() - 5, log.end()),
            (std::vector<std::string>{"timer 1 at 1030", "timer 2 at 1050", "timer 1 at 1060", "timer 1 at 1090",
                                      "timer 2 at 1100"}));
  EXPECT_EQ(clock.now(), 1100u);
  h.KillTimer(1);
  // Setting a timer under an id already in use replaces its period: the next tick is at 1100 + 5.
  h.SetTimer(2, 5);  // restarts from now
  factory.AdvanceTime(5);
  EXPECT_EQ(log.back(), "timer 2 at 1105");
}

TEST_F(HeadlessHostTest, FocusMovesBetweenWindows) {
  std::vector<std::string> otherLog;
  TProbe other(otherLog);
  other.setHostFactory(&factory);
  // No HandleNeeded comes first: taking the focus creates the window if it has to.
  probe.SetFocus();
  EXPECT_TRUE(probe.Focused());
  other.SetFocus();
  EXPECT_FALSE(probe.Focused());
  EXPECT_TRUE(other.Focused());
  EXPECT_EQ(log.back(), "killfocus");
  EXPECT_EQ(otherLog.back(), "setfocus");
  probe.setVisible(false);
  EXPECT_THROW(probe.SetFocus(), EInvalidOperation);
}

TEST_F(HeadlessHostTest, ResizingReportsTheNewClientSize) {
  probe.HandleNeeded();
  probe.SetBounds(0, 0, 62, 32);
  // The message carries the client size, 62 - 2 by 32 - 2, while the host keeps the outer bounds.
  EXPECT_EQ(log.back(), "size 60x30");
  EXPECT_EQ(host().getBounds(), (TRect{0, 0, 62, 32}));
}

TEST_F(HeadlessHostTest, AnExceptionInAHandlerIsReportedAndThePumpGoesOn) {
  std::vector<std::string> reported;
  SetExceptionHandler([&](std::exception_ptr e) { reported.push_back(ExceptionMessage(e)); });
  probe.HandleNeeded();
  IWindowHost& h = *probe.getWindowHost();
  h.PostMessage(WM_FAIL, 0, 0);
  h.PostMessage(WM_STEP, 5, 0);
  EXPECT_NO_THROW(factory.PumpMessages());
  // A sent message whose handler throws is reported too, and its sender gets 0 instead of the
  // exception.
  EXPECT_EQ(h.SendMessage(WM_FAIL, 0, 0), 0);
  // The handler refers to a local vector, so it must be removed before the test returns.
  SetExceptionHandler(nullptr);
  EXPECT_EQ(reported, (std::vector<std::string>{"step failed", "step failed"}));
  EXPECT_EQ(log.back(), "step 5");  // the control stays usable
}

// A background worker as the format thread uses it: it waits on its event and makes a
// blocking call into the window thread, which sends the control a message.
class TStepThread : public TThread {
 public:
  TStepThread(std::shared_ptr<TWindowThreadQueue> queue, TWinControl& control)
      : TThread(std::move(queue)), control_(&control) {}
  // The thread has to end while this class is whole, because Execute uses Event and control_ and
  // the wake-up depends on the TerminatedSet override.
  ~TStepThread() override {
    Terminate();
    WaitFor();
  }
  TEvent Event;
  // Read only inside the Synchronize call, which runs on the window thread, and therefore needs no
  // lock.
  TWinControl* control_;  // window thread only

 protected:
  void Execute() override {
    // The flag is tested after the wait, so the signal from TerminatedSet ends the loop instead of
    // causing one more call.
    while (Event.WaitFor() == TWaitResult::wrSignaled && !getTerminated())
      Synchronize([this] {
        // Checked when the call runs, not when it is queued, since the window may have gone in
        // between.
        if (control_ && control_->HandleAllocated()) control_->getWindowHost()->SendMessage(WM_STEP, 9, 0);
      });
  }
  void TerminatedSet() override { Event.SetEvent(); }
};

TEST_F(HeadlessHostTest, AThreadsBlockingCallIsServedByThePump) {
  probe.HandleNeeded();
  TStepThread thread(probe.getWindowHost()->getWindowThread(), probe);
  thread.Start();
  for (int i = 1; i <= 3; ++i) {
    thread.Event.SetEvent();
    const auto steps = [&] { return std::count(log.begin(), log.end(), "step 9"); };
    // Each signal is seen through before the next one is given; two signals in a row could merge
    // into one and the count would fall short.
    ASSERT_TRUE(factory.PumpUntil([&] { return steps() == i; }));
  }
  thread.control_ = nullptr;  // as a window going away does before stopping its thread
  thread.Event.SetEvent();
  probe.DestroyHandle();
  thread.Terminate();
  // The worker may be blocked in Synchronize by now and nobody pumps any more, so the wait must
  // not leave that call hanging. If it still runs, it finds a null control and logs nothing.
  thread.WaitFor();
  EXPECT_EQ(std::count(log.begin(), log.end(), "step 9"), 3);
}

}  // namespace
}  // namespace zorva
