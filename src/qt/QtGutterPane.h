// TQtGutterPane: the widget that shows a gutter beside the host widget's memo window.
#pragma once

#include <QWidget>
#include <memory>

#include "qt/QtFonts.h"
#include "qt/QtMouse.h"

namespace zorva {
class TZorvaGutter;
}

namespace zorva::qt {

class TQtGutterPane : public QWidget {
 public:
  TQtGutterPane(TZorvaGutter& gutter, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // The gutter hears of the event as of its window's mouse message: a press where the mouse
  // did not move first comes with the move before it, as window systems send it.
  void deliver(const QMouseEvent& event, uint32_t msg);

  TZorvaGutter& gutter_;
  std::shared_ptr<TQtFontCache> fonts_ = std::make_shared<TQtFontCache>();
  QPoint lastMove_{-1, -1};
};

}  // namespace zorva::qt
