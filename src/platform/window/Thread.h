// Threads and events: TThread runs Execute on a std::thread and reaches the window thread
// through its queue (Synchronize); TEvent is an auto-reset event.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/window/WindowThreadQueue.h"

namespace zorva {

class TThread {
 public:
  // windowThread: the queue Synchronize goes through (may be null for a thread that never
  // synchronizes).
  explicit TThread(std::shared_ptr<TWindowThreadQueue> windowThread = nullptr);
  // A started thread that has not finished is terminated and waited for. A derived class
  // whose Execute uses its own members must stop the thread in its own destructor.
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  // Runs Execute on a new thread. EThread when already started.
  void Start();
  // Sets Terminated (Execute is expected to watch it), then calls TerminatedSet.
  void Terminate();
  bool getTerminated() const { return terminated_.load(); }
  bool getFinished() const;

  // Waits until Execute has returned. On the window thread the queue is served meanwhile,
  // so that a thread blocked in Synchronize can finish. EThread when called from the thread
  // itself, from inside one of its own synchronized calls, or for a self-freeing thread.
  void WaitFor();
  // True on the window thread while it runs one of this thread's synchronized calls, where
  // WaitFor cannot wait.
  bool getInOwnSynchronizedCall() const;

  // True hands the object over to its thread: it is deleted once Execute has returned (at
  // once when that already happened); nobody may use it afterwards.
  bool getFreeOnTerminate() const;
  void setFreeOnTerminate(bool value);

  // What escaped Execute, once finished; null when nothing did.
  std::exception_ptr getFatalException() const;

 protected:
  virtual void Execute() = 0;
  // Runs on the thread that called Terminate; wakes whatever Execute waits on.
  virtual void TerminatedSet() {}
  // Runs method on the window thread and waits for it; its exceptions come back here.
  // False when the window thread's queue is closed. EThread without a queue.
  bool Synchronize(const std::function<void()>& method);

 private:
  void run();
  void waitUntilFinished();

  std::shared_ptr<TWindowThreadQueue> windowThread_;
  std::atomic<bool> terminated_{false};
  mutable std::mutex mutex_;
  std::condition_variable finishedChanged_;
  std::thread thread_;
  bool started_ = false;
  bool finished_ = false;
  bool freeOnTerminate_ = false;
  std::exception_ptr fatal_;
};

inline constexpr uint32_t INFINITE = 0xFFFFFFFF;

enum class TWaitResult { wrSignaled, wrTimeout };

// Auto-reset: a wait that sees the event signalled resets it, so one SetEvent releases one
// wait; SetEvent on a signalled event changes nothing.
class TEvent {
 public:
  explicit TEvent(bool initialState = false) : signaled_(initialState) {}
  TEvent(const TEvent&) = delete;
  TEvent& operator=(const TEvent&) = delete;

  void SetEvent();
  void ResetEvent();
  // Waits at most timeoutMs milliseconds (INFINITE: no limit; 0: only tests).
  TWaitResult WaitFor(uint32_t timeoutMs = INFINITE);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool signaled_;
};

}  // namespace zorva
