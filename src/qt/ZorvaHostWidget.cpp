#include "qt/ZorvaHostWidget.h"

#include <QResizeEvent>

#include "platform/window/ExceptionReporting.h"

namespace zorva::qt {

namespace {

// Exceptions never leave a Qt event handler.
template <class Action>
void reporting(Action&& action) noexcept {
  try {
    action();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

}  // namespace

ZorvaHostWidget::ZorvaHostWidget(std::unique_ptr<TWinControl> control, QWidget* parent)
    : QWidget(parent), factory_(*this), control_(std::move(control)) {
  setFocusPolicy(Qt::StrongFocus);
  control_->setHostFactory(&factory_);
  reporting([this] {
    control_->SetBounds(0, 0, width(), height());
    control_->HandleNeeded();
  });
}

ZorvaHostWidget::~ZorvaHostWidget() { control_.reset(); }

void ZorvaHostWidget::resizeEvent(QResizeEvent* event) {
  reporting([&] { control_->SetBounds(0, 0, event->size().width(), event->size().height()); });
}

void ZorvaHostWidget::focusInEvent(QFocusEvent*) {
  reporting([this] {
    // No control while it goes; no window while the control has destroyed it.
    if (control_ && control_->HandleAllocated() && control_->CanFocus()) control_->SetFocus();
  });
}

}  // namespace zorva::qt
