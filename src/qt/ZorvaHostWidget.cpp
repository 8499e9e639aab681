/*
 * Embeds a window-message control in a Qt widget, which is itself the root its factory places
 * windows in. Resizing, showing or hiding the gutter and a changed gutter width all lead to
 * layoutChildren, which shares the width between gutter pane and control. Focus given to the
 * widget is passed on to the control.
 */
#include "qt/ZorvaHostWidget.h"

#include <QResizeEvent>

#include "control/ZorvaMemo.h"
#include "platform/window/ExceptionReporting.h"
#include "qt/QtGutterPane.h"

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
  // Set before HandleNeeded, which creates the window through this factory.
  control_->setHostFactory(&factory_);
  reporting([this] {
    control_->SetBounds(0, 0, width(), height());
    control_->HandleNeeded();
  });
}

ZorvaHostWidget::~ZorvaHostWidget() {
  // The callbacks reach into the pane and the control, so they go first; the gutter then lets go
  // of the memo while it still exists.
  if (gutter_) {
    gutter_->HostInvalidate = nullptr;
    gutter_->HostMemoOffset = nullptr;
    gutter_->setZorvaMemo(nullptr);
  }
  // Destroyed here, while this widget, the root of the control's window, is still whole.
  control_.reset();
}

void ZorvaHostWidget::resizeEvent(QResizeEvent*) {
  reporting([this] { layoutChildren(); });
}

void ZorvaHostWidget::layoutChildren() {
  // isHidden, unlike isVisible, does not depend on the parent being shown, so the gutter gets its
  // room before the first show. A gutter of 40 in a width of 300 leaves the control 260; in a
  // width of 30 it leaves 0.
  const bool withGutter = gutterPane_ && !gutterPane_->isHidden();
  const int32_t gutterWidth = withGutter ? std::min(gutter_->getWidth(), width()) : 0;
  if (withGutter) {
    gutter_->SetBounds(0, 0, gutterWidth, height());
    gutterPane_->setGeometry(0, 0, gutterWidth, height());
  }
  control_->SetBounds(gutterWidth, 0, width() - gutterWidth, height());
}

void ZorvaHostWidget::setGutterVisible(bool visible) {
  auto* memo = dynamic_cast<TZorvaMemo*>(control_.get());
  if (memo == nullptr) return;
  if (visible && !gutter_) {
    gutter_ = std::make_unique<TZorvaGutter>(nullptr);
    gutterPane_ = new TQtGutterPane(*gutter_, this);
    gutter_->HostInvalidate = [this] {
      gutterPane_->update();
      if (gutterPane_->width() != gutter_->getWidth())  // AutoWidth changed it: after the memo's call
        QMetaObject::invokeMethod(this, [this] { reporting([this] { layoutChildren(); }); }, Qt::QueuedConnection);
    };
    // How far the memo's client area starts below the pane's top, or 0 while there is no window.
    gutter_->HostMemoOffset = [this] {
      const TQtWindowHost* host = TQtWindowHostFactory::HostOf(*control_);
      const QWidget* client = host ? host->getClientWidget() : nullptr;
      return client ? client->mapTo(this, QPoint()).y() - gutterPane_->y() : 0;
    };
    gutter_->setAutoWidth(true);
    gutter_->setZorvaMemo(memo);
  }
  if (gutterPane_) gutterPane_->setVisible(visible);
  reporting([this] { layoutChildren(); });
}

void ZorvaHostWidget::setCollapseSignsVisible(bool visible) {
  auto* memo = dynamic_cast<TZorvaMemo*>(control_.get());
  if (memo == nullptr) return;
  if (!visible) {
    memo->setCollapseHandler(nullptr);
    return;
  }
  if (!collapseHandler_) collapseHandler_ = std::make_unique<TzmCollapseHandler>(nullptr);
  memo->setCollapseHandler(collapseHandler_.get());
  // Three levels with a pen width of 1 take 3 * (1 + 1) = 6, so the margin becomes at least 8. A
  // wider margin stays, and hiding the signs does not shrink it.
  const int32_t columns = collapseHandler_->getMaxLevels() * (collapseHandler_->getBarPen().getWidth() + 1);
  if (memo->getLeftMargin() < columns + 2) memo->setLeftMargin(columns + 2);
}

void ZorvaHostWidget::focusInEvent(QFocusEvent*) {
  reporting([this] {
    // No control while it goes; no window while the control has destroyed it.
    if (control_ && control_->HandleAllocated() && control_->CanFocus()) control_->SetFocus();
  });
}

}  // namespace zorva::qt
