/*
 * Runs a derived class's Execute on a std::thread and lets other threads stop it, wait for it or
 * leave it to delete itself. mutex_ guards the state they share: run publishes the end of Execute
 * under it, and waiters look at finished_ before they join. A wait on the window thread serves the
 * queue instead of blocking, because Execute may be waiting there for a synchronized call. The
 * event is one flag under its own mutex.
 */
#include "platform/window/Thread.h"

#include <chrono>

#include "platform/core/Exceptions.h"

namespace zorva {

// ---- TThread

TThread::TThread(std::shared_ptr<TWindowThreadQueue> windowThread)
    : windowThread_(std::move(windowThread)) {}

TThread::~TThread() {
  if (!thread_.joinable()) return;
  // A thread cannot join itself, and destroying a joinable std::thread ends the program, so the
  // delete in run has to detach first.
  if (thread_.get_id() == std::this_thread::get_id()) {
    thread_.detach();  // freeing itself after Execute
    return;
  }
  // The derived part is already destroyed here, so this reaches TThread's empty TerminatedSet, not
  // an override.
  Terminate();
  waitUntilFinished();
}

void TThread::Start() {
  std::lock_guard lock(mutex_);
  if (started_) throw EThread("Cannot call Start on a running or finished thread");
  started_ = true;
  thread_ = std::thread(&TThread::run, this);
}

void TThread::run() {
  { std::lock_guard lock(mutex_); }  // Start has stored thread_
  std::exception_ptr fatal;
  try {
    Execute();
  } catch (...) {
    fatal = std::current_exception();
  }
  // A copy, because delete this takes the member with it and the queue still has to be woken.
  const std::shared_ptr<TWindowThreadQueue> windowThread = windowThread_;
  bool freeSelf = false;
  {
    std::lock_guard lock(mutex_);
    fatal_ = fatal;
    finished_ = true;
    freeSelf = freeOnTerminate_;
    finishedChanged_.notify_all();
  }
  if (freeSelf) delete this;
  if (windowThread) windowThread->Wake();  // a waiter on the window thread looks again
}

void TThread::Terminate() {
  terminated_.store(true);
  TerminatedSet();
}

bool TThread::getFinished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

void TThread::WaitFor() {
  if (getFreeOnTerminate()) throw EThread("Cannot wait for a thread that frees itself");
  if (!thread_.joinable()) return;
  const std::thread::id id = thread_.get_id();
  if (id == std::this_thread::get_id()) throw EThread("A thread cannot wait for itself");
  // Execute is blocked until that call returns, so a wait inside it would never end.
  if (getInOwnSynchronizedCall()) throw EThread("Cannot wait for a thread inside its own synchronized call");
  waitUntilFinished();
}

bool TThread::getInOwnSynchronizedCall() const {
  return thread_.joinable() && windowThread_ && windowThread_->IsWindowThread() &&
         windowThread_->IsServing(thread_.get_id());
}

void TThread::waitUntilFinished() {
  if (!thread_.joinable()) return;
  if (windowThread_ && windowThread_->IsWindowThread()) {
    windowThread_->RunUntil([this] { return getFinished(); });
  } else {
    std::unique_lock lock(mutex_);
    finishedChanged_.wait(lock, [this] { return finished_; });
  }
  thread_.join();
}

bool TThread::getFreeOnTerminate() const {
  std::lock_guard lock(mutex_);
  return freeOnTerminate_;
}

void TThread::setFreeOnTerminate(bool value) {
  bool deleteNow = false;
  {
    std::lock_guard lock(mutex_);
    freeOnTerminate_ = value;
    // run reads the flag and sets finished_ under the same lock: true stored before that is acted
    // on there, true stored after it finds finished_ set here.
    deleteNow = value && finished_;
  }
  if (deleteNow) delete this;
}

std::exception_ptr TThread::getFatalException() const {
  std::lock_guard lock(mutex_);
  return fatal_;
}

bool TThread::Synchronize(const std::function<void()>& method) {
  if (!windowThread_) throw EThread("Thread has no window thread to synchronize with");
  return windowThread_->Call(method);
}

// ---- TEvent

void TEvent::SetEvent() {
  // Notified under the lock: a released waiter may destroy the event as soon as it returns.
  std::lock_guard lock(mutex_);
  signaled_ = true;
  changed_.notify_all();
}

void TEvent::ResetEvent() {
  std::lock_guard lock(mutex_);
  signaled_ = false;
}

TWaitResult TEvent::WaitFor(uint32_t timeoutMs) {
  std::unique_lock lock(mutex_);
  // Tested again after each wake-up: of two waiters woken by one SetEvent, the first resets the
  // flag and the second goes on waiting.
  const auto isSignaled = [this] { return signaled_; };
  if (timeoutMs == INFINITE)
    changed_.wait(lock, isSignaled);
  else if (!changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), isSignaled))
    return TWaitResult::wrTimeout;
  signaled_ = false;
  return TWaitResult::wrSignaled;
}

}  // namespace zorva
