/*
 * Shows a gutter in a Qt widget: painting wraps the widget's painter in a canvas that the gutter
 * draws on, and the mouse handlers turn events into window messages. Those messages meet in
 * deliver, which keeps the last position. Exceptions are caught in both paths before they can
 * unwind into Qt's event loop.
 */
#include "qt/QtGutterPane.h"

#include <QMouseEvent>
#include <QPainter>

#include "adornments/Gutter.h"
#include "platform/window/ExceptionReporting.h"
#include "platform/window/Messages.h"
#include "qt/QtCanvas.h"

namespace zorva::qt {

TQtGutterPane::TQtGutterPane(TZorvaGutter& gutter, QWidget* parent) : QWidget(parent), gutter_(gutter) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // the gutter paints every pixel
  setMouseTracking(true);
}

void TQtGutterPane::paintEvent(QPaintEvent*) {
  try {
    QPainter painter(this);
    TQtCanvas canvas(painter, fonts_);
    gutter_.PaintOn(canvas);
  } catch (...) {
    HandleException(std::current_exception());
  }
}

void TQtGutterPane::mouseMoveEvent(QMouseEvent* event) { deliver(*event, WM_MOUSEMOVE); }

void TQtGutterPane::mousePressEvent(QMouseEvent* event) {
  deliver(*event, MouseMessage(event->button(), TMouseAction::Down));
}

void TQtGutterPane::mouseReleaseEvent(QMouseEvent* event) {
  deliver(*event, MouseMessage(event->button(), TMouseAction::Up));
}

void TQtGutterPane::mouseDoubleClickEvent(QMouseEvent* event) {
  deliver(*event, MouseMessage(event->button(), TMouseAction::DoubleClick));
}

void TQtGutterPane::deliver(const QMouseEvent& event, uint32_t msg) {
  // Zero stands for a button without a message; the event is dropped and lastMove_ keeps its
  // value.
  if (msg == 0) return;
  try {
    const QPoint at = event.position().toPoint();
    const intptr_t point = PointToLParam(at.x(), at.y());
    // The inserted move leaves out the event's own button: a left press at a new point arrives as
    // a move without left, then as the press with it.
    if (msg != WM_MOUSEMOVE && at != lastMove_)
      gutter_.Perform(WM_MOUSEMOVE, MouseKeys(event.buttons() & ~event.button(), event.modifiers()), point);
    lastMove_ = at;
    gutter_.Perform(msg, MouseKeys(event.buttons(), event.modifiers()), point);
  } catch (...) {
    HandleException(std::current_exception());
  }
}

}  // namespace zorva::qt
