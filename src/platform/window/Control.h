// TControl: the base of every visual control: parent, bounds, visibility, message dispatch
// (mouse messages become virtual handlers and events) and repaint requests.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "platform/window/Cursors.h"
#include "platform/core/Geometry.h"
#include "platform/window/Input.h"
#include "platform/window/Messages.h"

namespace zorva {

class TWinControl;

enum class TControlStyleE {
  csCaptureMouse,  // a button press captures the mouse until its release
  csClickEvents,   // a left release inside the control is a click
  csDoubleClicks,  // double-click messages are double clicks, not second presses
};
using TControlStyle = TSet<TControlStyleE>;

using TNotifyEvent = std::function<void(TObject* sender)>;
using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int32_t x, int32_t y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int32_t x, int32_t y)>;
using TMouseWheelEvent = std::function<void(TObject* sender, TShiftState shift, int32_t wheelDelta,
                                            TPoint mousePos, bool& handled)>;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  // Leaves the parent.
  ~TControl() override;

  const char* ClassName() const override { return "TControl"; }

  // ---- parent
  TWinControl* getParent() const { return parent_; }
  virtual void setParent(TWinControl* parent);

  // ---- bounds, in the parent's client coordinates
  int32_t getLeft() const { return left_; }
  int32_t getTop() const { return top_; }
  int32_t getWidth() const { return width_; }
  int32_t getHeight() const { return height_; }
  void setLeft(int32_t value) { SetBounds(value, top_, width_, height_); }
  void setTop(int32_t value) { SetBounds(left_, value, width_, height_); }
  void setWidth(int32_t value) { SetBounds(left_, top_, value, height_); }
  void setHeight(int32_t value) { SetBounds(left_, top_, width_, value); }
  // Negative sizes become 0.
  virtual void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
  TRect getBoundsRect() const { return Bounds(left_, top_, width_, height_); }
  // The area inside the frame, at (0, 0).
  virtual TRect getClientRect() const { return {0, 0, width_, height_}; }
  int32_t getClientWidth() const { return getClientRect().Width(); }
  int32_t getClientHeight() const { return getClientRect().Height(); }

  // ---- state
  bool getVisible() const { return visible_; }
  void setVisible(bool value);
  bool getEnabled() const { return enabled_; }
  void setEnabled(bool value);
  TCursor getCursor() const { return cursor_; }
  void setCursor(TCursor value);
  // The text shown when the mouse rests over the control; CancelHint hides the one shown, so
  // that the next rest shows the present text.
  const UnicodeString& getHint() const { return hint_; }
  void setHint(const UnicodeString& value);
  virtual void CancelHint() {}
  TControlStyle getControlStyle() const { return controlStyle_; }
  void setControlStyle(TControlStyle value) { controlStyle_ = value; }
  // Shift, Ctrl and Alt held for the message being handled (from the window's host).
  virtual TShiftState getKeyShiftState() const;
  bool getMouseCapture() const { return mouseCapture_; }
  virtual void setMouseCapture(bool value);

  // ---- messages
  // Every message to the control passes here; the default dispatches it.
  virtual void WndProc(TMessage& message);
  // Delivers a message at once and returns its Result; exceptions pass to the caller.
  intptr_t Perform(uint32_t msg, uintptr_t wparam = 0, intptr_t lparam = 0);

  // ---- repainting
  void Invalidate() { InvalidateRect(getClientRect(), true); }
  // rect in client coordinates.
  virtual void InvalidateRect(const TRect& rect, bool erase);
  // Repaints what is invalid now.
  virtual void Update();

  // ---- events
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TMouseWheelEvent OnMouseWheel;

 protected:
  // Turns a message into the handler for it. Overrides handle their own messages and pass
  // the others (or, to extend the platform's handling, the same ones) to the base.
  virtual void Dispatch(TMessage& message);

  // Fire the matching events.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  virtual void MouseMove(TShiftState shift, int32_t x, int32_t y);
  virtual void Click();
  virtual void DblClick();
  // True when the wheel was handled.
  virtual bool DoMouseWheel(TShiftState shift, int32_t wheelDelta, TPoint mousePos);

  // After the property changed.
  virtual void VisibleChanged();
  virtual void EnabledChanged() {}
  virtual void CursorChanged() {}
  virtual void HintChanged() {}

 private:
  friend class TWinControl;

  TShiftState mouseShift(uintptr_t wparam) const;
  void buttonDown(const TMessage& message, TMouseButton button, TShiftState extra);
  void buttonUp(const TMessage& message, TMouseButton button);

  TWinControl* parent_ = nullptr;
  int32_t left_ = 0;
  int32_t top_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  bool mouseCapture_ = false;
  TCursor cursor_ = crDefault;
  UnicodeString hint_;
  TControlStyle controlStyle_;
};

// Mouse messages, from WM_MOUSEMOVE to WM_MBUTTONDBLCLK.
constexpr bool IsMouseMessage(uint32_t msg) { return msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK; }

}  // namespace zorva
