// A control that records its messages, shown in a host widget on the offscreen platform.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <thread>
#include <vector>

#include "platform/window/WinControl.h"
#include "qt/QtTestApp.h"
#include "qt/QtWindowHost.h"
#include "qt/ZorvaHostWidget.h"

namespace zorva::qt::test {

class TRecordingControl : public TWinControl {
 public:
  using TWinControl::TWinControl;

  std::vector<TMessage> messages;
  std::vector<TShiftState> shifts;  // the host's shift state at each message
  // Runs after the control's own handling; may set Result or throw.
  std::function<void(TMessage&)> react;
  std::function<void(TCanvas&, const TRect&)> paint;

  void WndProc(TMessage& message) override {
    messages.push_back(message);
    shifts.push_back(getKeyShiftState());
    TWinControl::WndProc(message);
    if (react) react(message);
  }

  std::vector<TMessage> only(std::initializer_list<uint32_t> msgs) const {
    std::vector<TMessage> picked;
    for (const TMessage& m : messages)
      if (std::find(msgs.begin(), msgs.end(), m.Msg) != msgs.end()) picked.push_back(m);
    return picked;
  }

 protected:
  void PaintWindow(TCanvas& canvas, const TRect& paintRect) override {
    if (paint) paint(canvas, paintRect);
  }
};

struct QtHostFixture : ::testing::Test {
  ZorvaHostWidget widget{std::make_unique<TRecordingControl>(nullptr)};

  QtHostFixture() {
    widget.resize(300, 200);
    widget.show();
    pump();
    control().messages.clear();
    control().shifts.clear();
  }

  TRecordingControl& control() { return widget.control<TRecordingControl>(); }
  TQtWindowHost& host() { return *TQtWindowHostFactory::HostOf(control()); }
  QWidget& client() { return *host().getClientWidget(); }
  static void pump() { QCoreApplication::processEvents(); }
  // Pumps until done() holds; false if it never does.
  static bool pumpUntil(const std::function<bool()>& done) {
    const QDeadlineTimer limit(60000);  // generous: only a hang fails
    while (!done() && !limit.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  void send(QEvent& event) { QCoreApplication::sendEvent(&client(), &event); }
  void sendKey(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               const QString& text = {}, bool autoRepeat = false) {
    QKeyEvent event(type, key, modifiers, text, autoRepeat);
    send(event);
  }
};

}  // namespace zorva::qt::test
