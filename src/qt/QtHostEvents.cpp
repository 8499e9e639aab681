// The window's Qt events as the messages the control receives.
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "qt/QtCanvas.h"
#include "qt/QtGeometry.h"
#include "qt/QtKeys.h"
#include "qt/QtWindowHost.h"

namespace zorva::qt {

void TQtWindowHost::OnKey(const QKeyEvent& event, bool press) {
  const TKeyStroke stroke{event.key(), event.modifiers(), event.text(), event.isAutoRepeat()};
  if (!press && stroke.AutoRepeat) return;  // auto-repeat: presses without releases
  // Set before the message goes out, so code that reads shift_ while handling it already sees this
  // key counted.
  shift_ = ShiftStateAfter(stroke, press);
  const std::optional<TMessage> key = KeyMessage(stroke, press);
  if (key) {
    TMessage message = *key;
    // False ends the handling: the handlers in this file touch no member after a failed delivery.
    if (!deliver(message)) return;
  }
  if (!press) return;
  // The characters carry the LParam of their key message. A key without a virtual-key code gets
  // one with scan code 0.
  const intptr_t lparam = key ? key->LParam : KeyLParam(0, false, false, stroke.AutoRepeat, false);
  // The characters are UTF-16 units, so one outside the basic plane goes out as two WM_CHAR
  // messages, high surrogate first.
  for (const char16_t c : TypedChars(stroke))
    if (!deliver(WM_CHAR, c, lparam)) return;
}

bool TQtWindowHost::WantsTab() {
  TMessage message{WM_GETDLGCODE, 0, 0, 0};
  return deliver(message) && (message.Result & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) != 0;
}

void TQtWindowHost::OnMouseButton(const QMouseEvent& event, TMouseAction action) {
  const uint32_t msg = MouseMessage(event.button(), action);
  if (msg == 0) return;
  shift_ = ShiftStateOf(event.modifiers());
  // The cursor is asked for only while the mouse is not captured, and before the button message.
  // The high word tells which mouse message caused the request.
  if (!captured_ && !deliver(WM_SETCURSOR, 0, MakeLParam(HTCLIENT, static_cast<uint16_t>(msg)))) return;
  const QPoint p = event.position().toPoint();
  deliver(msg, MouseKeys(event.buttons(), event.modifiers()), PointToLParam(p.x(), p.y()));
}

void TQtWindowHost::OnMouseMove(const QMouseEvent& event) {
  shift_ = ShiftStateOf(event.modifiers());
  // The button that took the capture was released where this window did not hear of it.
  if (capturedWithButton_ && event.buttons() == Qt::NoButton && !OnCaptureTakenAway()) return;
  if (!captured_ && !deliver(WM_SETCURSOR, 0, MakeLParam(HTCLIENT, static_cast<uint16_t>(WM_MOUSEMOVE)))) return;
  const QPoint p = event.position().toPoint();
  deliver(WM_MOUSEMOVE, MouseKeys(event.buttons(), event.modifiers()), PointToLParam(p.x(), p.y()));
}

bool TQtWindowHost::OnWheel(const QWheelEvent& event) {
  shift_ = ShiftStateOf(event.modifiers());
  const uint16_t keys = MouseKeys(event.buttons(), event.modifiers());
  const QPoint screen = event.globalPosition().toPoint();
  const intptr_t lparam = PointToLParam(screen.x(), screen.y());  // the wheel reports screen coordinates
  const QPoint delta = event.angleDelta();  // eighths of a degree: 120 per notch, as the messages count
  bool handled = false;
  if (delta.y() != 0) {
    TMessage message{WM_MOUSEWHEEL, WheelWParam(delta.y(), keys), lparam, 0};
    // True stops the event here, as its delivery was cut short.
    if (!deliver(message)) return true;
    handled = message.Result != 0;
  }
  // One event can scroll both ways: the vertical message goes first, and either result marks the
  // event as handled.
  if (delta.x() != 0) {
    // Qt counts a tilt to the left as positive, the message a tilt to the right.
    TMessage message{WM_MOUSEHWHEEL, WheelWParam(-delta.x(), keys), lparam, 0};
    if (!deliver(message)) return true;
    handled = handled || message.Result != 0;
  }
  return handled;
}

void TQtWindowHost::OnFocus(bool gained) {
  // The capture ends before WM_KILLFOCUS is sent; if that fails, the focus message is left out.
  if (!gained && !OnCaptureTakenAway()) return;
  deliver(gained ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0);
}

void TQtWindowHost::OnInputMethod(const QInputMethodEvent& event) {
  const bool preedit = !event.preeditString().isEmpty();
  if (TQtWindowWidget* window = window_.data()) window->Client().SetPreedit(event.preeditString());
  // A composition starts with the first non-empty preedit, and composing_ keeps later updates from
  // starting it again. Committed characters go out before the end message, so a final commit still
  // falls inside the composition.
  if (preedit && !composing_) {
    composing_ = true;
    if (!deliver(WM_IME_STARTCOMPOSITION, 0, 0)) return;
  }
  // LParam 1 is a repeat count of 1 with no scan code or flags.
  for (const QChar c : event.commitString())
    if (!deliver(WM_CHAR, c.unicode(), 1)) return;
  if (!preedit && composing_) {
    composing_ = false;
    deliver(WM_IME_ENDCOMPOSITION, 0, 0);
  }
}

bool TQtWindowHost::OnDragText(const QPoint& point, const QString& text, bool drop, bool copy, bool fromSelf) {
  // The message carries the address of this local, which is valid only until deliver returns.
  TDropText dropped{{point.x(), point.y()}, text.toStdU16String(), drop, copy, fromSelf && dragging_};
  TMessage message{CM_DROPTEXT, 0, reinterpret_cast<intptr_t>(&dropped), 0};
  return deliver(message) && message.Result != 0;
}

void TQtWindowHost::OnPaint(QPainter& painter, const QRect& rect, const QBrush& background) {
  TMessage erase{WM_ERASEBKGND, 0, 0, 0};
  if (!deliver(erase)) return;
  // A zero result means that the control did not erase, so the background is filled here.
  if (erase.Result == 0) painter.fillRect(rect, background);
  TQtCanvas canvas(painter, measuringCanvas_->getFontCache());
  // The canvas lives on this stack frame, so the pointer to it is good only while WM_PAINT is
  // being delivered.
  paintCanvas_ = &canvas;
  paintRect_ = ToTRect(rect);
  if (deliver(WM_PAINT, 0, 0)) paintCanvas_ = nullptr;
}

void TQtWindowHost::OnTimer(int qtTimerId) {
  for (const auto& [id, qtTimer] : timers_)
    if (qtTimer == qtTimerId) {
      // Returning right after the delivery keeps the loop from advancing over timers_, which the
      // timer's handler may have changed.
      deliver(WM_TIMER, id, 0);
      return;
    }
}

void TQtWindowHost::OnScrollRequest(TScrollBarKind bar, uint16_t code, int32_t position) {
  deliver(bar == TScrollBarKind::sbVertical ? WM_VSCROLL : WM_HSCROLL, ScrollWParam(code, position), 0);
}

}  // namespace zorva::qt
