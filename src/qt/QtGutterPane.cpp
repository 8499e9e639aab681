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

void TQtGutterPane::mouseMoveEvent(QMouseEvent* event) {
  try {
    const QPoint at = event->position().toPoint();
    gutter_.Perform(WM_MOUSEMOVE, 0, PointToLParam(at.x(), at.y()));
  } catch (...) {
    HandleException(std::current_exception());
  }
}

}  // namespace zorva::qt
