#include "qt/QtQueueServer.h"

#include <QCoreApplication>
#include <QEvent>

namespace zorva::qt {

namespace {

QEvent::Type servingEventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

}  // namespace

TQtQueueServer::TQtQueueServer(std::shared_ptr<TWindowThreadQueue> queue) : queue_(std::move(queue)) {
  servingEventType();  // registered here, on the GUI thread
  queue_->SetArrivalNotifier([this] {
    if (!posted_.exchange(true)) QCoreApplication::postEvent(this, new QEvent(servingEventType()));
  });
}

TQtQueueServer::~TQtQueueServer() { queue_->SetArrivalNotifier(nullptr); }

bool TQtQueueServer::event(QEvent* event) {
  if (event->type() != servingEventType()) return QObject::event(event);
  posted_ = false;  // before running, so that a call queued meanwhile posts again
  queue_->RunPending();
  return true;
}

}  // namespace zorva::qt
