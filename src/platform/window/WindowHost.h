// The contract between a windowed control and the backend that gives it a real window: one
// IWindowHost per window, made by an IWindowHostFactory when the control's handle is
// created. Backends (headless, Qt) implement these two interfaces and nothing else.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/window/Cursors.h"
#include "platform/core/Geometry.h"
#include "platform/core/Types.h"
#include "platform/window/Input.h"
#include "platform/window/WindowThreadQueue.h"

namespace zorva {

class TCanvas;
class TFont;
class TWinControl;

// ---- window styles of TCreateParams
inline constexpr uint32_t WS_HSCROLL = 0x00100000;
inline constexpr uint32_t WS_VSCROLL = 0x00200000;
inline constexpr uint32_t WS_BORDER = 0x00800000;
inline constexpr uint32_t WS_EX_CLIENTEDGE = 0x00000200;

// A drag of text over or onto a window (CM_DROPTEXT).
struct TDropText {
  TPoint Point;          // client coordinates
  UnicodeString Text;
  bool Drop = false;     // false: the text is only over the window; the window says whether it would take it
  bool Copy = false;     // the user asks for a copy (Ctrl held)
  bool FromSelf = false;  // the drag is the one this window started (DragText)
};

// How a drag the window started ended.
enum class TDragResult : uint8_t {
  NotStarted,  // the backend has no drags between applications: the window keeps the mouse
  Cancelled,   // nobody took the text
  Copied,      // another window took a copy
};

struct TCreateParams {
  uint32_t Style = 0;
  uint32_t ExStyle = 0;
  TRect Bounds;  // in the parent's client coordinates
};

// ---- scroll bars
enum class TScrollBarKind { sbHorizontal, sbVertical };

inline constexpr uint32_t SIF_RANGE = 0x0001;
inline constexpr uint32_t SIF_PAGE = 0x0002;
inline constexpr uint32_t SIF_POS = 0x0004;
inline constexpr uint32_t SIF_DISABLENOSCROLL = 0x0008;
inline constexpr uint32_t SIF_TRACKPOS = 0x0010;
inline constexpr uint32_t SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// fMask names the fields that are set or asked for.
struct TScrollInfo {
  uint32_t fMask = 0;
  int32_t nMin = 0;
  int32_t nMax = 0;
  uint32_t nPage = 0;
  int32_t nPos = 0;
  int32_t nTrackPos = 0;
};

class IWindowHost {
 public:
  virtual ~IWindowHost() = default;

  // ---- geometry and state
  // A changed client size is reported to the control with WM_SIZE.
  virtual void SetBounds(const TRect& bounds) = 0;
  virtual TRect GetClientRect() const = 0;
  virtual void SetVisible(bool visible) = 0;
  // A disabled window gets no keyboard or mouse input.
  virtual void SetEnabled(bool enabled) = 0;

  // ---- painting (client coordinates)
  // Adds rect (null: the whole client area) to the area to repaint; WM_PAINT follows later.
  virtual void InvalidateRect(const TRect* rect, bool erase) = 0;
  // Sends WM_PAINT now if anything is to repaint.
  virtual void UpdateWindow() = 0;
  // Moves the pixels of scrollRect (null: the client area) by dx, dy, clipped to clipRect
  // (null: the client area); the uncovered part is added to the area to repaint.
  virtual void ScrollWindow(int32_t dx, int32_t dy, const TRect* scrollRect, const TRect* clipRect) = 0;
  // Inside WM_PAINT: the canvas to draw on (null when there is none) and the area to
  // repaint, which counts as repainted from now on. EndPaint closes the pair.
  virtual TCanvas* BeginPaint(TRect& paintRect) = 0;
  virtual void EndPaint() = 0;
  // The canvas for measuring while the window exists (null when there is none).
  virtual TCanvas* GetCanvas() = 0;

  // ---- caret: created hidden; each HideCaret needs a ShowCaret to show it again
  virtual bool CreateCaret(int32_t width, int32_t height) = 0;
  virtual void DestroyCaret() = 0;
  virtual void ShowCaret() = 0;
  virtual void HideCaret() = 0;
  virtual void SetCaretPos(int32_t x, int32_t y) = 0;

  // ---- scroll bars: see TScrollBarState for the range, page and position rules
  // Returns the resulting position.
  virtual int32_t SetScrollInfo(TScrollBarKind bar, const TScrollInfo& info, bool redraw) = 0;
  // Fills the fields info.fMask asks for; false when the window has no such bar.
  virtual bool GetScrollInfo(TScrollBarKind bar, TScrollInfo& info) const = 0;

  // ---- mouse and keyboard
  virtual void SetCursor(TCursor cursor) = 0;
  virtual void SetCapture() = 0;
  virtual void ReleaseCapture() = 0;
  virtual bool HasCapture() const = 0;
  // Shift, Ctrl and Alt as they were when the message being handled was generated.
  virtual TShiftState GetKeyShiftState() const = 0;
  virtual void SetFocus() = 0;
  virtual bool HasFocus() const = 0;
  virtual TPoint ClientToScreen(TPoint point) const = 0;
  // Hands text to the window system's drag and drop from the mouse position: it returns when
  // the drag is over, with the button released (the window gets no button-up for it).
  virtual TDragResult DragText(const UnicodeString& text) = 0;

  // ---- input method: the composition window stands at point (client coordinates) and, when
  // font is given, writes in that font
  virtual void SetCompositionWindow(TPoint point, const TFont* font) = 0;

  // ---- timers: WM_TIMER with WParam = id every intervalMs; setting an id again restarts it
  virtual void SetTimer(uintptr_t id, uint32_t intervalMs) = 0;
  virtual void KillTimer(uintptr_t id) = 0;

  // ---- messages
  // Queues the message for the window thread's event loop; dropped if the window is gone.
  virtual void PostMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam) = 0;
  // Window thread: delivers the message now and returns its Result. Exceptions of the
  // handler are reported (ExceptionReporting.h), never passed to the sender.
  virtual intptr_t SendMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam) = 0;
  // Window thread: handles what is pending in the event loop, then returns.
  virtual void ProcessMessages() = 0;
  // The window thread's queue, for threads that call into the window thread (TThread).
  // It outlives the window.
  virtual std::shared_ptr<TWindowThreadQueue> getWindowThread() = 0;
};

class IWindowHostFactory {
 public:
  virtual ~IWindowHostFactory() = default;
  // A window for control, which holds it from then on.
  virtual std::unique_ptr<IWindowHost> CreateWindowHost(TWinControl& control,
                                                         const TCreateParams& params) = 0;
};

}  // namespace zorva
