// The Qt window backend: each window of a control is a widget (TQtWindowWidget) inside its
// parent control's window, or inside the factory's root widget for a control without one.
// Qt events reach the control as window messages through its WndProc; the control's
// requests (painting, caret, scroll bars, cursor, capture, focus, timers) go back to Qt.
// The window thread is the GUI thread; its queue is served from the Qt event loop.
#pragma once

#include <QBrush>
#include <QPointer>
#include <QSize>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "platform/window/WindowHost.h"
#include "qt/QtMouse.h"
#include "qt/QtWindowWidget.h"

class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QRect;
class QWheelEvent;
class QWidget;

namespace zorva::qt {

class TQtCanvas;
class TQtFontCache;
class TQtQueueServer;
class TQtWindowHost;

class TQtWindowHostFactory : public IWindowHostFactory {
 public:
  // Made on the GUI thread; root (which must outlive the factory's windows) holds the
  // windows of controls without a parent window.
  explicit TQtWindowHostFactory(QWidget& root);
  // Closes the window thread's queue: later calls from other threads are refused.
  ~TQtWindowHostFactory() override;
  TQtWindowHostFactory(const TQtWindowHostFactory&) = delete;
  TQtWindowHostFactory& operator=(const TQtWindowHostFactory&) = delete;

  std::unique_ptr<IWindowHost> CreateWindowHost(TWinControl& control, const TCreateParams& params) override;

  // The Qt host of control's window; null while it has none (or another backend's).
  static TQtWindowHost* HostOf(const TWinControl& control);

  const std::shared_ptr<TWindowThreadQueue>& getWindowThread() const { return windowThread_; }

 private:
  friend class TQtWindowHost;

  TQtWindowHost* find(uint64_t id) const;

  QWidget& root_;
  std::shared_ptr<TWindowThreadQueue> windowThread_;
  std::unique_ptr<TQtQueueServer> server_;
  std::map<uint64_t, TQtWindowHost*> hosts_;
  uint64_t nextId_ = 1;
};

class TQtWindowHost : public IWindowHost {
 public:
  TQtWindowHost(TQtWindowHostFactory& factory, TWinControl& control, const TCreateParams& params);
  ~TQtWindowHost() override;
  TQtWindowHost(const TQtWindowHost&) = delete;
  TQtWindowHost& operator=(const TQtWindowHost&) = delete;

  // ---- IWindowHost
  void SetBounds(const TRect& bounds) override;
  TRect GetClientRect() const override;
  void SetVisible(bool visible) override;
  void SetEnabled(bool enabled) override;
  void InvalidateRect(const TRect* rect, bool erase) override;
  void UpdateWindow() override;
  void ScrollWindow(int32_t dx, int32_t dy, const TRect* scrollRect, const TRect* clipRect) override;
  TCanvas* BeginPaint(TRect& paintRect) override;
  void EndPaint() override {}
  TCanvas* GetCanvas() override;
  bool CreateCaret(int32_t width, int32_t height) override;
  void DestroyCaret() override;
  void ShowCaret() override;
  void HideCaret() override;
  void SetCaretPos(int32_t x, int32_t y) override;
  int32_t SetScrollInfo(TScrollBarKind bar, const TScrollInfo& info, bool redraw) override;
  bool GetScrollInfo(TScrollBarKind bar, TScrollInfo& info) const override;
  void SetCursor(TCursor cursor) override;
  void SetHint(const UnicodeString& text) override;
  void CancelHint() override;
  void SetCapture() override;
  void ReleaseCapture() override;
  bool HasCapture() const override { return captured_; }
  TShiftState GetKeyShiftState() const override { return shift_; }
  void SetFocus() override;
  bool HasFocus() const override;
  TPoint ClientToScreen(TPoint point) const override;
  // A QDrag with the text as text/plain, offered as a copy.
  TDragResult DragText(const UnicodeString& text) override;
  // Pre-edit text shows there, in the font, and the input method hears of the new place.
  void SetCompositionWindow(TPoint point, const TFont* font) override;
  void SetTimer(uintptr_t id, uint32_t intervalMs) override;
  void KillTimer(uintptr_t id) override;
  // Any thread: goes through the window thread's queue, so it is dropped when the window
  // is gone by the time the event loop serves it.
  void PostMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam) override;
  intptr_t SendMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam) override;
  void ProcessMessages() override;
  std::shared_ptr<TWindowThreadQueue> getWindowThread() override { return factory_.windowThread_; }

  // The window's widget and the client widget that gets the input; null once Qt has
  // destroyed them.
  TQtWindowWidget* getWidget() const { return window_.data(); }
  QWidget* getClientWidget() const;

  // ---- the window's events, translated into messages (QtHostEvents.cpp)
  void OnKey(const QKeyEvent& event, bool press);
  // The control asks for Tab (WM_GETDLGCODE).
  bool WantsTab();
  void OnMouseButton(const QMouseEvent& event, TMouseAction action);
  void OnMouseMove(const QMouseEvent& event);
  // True when the control handled the wheel.
  bool OnWheel(const QWheelEvent& event);
  // Losing the focus also ends a capture (WM_CAPTURECHANGED before WM_KILLFOCUS).
  void OnFocus(bool gained);
  // Qt ended the mouse grab without a release reaching the window (the window went out of
  // sight, its top-level window was deactivated, a popup took the mouse): WM_CAPTURECHANGED,
  // as the window system says when it takes the capture away. False when the host is gone.
  bool OnCaptureTakenAway();
  void OnInputMethod(const QInputMethodEvent& event);
  // Text dragged over or dropped on the client area: true when the control takes it.
  bool OnDragText(const QPoint& point, const QString& text, bool drop, bool copy, bool fromSelf);
  // Erases rect with background unless the control says it paints every pixel
  // (WM_ERASEBKGND), then has the control paint it.
  void OnPaint(QPainter& painter, const QRect& rect, const QBrush& background);
  void OnTimer(int qtTimerId);
  void OnScrollRequest(TScrollBarKind bar, uint16_t code, int32_t position);

 private:
  // Delivers a message as the event loop does (exceptions are reported). False when the
  // host is gone afterwards: the caller must not touch it.
  bool deliver(TMessage& message);
  bool deliver(uint32_t msg, uintptr_t wparam, intptr_t lparam);
  // Lays the window's children out; a changed client size is reported with WM_SIZE.
  void layout();

  TQtWindowHostFactory& factory_;
  TWinControl& control_;
  const uint64_t id_;
  QPointer<TQtWindowWidget> window_;
  std::unique_ptr<TQtCanvas> measuringCanvas_;
  TCanvas* paintCanvas_ = nullptr;  // inside OnPaint
  TRect paintRect_;
  QSize clientSize_;
  TShiftState shift_;
  std::optional<TCursor> cursor_;  // none until the first SetCursor
  bool captured_ = false;
  bool capturedWithButton_ = false;  // the capture is Qt's grab of a pressed button
  bool composing_ = false;
  bool dragging_ = false;  // inside DragText: a drop here comes from this window's own drag
  std::map<uintptr_t, int> timers_;  // id → Qt timer id
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zorva::qt
