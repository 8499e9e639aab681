/*
 * Tracks the caret's place, hide count and blink phase, and asks the surface to repaint whenever
 * they change what is seen. Changes of state go through change(), which also restarts the
 * blinking, while Paint does the actual inverting.
 */
#include "qt/QtCaret.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace zorva::qt {

template <class Change>
void TQtCaret::change(Change&& apply) {
  // The old place must be marked before apply moves or hides the caret.
  if (drawn()) surface_.update(rect_);
  apply();
  on_ = true;
  // The flash time covers an on and an off phase: 1000 ms gives a 500 ms timer. Zero or less
  // leaves the caret steadily on.
  const int interval = QApplication::cursorFlashTime() / 2;
  if (Visible() && interval > 0)
    blink_.start(interval, &surface_);
  else
    blink_.stop();
  if (drawn()) surface_.update(rect_);
}

void TQtCaret::Create(int32_t width, int32_t height) {
  change([&] {
    created_ = true;
    hideLevel_ = 1;
    rect_.setSize({std::max(width, 1), std::max(height, 1)});
  });
}

void TQtCaret::Destroy() {
  change([&] { created_ = false; });
}

void TQtCaret::Show() {
  if (created_ && hideLevel_ > 0) change([&] { --hideLevel_; });
}

void TQtCaret::Hide() {
  if (created_) change([&] { ++hideLevel_; });
}

void TQtCaret::SetPos(int32_t x, int32_t y) {
  change([&] { rect_.moveTo(x, y); });
}

bool TQtCaret::HandleTimer(int timerId) {
  if (timerId != blink_.timerId()) return false;
  on_ = !on_;
  surface_.update(rect_);
  return true;
}

void TQtCaret::Paint(QPainter& painter) const {
  if (!drawn()) return;
  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_Difference);
  painter.fillRect(rect_, Qt::white);
  painter.restore();
}

void TQtCaret::Scrolled(int32_t dx, int32_t dy) {
  if (!drawn()) return;
  surface_.update(rect_);
  surface_.update(rect_.translated(dx, dy));
}

}  // namespace zorva::qt
