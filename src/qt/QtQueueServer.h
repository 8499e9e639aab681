// Serves a window thread's queue from the Qt event loop: a call queued by another thread
// posts an event to the server, and the event runs what is pending. It lives on the GUI
// thread.
#pragma once

#include <QObject>
#include <atomic>
#include <memory>

#include "platform/window/WindowThreadQueue.h"

namespace zorva::qt {

class TQtQueueServer : public QObject {
 public:
  explicit TQtQueueServer(std::shared_ptr<TWindowThreadQueue> queue);
  ~TQtQueueServer() override;
  TQtQueueServer(const TQtQueueServer&) = delete;
  TQtQueueServer& operator=(const TQtQueueServer&) = delete;

 protected:
  bool event(QEvent* event) override;

 private:
  std::shared_ptr<TWindowThreadQueue> queue_;
  std::atomic<bool> posted_{false};  // one event waits already: arrivals add none
};

}  // namespace zorva::qt
