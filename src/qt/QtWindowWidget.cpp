/*
 * Builds the frame, client area and optional scroll bars of one window, and guards the way from
 * its events to the host. Events enter through Dispatch, which counts the handlers in progress;
 * Release reads that count to choose between deleting at once and deleting later. Bars exist only
 * for the styles given at construction, while LayoutChildren gives space only to those currently
 * wanted.
 */
#include "qt/QtWindowWidget.h"

#include <QPainter>
#include <QStyle>

#include "platform/graphics/Colors.h"
#include "qt/QtDrawingTools.h"
#include "qt/QtGeometry.h"
#include "qt/QtWindowHost.h"

namespace zorva::qt {

namespace {

int frameWidth(const TCreateParams& params) {
  // The client edge wins when both styles are set, giving 2 and not 3.
  if (params.ExStyle & WS_EX_CLIENTEDGE) return 2;
  return (params.Style & WS_BORDER) ? 1 : 0;
}

}  // namespace

TQtWindowWidget::TQtWindowWidget(QWidget& parent, const TCreateParams& params, TQtWindowHost& host)
    : QWidget(&parent), host_(&host), frame_(frameWidth(params)), client_(new TQtClientWidget(*this)) {
  if (params.Style & WS_VSCROLL) vBar_ = makeBar(Qt::Vertical, TScrollBarKind::sbVertical);
  if (params.Style & WS_HSCROLL) hBar_ = makeBar(Qt::Horizontal, TScrollBarKind::sbHorizontal);
  setGeometry(ToQRect(params.Bounds));
  LayoutChildren();
}

TQtScrollBar* TQtWindowWidget::makeBar(Qt::Orientation orientation, TScrollBarKind kind) {
  return new TQtScrollBar(orientation, *this, *client_, [this, kind](uint16_t code, int32_t position) {
    Dispatch([&](TQtWindowHost& host) { host.OnScrollRequest(kind, code, position); });
  });
}

void TQtWindowWidget::LayoutChildren() {
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const QRect inner = rect().adjusted(frame_, frame_, -frame_, -frame_);
  const int vWidth = vBar_ && vBar_->Wanted() ? std::min(extent, inner.width()) : 0;
  const int hHeight = hBar_ && hBar_->Wanted() ? std::min(extent, inner.height()) : 0;
  const QRect client(inner.topLeft(), QSize(std::max(inner.width() - vWidth, 0), std::max(inner.height() - hHeight, 0)));
  client_->setGeometry(client);
  // QRect::right() is the last column inside, so the bar starts one further. With a 200x100
  // widget, frame 2, extent 16 and only the vertical bar wanted, the client is 180x96 at (2,2),
  // right() is 181 and the bar fills columns 182 to 197.
  if (vBar_) vBar_->setGeometry(client.right() + 1, client.top(), vWidth, client.height());
  if (hBar_) hBar_->setGeometry(client.left(), client.bottom() + 1, client.width(), hHeight);
}

void TQtWindowWidget::Dispatch(const std::function<void(TQtWindowHost&)>& handle) {
  if (!host_) return;
  // A count and not a flag, because handlers can nest. The handler may end in Release, so the
  // widget has to survive until the decrement below.
  ++dispatching_;
  handle(*host_);
  --dispatching_;
}

void TQtWindowWidget::Release() {
  // Cleared before hiding, so that events caused by hide() no longer reach the host.
  host_ = nullptr;
  hide();
  if (dispatching_ > 0)
    deleteLater();
  else
    delete this;
}

void TQtWindowWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(clBtnFace));  // the corner between two bars
  if (frame_ == 0) return;
  // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height, so
  // the right and bottom edges are pulled in.
  const QRect outer = rect().adjusted(0, 0, -1, -1);
  if (frame_ == 1) {
    painter.setPen(ToQColor(clWindowFrame));
    painter.drawRect(outer);
    return;
  }
  // A sunken edge: shadow at the top and left of each ring, light at the bottom and right.
  const QRect inner = outer.adjusted(1, 1, -1, -1);
  const QColor shadows[] = {ToQColor(clBtnShadow), ToQColor(clWindowFrame)};
  const QColor lights[] = {ToQColor(clWindow), ToQColor(clBtnFace)};
  const QRect rings[] = {outer, inner};
  for (int i = 0; i < 2; ++i) {
    const QRect& r = rings[i];
    painter.setPen(shadows[i]);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn after the shadows, so the light colour takes the shared bottom-left and top-right
    // corners.
    painter.setPen(lights[i]);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
  }
}

}  // namespace zorva::qt
