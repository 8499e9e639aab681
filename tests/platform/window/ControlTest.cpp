/*
 * Sends messages straight to controls that have no window and checks which handlers run, with
 * which coordinates and shift state. Perform enters the virtual Dispatch, the base class decodes
 * the message and calls handlers such as MouseDown, and the logging subclasses turn those calls
 * into lines of text. A parent hands mouse messages on to children without a window of their own.
 * The closing tests compare Perform, which lets an exception through, with DeliverMessage, which
 * hands it to the installed exception handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/window/ExceptionReporting.h"
#include "platform/window/GraphicControl.h"
#include "platform/window/WinControl.h"

namespace zorva {
namespace {

constexpr uint32_t WM_PING = WM_USER + 1;

// Logs what reaches its handlers; answers WM_PING itself.
class TLoggingControl : public TWinControl {
 public:
  using TWinControl::TWinControl;
  std::vector<std::string> log;

 protected:
  void Dispatch(TMessage& message) override {
    if (message.Msg == WM_PING) {
      // The result depends on the input, so 42 for 41 shows that both the parameter and the answer
      // pass through Perform.
      message.Result = static_cast<intptr_t>(message.WParam + 1);
      return;
    }
    TWinControl::Dispatch(message);
  }
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override {
    // The button is logged as a number, 0 for left and 1 for right, followed by the raw bits of
    // the shift state.
    log.push_back("down " + std::to_string(static_cast<int>(button)) + " " + std::to_string(shift.bits()) +
                  " " + std::to_string(x) + "," + std::to_string(y));
  }
  void MouseUp(TMouseButton, TShiftState, int32_t x, int32_t y) override {
    log.push_back("up " + std::to_string(x) + "," + std::to_string(y));
  }
  void MouseMove(TShiftState, int32_t x, int32_t y) override {
    log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  }
  void DblClick() override { log.push_back("dblclick"); }
  void Click() override { log.push_back("click"); }
};

class TLoggingGraphic : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  std::vector<std::string> log;

 protected:
  void MouseDown(TMouseButton, TShiftState, int32_t x, int32_t y) override {
    log.push_back("down " + std::to_string(x) + "," + std::to_string(y));
  }
  // A child receives coordinates relative to its own top left corner, not to its parent's.
  void MouseMove(TShiftState, int32_t x, int32_t y) override {
    log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  }
};

TEST(ControlTest, PerformDispatchesToTheMostDerivedHandlerAndReturnsTheResult) {
  TLoggingControl control(nullptr);
  EXPECT_EQ(control.Perform(WM_PING, 41), 42);
  EXPECT_EQ(control.Perform(WM_USER + 2), 0);  // unknown messages are ignored

  const uint16_t shiftLeft = MK_SHIFT | MK_LBUTTON;
  // The shift state comes from the flags in WParam, so it names the left button although the right
  // one is pressed. The negative x checks that the 16-bit halves of LParam are read as signed.
  control.Perform(WM_RBUTTONDOWN, shiftLeft, PointToLParam(-3, 4));
  const TShiftState expected{TShiftStateE::ssShift, TShiftStateE::ssLeft};
  EXPECT_EQ(control.log, (std::vector<std::string>{"down 1 " + std::to_string(expected.bits()) + " -3,4"}));
}

TEST(ControlTest, DoubleClicksNeedTheirStyle) {
  TLoggingControl control(nullptr);
  control.Perform(WM_LBUTTONDBLCLK, 0, PointToLParam(1, 2));
  // Without the style the message counts as an ordinary press: no DblClick call and no ssDouble in
  // the state.
  EXPECT_EQ(control.log, (std::vector<std::string>{"down 0 0 1,2"}));  // a second press

  control.log.clear();
  control.setControlStyle({TControlStyleE::csDoubleClicks});
  control.Perform(WM_LBUTTONDBLCLK, 0, PointToLParam(1, 2));
  const TShiftState dbl{TShiftStateE::ssDouble};
  // With the style DblClick runs first, and the press that follows carries ssDouble.
  EXPECT_EQ(control.log, (std::vector<std::string>{"dblclick", "down 0 " + std::to_string(dbl.bits()) + " 1,2"}));
}

TEST(ControlTest, ClickIsALeftReleaseInsideTheClientArea) {
  TLoggingControl control(nullptr);
  control.SetBounds(0, 0, 50, 20);
  control.setControlStyle({TControlStyleE::csClickEvents});
  control.Perform(WM_LBUTTONUP, 0, PointToLParam(10, 10));
  control.Perform(WM_LBUTTONUP, 0, PointToLParam(60, 10));
  control.Perform(WM_RBUTTONUP, 0, PointToLParam(10, 10));
  // No press was sent before, so the release alone decides. Click comes before MouseUp, and x = 60
  // lies outside the width of 50.
  EXPECT_EQ(control.log, (std::vector<std::string>{"click", "up 10,10", "up 60,10", "up 10,10"}));
}

TEST(ControlTest, KeyMessagesReachTheKeyEvents) {
  TWinControl control(nullptr);
  std::vector<int> keys;
  control.OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { keys.push_back(key); };
  // Characters are stored as negative numbers so that one list shows the order of both events and
  // still tells them apart.
  control.OnKeyPress = [&](TObject*, char16_t& key) { keys.push_back(-static_cast<int>(key)); };
  control.Perform(WM_KEYDOWN, VK_LEFT);
  // System key messages arrive at the same event as ordinary ones.
  control.Perform(WM_SYSKEYDOWN, VK_DOWN);
  control.Perform(WM_CHAR, u'a');
  EXPECT_EQ(keys, (std::vector<int>{VK_LEFT, VK_DOWN, -'a'}));
}

TEST(ControlTest, MouseMessagesGoToTheWindowlessChildUnderTheMouseOrHoldingTheCapture) {
  TLoggingControl parent(nullptr);
  parent.SetBounds(0, 0, 200, 100);
  auto* child = new TLoggingGraphic(&parent);
  child->setParent(&parent);
  child->SetBounds(10, 10, 20, 20);
  child->setControlStyle({TControlStyleE::csCaptureMouse});

  parent.Perform(WM_MOUSEMOVE, 0, PointToLParam(1, 1));
  parent.Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(15, 12));
  // The press gave the child the capture, so it gets this move although the point is far outside
  // it: 100 - 10 and 90 - 10.
  parent.Perform(WM_MOUSEMOVE, MK_LBUTTON, PointToLParam(100, 90));  // captured
  EXPECT_TRUE(child->getMouseCapture());
  // The release ends the capture. It leaves no entry, because TLoggingGraphic does not log
  // MouseUp.
  parent.Perform(WM_LBUTTONUP, 0, PointToLParam(100, 90));
  EXPECT_FALSE(child->getMouseCapture());
  parent.Perform(WM_MOUSEMOVE, 0, PointToLParam(100, 90));

  EXPECT_EQ(child->log, (std::vector<std::string>{"down 5,2", "move 90,80"}));
  // Only the moves before the press and after the release belong to the parent.
  EXPECT_EQ(parent.log, (std::vector<std::string>{"move 1,1", "move 100,90"}));

  child->setVisible(false);
  parent.Perform(WM_MOUSEMOVE, 0, PointToLParam(15, 12));
  // A hidden child is passed over, so a point inside its bounds goes to the parent.
  EXPECT_EQ(parent.log.back(), "move 15,12");
}

TEST(ControlTest, ChildrenLeaveTheirParentInEitherOrderOfDestruction) {
  auto* parent = new TWinControl(nullptr);
  auto* first = new TGraphicControl(nullptr);
  auto* second = new TWinControl(nullptr);
  first->setParent(parent);
  second->setParent(parent);
  EXPECT_EQ(parent->getControlCount(), 2);
  delete first;
  EXPECT_EQ(parent->getControlCount(), 1);
  // The list closes up when a child is deleted: the second control is now at index 0 and index 1
  // is out of range.
  EXPECT_EQ(parent->getControls(0), second);
  EXPECT_THROW(parent->getControls(1), EListError);
  delete parent;
  // Deleting the parent only detaches this child, so the test still has to delete it.
  EXPECT_EQ(second->getParent(), nullptr);
  delete second;
}

class ThrowingControl : public TWinControl {
 public:
  using TWinControl::TWinControl;

 protected:
  void KeyDown(uint16_t&, TShiftState) override { throw EInvalidOperation("bad key"); }
};

class ExceptionReportingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetExceptionHandler([this](std::exception_ptr e) { reported.push_back(ExceptionMessage(e)); });
  }
  // The installed handler captures this fixture, so it must be gone before the fixture is
  // destroyed.
  void TearDown() override { SetExceptionHandler(nullptr); }
  std::vector<std::string> reported;
};

TEST_F(ExceptionReportingTest, DeliveryReportsWhatPerformPassesOn) {
  ThrowingControl control(nullptr);
  TMessage message{WM_KEYDOWN, VK_RETURN, 0, 0};
  // The false return tells the caller that the handler did not finish.
  EXPECT_FALSE(DeliverMessage(control, message));
  EXPECT_EQ(reported, (std::vector<std::string>{"bad key"}));
  EXPECT_THROW(control.Perform(WM_KEYDOWN, VK_RETURN), EInvalidOperation);
  // Still one entry: Perform threw to its caller and reported nothing.
  EXPECT_EQ(reported.size(), 1u);
}

TEST_F(ExceptionReportingTest, AThrowingHandlerDoesNotEscapeEither) {
  // Replaces the handler from SetUp; TearDown removes this one in the same way.
  SetExceptionHandler([](std::exception_ptr) { throw std::runtime_error("handler broke"); });
  ThrowingControl control(nullptr);
  TMessage message{WM_KEYDOWN, VK_RETURN, 0, 0};
  testing::internal::CaptureStderr();
  EXPECT_FALSE(DeliverMessage(control, message));
  // The text is that of the handler's own exception and not "bad key", so the failure of the
  // reporting is what gets written.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Exception: handler broke\n");
}

// Uses no fixture, so that the default handler is in force. This depends on the other tests having
// reset theirs to null.
TEST(ExceptionHandlerDefaultTest, WritesTheMessageToStderr) {
  ThrowingControl control(nullptr);
  TMessage message{WM_KEYDOWN, VK_RETURN, 0, 0};
  testing::internal::CaptureStderr();
  DeliverMessage(control, message);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Exception: bad key\n");
}

}  // namespace
}  // namespace zorva
