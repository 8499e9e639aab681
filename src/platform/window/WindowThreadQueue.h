// The queue through which other threads reach the window thread: posted calls, and blocking
// calls whose caller waits until the window thread has run them. Backends serve it from
// their event loop; it outlives the windows (threads hold it), and once closed it refuses
// every call.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace zorva {

class TWindowThreadQueue {
 public:
  // The constructing thread is the window thread.
  TWindowThreadQueue();
  ~TWindowThreadQueue();
  TWindowThreadQueue(const TWindowThreadQueue&) = delete;
  TWindowThreadQueue& operator=(const TWindowThreadQueue&) = delete;

  bool IsWindowThread() const { return std::this_thread::get_id() == windowThread_; }

  // Any thread: queues call for the window thread. False, dropping it, once closed.
  bool Post(std::function<void()> call);
  // Any thread: runs call on the window thread and waits until it returned (at once when
  // called on the window thread). What call throws is rethrown here. False when the queue
  // was closed before the call ran.
  bool Call(const std::function<void()>& call);

  // Window thread: runs queued calls until none is left (calls queued meanwhile included);
  // what a posted call throws is reported (ExceptionReporting.h). Returns how many ran.
  std::size_t RunPending();
  // Window thread: serves calls as they arrive until done() (evaluated on this thread after
  // each round) holds; gives up after limit. Returns done().
  bool RunUntil(const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::milliseconds::max());
  // Any thread: makes a waiting RunUntil check its condition again.
  void Wake();
  // Any thread: notifier runs on the queuing thread, without the queue's lock, after each
  // queued call, so that an event loop can wake up and serve the queue. Null removes it; a
  // notification under way has finished when this returns.
  void SetArrivalNotifier(std::function<void()> notifier);

  // Refuses further calls and drops queued ones; their callers return false.
  void Close();
  bool IsClosed() const;

  // Window thread: true while it runs a blocking call made by thread caller.
  bool IsServing(std::thread::id caller) const { return servingFor_ == caller; }

 private:
  struct TCallState {
    bool finished = false;
    bool ran = false;
    std::exception_ptr error;
  };
  struct TItem {
    std::function<void()> run;
    std::shared_ptr<TCallState> state;  // null for posted calls
    std::thread::id caller;
  };

  void runItem(TItem& item);
  void finish(TCallState& state, bool ran);
  void notifyArrival();

  const std::thread::id windowThread_;
  mutable std::mutex mutex_;
  std::condition_variable arrived_;   // the window thread waits for work or a wake
  std::condition_variable finished_;  // callers wait for their call
  std::deque<TItem> items_;
  bool closed_ = false;
  bool woken_ = false;
  std::thread::id servingFor_;
  std::mutex notifierMutex_;  // held while the notifier runs or changes
  std::function<void()> notifier_;
};

}  // namespace zorva
