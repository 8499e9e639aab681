/*
 * Exercises auto-reset events and threads that hand calls to a window thread through a shared
 * queue. The test's own thread plays the window thread: it serves the queue inside RunUntil or
 * WaitFor while a worker is blocked in Synchronize. The thread classes here loop on an event,
 * throw, or wait for themselves, which covers served and refused calls, exceptions and
 * self-deletion.
 */
#include "platform/window/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/Exceptions.h"

namespace zorva {

namespace {

TEST(EventTest, AutoResetReleasesOneWaitAndDoesNotCount) {
  TEvent event;
  EXPECT_EQ(event.WaitFor(0), TWaitResult::wrTimeout);
  event.SetEvent();
  // The event is already signalled, so this second call adds nothing and both together release a
  // single wait.
  event.SetEvent();
  EXPECT_EQ(event.WaitFor(0), TWaitResult::wrSignaled);
  EXPECT_EQ(event.WaitFor(5), TWaitResult::wrTimeout);

  event.SetEvent();
  event.ResetEvent();
  EXPECT_EQ(event.WaitFor(0), TWaitResult::wrTimeout);

  TEvent initiallySet(true);
  EXPECT_EQ(initiallySet.WaitFor(0), TWaitResult::wrSignaled);
  EXPECT_EQ(initiallySet.WaitFor(0), TWaitResult::wrTimeout);
}

TEST(EventTest, WakesAWaiterOnAnotherThread) {
  TEvent event;
  TWaitResult result = TWaitResult::wrTimeout;
  std::thread waiter([&] { result = event.WaitFor(INFINITE); });
  // Either order works: if this runs before the waiter blocks, the signal stays set until the wait
  // takes it.
  event.SetEvent();
  // The join must come before result is read, because the waiter writes it without a lock.
  waiter.join();
  EXPECT_EQ(result, TWaitResult::wrSignaled);
  EXPECT_EQ(event.WaitFor(0), TWaitResult::wrTimeout);  // the wait consumed it
}

// The shape of a background worker: waits on its event, then calls into the window thread.
class TWorker : public TThread {
 public:
  TWorker(std::shared_ptr<TWindowThreadQueue> queue, std::function<void()> step,
          std::atomic<bool>* destroyed = nullptr)
      : TThread(std::move(queue)), step_(std::move(step)), destroyed_(destroyed) {}
  // Stops the thread while step_, Wake and the counters still exist. Left to the base destructor,
  // the stop would come after these members are gone and Execute could still be using them.
  ~TWorker() override {
    Terminate();
    if (!getFinished()) WaitFor();
    if (destroyed_) *destroyed_ = true;
  }
  TEvent Wake;
  std::atomic<int> calling{0};
  std::atomic<int> synchronized{0};
  std::atomic<int> refused{0};

 protected:
  void Execute() override {
    // The terminated flag is tested after the wake, so the wake sent by TerminatedSet ends the
    // loop instead of running step_ once more.
    while (Wake.WaitFor() == TWaitResult::wrSignaled && !getTerminated()) {
      ++calling;
      if (Synchronize(step_))
        ++synchronized;
      else
        ++refused;
    }
  }
  // Without this wake Execute would stay blocked on the event and not see that it was asked to
  // stop.
  void TerminatedSet() override { Wake.SetEvent(); }

 private:
  std::function<void()> step_;
  std::atomic<bool>* destroyed_;
};

TEST(ThreadTest, SynchronizedCallsRunOnTheWindowThreadWhileItServesTheQueue) {
  auto queue = std::make_shared<TWindowThreadQueue>();
  std::vector<std::thread::id> ranOn;  // touched only on the window thread
  TWorker worker(queue, [&] { ranOn.push_back(std::this_thread::get_id()); });
  worker.Start();
  for (int i = 0; i < 3; ++i) {
    worker.Wake.SetEvent();
    const size_t expected = static_cast<size_t>(i + 1);
    // Each call is awaited before the next SetEvent, because signals do not add up and two quick
    // ones could yield a single call.
    ASSERT_TRUE(queue->RunUntil([&] { return ranOn.size() == expected; }, std::chrono::seconds(10)));
  }
  EXPECT_EQ(ranOn, std::vector<std::thread::id>(3, std::this_thread::get_id()));
  worker.Terminate();
  // The worker counts a call after Synchronize returns, so the count of 3 is certain only once the
  // thread has ended.
  worker.WaitFor();
  EXPECT_TRUE(worker.getFinished());
  EXPECT_EQ(worker.synchronized.load(), 3);
}

TEST(ThreadTest, WaitForOnTheWindowThreadServesACallTheThreadIsBlockedIn) {
  auto queue = std::make_shared<TWindowThreadQueue>();
  int served = 0;
  TWorker worker(queue, [&] { ++served; });
  worker.Start();
  worker.Wake.SetEvent();
  while (worker.calling.load() == 0) std::this_thread::yield();  // on its way into Synchronize
  // calling rises before Synchronize is entered, so the call may not be queued yet; served must
  // reach 1 either way.
  worker.Terminate();
  worker.WaitFor();  // would deadlock if it did not serve the queue
  EXPECT_EQ(served, 1);
}

TEST(ThreadTest, AClosedQueueRefusesSynchronize) {
  auto queue = std::make_shared<TWindowThreadQueue>();
  bool ran = false;
  TWorker worker(queue, [&] { ran = true; });
  queue->Close();
  worker.Start();
  worker.Wake.SetEvent();
  while (worker.refused.load() == 0) std::this_thread::yield();
  worker.Terminate();
  worker.WaitFor();
  EXPECT_FALSE(ran);
}

class TFailingThread : public TThread {
 public:
  using TThread::TThread;
  std::string caught;

 protected:
  // The first exception is thrown on the window thread and caught here on the worker. The second
  // leaves Execute and becomes the fatal exception. Without a queue, Synchronize raises EThread,
  // which this handler does not match, so that one is kept instead.
  void Execute() override {
    try {
      Synchronize([] { throw EConvertError("bad step"); });
    } catch (const EConvertError& e) {
      caught = e.what();
    }
    throw std::runtime_error("fatal");
  }
};

TEST(ThreadTest, ExceptionsComeBackToTheCallerAndEscapingOnesAreKept) {
  auto queue = std::make_shared<TWindowThreadQueue>();
  TFailingThread thread(queue);
  thread.Start();
  thread.WaitFor();
  EXPECT_EQ(thread.caught, "bad step");
  ASSERT_TRUE(thread.getFatalException());
  EXPECT_THROW(std::rethrow_exception(thread.getFatalException()), std::runtime_error);
}

TEST(ThreadTest, MisuseIsRefused) {
  TFailingThread noQueue;
  noQueue.Start();
  EXPECT_THROW(noQueue.Start(), EThread);
  noQueue.WaitFor();
  EXPECT_TRUE(noQueue.caught.empty());  // Synchronize without a queue raised EThread
  EXPECT_THROW(std::rethrow_exception(noQueue.getFatalException()), EThread);

  auto* notStarted = new TFailingThread;
  notStarted->setFreeOnTerminate(true);
  EXPECT_THROW(notStarted->WaitFor(), EThread);
  notStarted->setFreeOnTerminate(false);
  delete notStarted;
}

class TSelfWaitingThread : public TThread {
 public:
  using TThread::TThread;
  std::string caught;

 protected:
  void Execute() override {
    try {
      // The lambda runs on the window thread, and the worker cannot finish until it returns, so
      // the wait inside it could not end.
      Synchronize([this] { WaitFor(); });  // would deadlock
    } catch (const EThread& e) {
      caught = e.what();
    }
  }
};

TEST(ThreadTest, WaitingForAThreadFromInsideItsOwnSynchronizedCallIsRefused) {
  auto queue = std::make_shared<TWindowThreadQueue>();
  TSelfWaitingThread thread(queue);
  thread.Start();
  thread.WaitFor();
  EXPECT_EQ(thread.caught, "Cannot wait for a thread inside its own synchronized call");
}

TEST(ThreadTest, ASelfFreeingThreadDeletesItselfWhenExecuteReturns) {
  auto queue = std::make_shared<TWindowThreadQueue>();
  std::atomic<bool> destroyed{false};
  // The worker cannot be asked whether it is gone, so its destructor reports through a flag that
  // lives in the test.
  auto* worker = new TWorker(queue, [] {}, &destroyed);
  worker->Start();
  worker->Terminate();
  worker->setFreeOnTerminate(true);  // the last use: deleted now or by its own thread
  EXPECT_TRUE(queue->RunUntil([&] { return destroyed.load(); }, std::chrono::seconds(10)));
}

}  // namespace
}  // namespace zorva
