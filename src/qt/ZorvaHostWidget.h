// ZorvaHostWidget: a QWidget that holds a control (any TWinControl) and its window, sized
// to fill the widget. Put a TZorvaMemo into a Qt layout like this:
//
//   auto* host = new zorva::qt::ZorvaHostWidget(std::make_unique<zorva::TZorvaMemo>(nullptr));
//   layout->addWidget(host);
//   auto& memo = host->control<zorva::TZorvaMemo>();
//   memo.setText(u"Hello");
//
// The widget owns the control; the control's windows are made by the widget's factory.
// For a TZorvaMemo it also holds the margin companions: a gutter beside the memo's window
// (line numbers and bookmarks) and the collapse signs in the memo's left margin.
#pragma once

#include <QWidget>
#include <memory>

#include "adornments/zmCollapseHandler.h"
#include "adornments/ZorvaGutter.h"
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

  // The gutter at the widget's left, following the memo (null while hidden). Only a
  // TZorvaMemo control has one; it is made on the first show, with AutoWidth on.
  void setGutterVisible(bool visible);
  TZorvaGutter* gutter() const { return gutterPane_ && !gutterPane_->isHidden() ? gutter_.get() : nullptr; }
  // The collapse bars and signs in the memo's left margin, widened to hold them.
  void setCollapseSignsVisible(bool visible);
  TzmCollapseHandler* collapseHandler() const { return collapseHandler_.get(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // The focus goes on to the control's window.
  void focusInEvent(QFocusEvent* event) override;

 private:
  // The gutter's pane and the control's window side by side.
  void layoutChildren();

  TQtWindowHostFactory factory_;
  std::unique_ptr<TzmCollapseHandler> collapseHandler_;
  std::unique_ptr<TZorvaGutter> gutter_;
  std::unique_ptr<TWinControl> control_;  // after factory_ and the companions: destroyed first
  QWidget* gutterPane_ = nullptr;
};

}  // namespace zorva::qt
