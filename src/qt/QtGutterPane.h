// TQtGutterPane: the widget that shows a gutter beside the host widget's memo window.
#pragma once

#include <QWidget>
#include <memory>

#include "qt/QtFonts.h"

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

 private:
  TZorvaGutter& gutter_;
  std::shared_ptr<TQtFontCache> fonts_ = std::make_shared<TQtFontCache>();
};

}  // namespace zorva::qt
