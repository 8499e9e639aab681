// ZorvaHostWidget: a QWidget that holds a control (any TWinControl) and its window, sized
// to fill the widget. Put a TZorvaMemo into a Qt layout like this:
//
//   auto* host = new zorva::qt::ZorvaHostWidget(std::make_unique<zorva::TZorvaMemo>(nullptr));
//   layout->addWidget(host);
//   auto& memo = host->control<zorva::TZorvaMemo>();
//   memo.setText(u"Hello");
//
// The widget owns the control; the control's windows are made by the widget's factory.
#pragma once

#include <QWidget>
#include <memory>

#include "platform/window/WinControl.h"
#include "qt/QtWindowHost.h"

namespace zorva::qt {

class ZorvaHostWidget : public QWidget {
 public:
  // Creates the control's window; what the control throws meanwhile is reported.
  explicit ZorvaHostWidget(std::unique_ptr<TWinControl> control, QWidget* parent = nullptr);
  // The control (and so its window) goes first.
  ~ZorvaHostWidget() override;

  TWinControl& control() const { return *control_; }
  template <class T>
  T& control() const {
    return dynamic_cast<T&>(*control_);
  }

  QSize sizeHint() const override { return {400, 300}; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // The focus goes on to the control's window.
  void focusInEvent(QFocusEvent* event) override;

 private:
  TQtWindowHostFactory factory_;
  std::unique_ptr<TWinControl> control_;  // after factory_: destroyed before it
};

}  // namespace zorva::qt
