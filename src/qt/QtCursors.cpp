#include "qt/QtCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace zorva::qt {

namespace {

constexpr int kSize = 32;

// A black shape with a white rim, as cursors are drawn to show on any background.
void drawOutlined(QPainter& painter, const QPainterPath& path) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::black);
  painter.drawPath(path);
}

// A pointer with its tip at (1, 1).
QPainterPath pointerPath() {
  QPainterPath path;
  path.addPolygon(QPolygonF(QList<QPointF>{{1, 1}, {1, 17}, {5, 13}, {8, 20}, {11, 19}, {8, 12}, {13, 12}}));
  path.closeSubpath();
  return path;
}

// The pointer mirrored, its tip at the top right: line selection.
QCursor rightArrowCursor() {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  drawOutlined(painter, pointerPath());
  painter.end();
  return QCursor(pixmap.transformed(QTransform().scale(-1, 1)), kSize - 2, 1);
}

// The pointer with a dragged page and a plus: a drop copies.
QCursor dragCopyCursor() {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  drawOutlined(painter, pointerPath());
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(Qt::black, 1.0, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(10, 16, 12, 9);  // the dragged text
  painter.setPen(QPen(Qt::black, 1.0));
  painter.setBrush(Qt::white);
  painter.drawRect(19, 21, 9, 9);
  painter.drawLine(21, 25, 26, 25);
  painter.drawLine(23, 23, 23, 28);
  painter.end();
  return QCursor(pixmap, 1, 1);
}

}  // namespace

Qt::CursorShape CursorShapeOf(TCursor cursor) {
  switch (cursor) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crDrag: return Qt::DragMoveCursor;
    case crMultiDrag:
    case crDragCopy: return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

QCursor CursorOf(TCursor cursor) {
  switch (cursor) {
    case crRightArrow: {
      static const QCursor arrow = rightArrowCursor();
      return arrow;
    }
    case crDragCopy: {
      static const QCursor copy = dragCopyCursor();
      return copy;
    }
    default: return QCursor(CursorShapeOf(cursor));
  }
}

}  // namespace zorva::qt
