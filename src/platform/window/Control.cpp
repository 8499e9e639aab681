/*
 * Turns messages into handler calls and events, and passes repaint requests up through the parent.
 * A message goes from Perform through WndProc to Dispatch, which decodes it and calls a virtual
 * handler such as MouseDown, and that fires the event. Property setters return early when nothing
 * changes, so the change hooks run only on a real change, after the new value is stored.
 */
#include "platform/window/Control.h"

#include <algorithm>

#include "platform/window/WinControl.h"

namespace zorva {

TControl::TControl(TComponent* owner) : TComponent(owner) {}

// In a destructor the call reaches TControl's own setParent, not an override in a derived class.
TControl::~TControl() { setParent(nullptr); }

void TControl::setParent(TWinControl* parent) {
  if (parent == parent_) return;
  // The old parent removes the control while parent_ still names it; the new one inserts it after
  // parent_ has changed.
  if (parent_) parent_->removeControl(this);
  parent_ = parent;
  if (parent_) parent_->insertControl(this);
}

void TControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Clamped before the comparison, so a width of -5 on a control already 0 wide counts as no
  // change.
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  // The area being left must be invalidated while the fields still describe it; Invalidate below
  // covers the new one. Moving a 20 wide control from left 10 to 50 repaints 10 to 30, then 50 to
  // 70.
  if (parent_ && visible_) parent_->InvalidateRect(getBoundsRect(), true);
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Invalidate();
}

void TControl::setVisible(bool value) {
  if (value == visible_) return;
  visible_ = value;
  VisibleChanged();
}

void TControl::VisibleChanged() {
  // Asks the parent directly, because the control's own InvalidateRect does nothing once visible_
  // is false, and a hidden control's area still has to be repainted.
  if (parent_) parent_->InvalidateRect(getBoundsRect(), true);
}

void TControl::setEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  EnabledChanged();
}

void TControl::setCursor(TCursor value) {
  if (value == cursor_) return;
  cursor_ = value;
  CursorChanged();
}

void TControl::setHint(const UnicodeString& value) {
  if (value == hint_) return;
  hint_ = value;
  HintChanged();
}

TShiftState TControl::getKeyShiftState() const {
  return parent_ ? parent_->getKeyShiftState() : TShiftState{};
}

void TControl::setMouseCapture(bool value) {
  mouseCapture_ = value;
  if (parent_) parent_->captureForChild(this, value);
}

void TControl::WndProc(TMessage& message) { Dispatch(message); }

intptr_t TControl::Perform(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  TMessage message{msg, wparam, lparam, 0};
  WndProc(message);
  return message.Result;
}

void TControl::InvalidateRect(const TRect& rect, bool erase) {
  if (!parent_ || !visible_) return;
  // Shifts to the parent's client coordinates: {0, 0, 20, 10} in a control at (50, 5) becomes {50,
  // 5, 70, 15}.
  parent_->InvalidateRect({rect.Left + left_, rect.Top + top_, rect.Right + left_, rect.Bottom + top_},
                          erase);
}

void TControl::Update() {
  if (parent_) parent_->Update();
}

// ---- mouse

TShiftState TControl::mouseShift(uintptr_t wparam) const {
  TShiftState shift = KeysToShiftState(LoWord(wparam));
  // The key flags of a mouse message cover Shift and Ctrl but not Alt, so Alt comes from the key
  // state.
  if (getKeyShiftState().contains(TShiftStateE::ssAlt)) shift.include(TShiftStateE::ssAlt);
  return shift;
}

void TControl::buttonDown(const TMessage& message, TMouseButton button, TShiftState extra) {
  // Captures before MouseDown, so a handler sees the capture in place and can give it up.
  if (controlStyle_.contains(TControlStyleE::csCaptureMouse)) setMouseCapture(true);
  MouseDown(button, mouseShift(message.WParam) + extra, XFromLParam(message.LParam),
            YFromLParam(message.LParam));
}

void TControl::buttonUp(const TMessage& message, TMouseButton button) {
  const int32_t x = XFromLParam(message.LParam);
  const int32_t y = YFromLParam(message.LParam);
  // Capture ends before Click and MouseUp run, whichever button was released.
  if (getMouseCapture()) setMouseCapture(false);
  // With the mouse captured, a release can arrive from outside: at x = 90 in a control 80 wide,
  // MouseUp follows without a Click. Inside, Click comes before MouseUp.
  if (button == TMouseButton::mbLeft && controlStyle_.contains(TControlStyleE::csClickEvents) &&
      getClientRect().Contains({x, y}))
    Click();
  MouseUp(button, mouseShift(message.WParam), x, y);
}

void TControl::Dispatch(TMessage& message) {
  const bool doubleClicks = controlStyle_.contains(TControlStyleE::csDoubleClicks);
  const TShiftState dbl = doubleClicks ? TShiftState{TShiftStateE::ssDouble} : TShiftState{};
  switch (message.Msg) {
    case WM_MOUSEMOVE:
      MouseMove(mouseShift(message.WParam), XFromLParam(message.LParam), YFromLParam(message.LParam));
      break;
    case WM_LBUTTONDOWN: buttonDown(message, TMouseButton::mbLeft, {}); break;
    case WM_RBUTTONDOWN: buttonDown(message, TMouseButton::mbRight, {}); break;
    case WM_MBUTTONDOWN: buttonDown(message, TMouseButton::mbMiddle, {}); break;
    case WM_LBUTTONDBLCLK:
      // DblClick runs first, then MouseDown with ssDouble. Without csDoubleClicks the message is
      // just another press.
      if (doubleClicks) DblClick();
      buttonDown(message, TMouseButton::mbLeft, dbl);
      break;
    case WM_RBUTTONDBLCLK: buttonDown(message, TMouseButton::mbRight, dbl); break;
    case WM_MBUTTONDBLCLK: buttonDown(message, TMouseButton::mbMiddle, dbl); break;
    case WM_LBUTTONUP: buttonUp(message, TMouseButton::mbLeft); break;
    case WM_RBUTTONUP: buttonUp(message, TMouseButton::mbRight); break;
    case WM_MBUTTONUP: buttonUp(message, TMouseButton::mbMiddle); break;
    case WM_MOUSEWHEEL:
      // The point is passed on as the message carries it, without conversion. Result is 0 unless a
      // handler reports the wheel as handled.
      message.Result = DoMouseWheel(mouseShift(LoWord(message.WParam)), WheelDeltaFromWParam(message.WParam),
                                    {XFromLParam(message.LParam), YFromLParam(message.LParam)})
                           ? 1
                           : 0;
      break;
    default: break;
  }
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

bool TControl::DoMouseWheel(TShiftState shift, int32_t wheelDelta, TPoint mousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
  return handled;
}

}  // namespace zorva
