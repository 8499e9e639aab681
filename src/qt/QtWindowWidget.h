// The widget of one window: the frame, the client area and the scroll bars beside it. It
// outlives its host only as long as an event of its own is being handled.
#pragma once

#include <QWidget>
#include <functional>

#include "platform/window/WindowHost.h"
#include "qt/QtClientWidget.h"
#include "qt/QtScrollBar.h"

namespace zorva::qt {

class TQtWindowHost;

class TQtWindowWidget : public QWidget {
 public:
  // The bars are made for the scroll-bar styles of params; the frame for its border styles.
  TQtWindowWidget(QWidget& parent, const TCreateParams& params, TQtWindowHost& host);

  TQtClientWidget& Client() { return *client_; }
  // Null when the window has no such bar.
  TQtScrollBar* Bar(TScrollBarKind bar) const { return bar == TScrollBarKind::sbVertical ? vBar_ : hBar_; }
  // Places the client area and the wanted bars inside the frame.
  void LayoutChildren();

  // Runs handle with the host, unless the host is gone. Each event of the window reaches the
  // host through here.
  void Dispatch(const std::function<void(TQtWindowHost&)>& handle);
  // The host is gone: the widget goes now, or once the event being handled is over.
  void Release();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TQtScrollBar* makeBar(Qt::Orientation orientation, TScrollBarKind kind);

  TQtWindowHost* host_;
  int dispatching_ = 0;
  const int frame_;
  TQtClientWidget* client_;
  TQtScrollBar* vBar_ = nullptr;
  TQtScrollBar* hBar_ = nullptr;
};

}  // namespace zorva::qt
