/*
 * Carries calls from other threads to the window thread and runs them there in the order they
 * arrived. A posted call is fire and forget; a blocking call shares a state object with its
 * caller, who sleeps until the call has run or the queue has closed. One mutex guards the items,
 * the closed flag and these states, and it is not held while a call runs, so calls may use the
 * queue themselves.
 */
#include "platform/window/WindowThreadQueue.h"

#include <utility>

#include "platform/window/ExceptionReporting.h"

namespace zorva {

namespace {

// Marks whose blocking call the window thread is running, also when the call throws.
class TServingGuard {
 public:
  // The previous value is kept because calls nest: if A's call runs the queue and B's call is
  // served inside it, the slot returns to A afterwards.
  TServingGuard(std::thread::id& slot, std::thread::id caller) : slot_(slot), saved_(slot) {
    slot_ = caller;
  }
  ~TServingGuard() { slot_ = saved_; }
  TServingGuard(const TServingGuard&) = delete;
  TServingGuard& operator=(const TServingGuard&) = delete;

 private:
  std::thread::id& slot_;
  std::thread::id saved_;
};

}  // namespace

// Must be constructed on the window thread, since the constructing thread is recorded as such.
TWindowThreadQueue::TWindowThreadQueue() : windowThread_(std::this_thread::get_id()) {}

TWindowThreadQueue::~TWindowThreadQueue() { Close(); }

bool TWindowThreadQueue::Post(std::function<void()> call) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    items_.push_back({std::move(call), nullptr, {}});
  }
  arrived_.notify_all();
  notifyArrival();
  return true;
}

bool TWindowThreadQueue::Call(const std::function<void()>& call) {
  // Run directly, because a queued call would wait for the very thread that has to run it.
  if (IsWindowThread()) {
    if (IsClosed()) return false;
    call();
    return true;
  }
  auto state = std::make_shared<TCallState>();
  {
    std::lock_guard lock(mutex_);
    // Tested under the lock that Close takes, so an item is either refused here or later finished
    // by runItem or Close; no caller is left waiting.
    if (closed_) return false;
    // Capturing call by reference is enough, as this function does not return before the item is
    // finished.
    items_.push_back({[&call] { call(); }, state, std::this_thread::get_id()});
  }
  arrived_.notify_all();
  notifyArrival();
  std::exception_ptr error;
  bool ran = false;
  {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return state->finished; });
    error = std::move(state->error);  // the window thread keeps no reference to it
    ran = state->ran;
  }
  if (error) std::rethrow_exception(error);
  return ran;
}

void TWindowThreadQueue::runItem(TItem& item) {
  if (!item.state) {
    try {
      item.run();
    } catch (...) {
      // Nobody waits for a posted call, so its exception is reported here and the remaining items
      // still run.
      HandleException(std::current_exception());
    }
    return;
  }
  std::exception_ptr error;
  {
    TServingGuard serving(servingFor_, item.caller);
    try {
      item.run();
    } catch (...) {
      error = std::current_exception();
    }
  }
  std::lock_guard lock(mutex_);
  item.state->error = std::move(error);
  finish(*item.state, true);
}

// The caller must hold mutex_, otherwise a waiter could miss the change between its test and its
// sleep.
void TWindowThreadQueue::finish(TCallState& state, bool ran) {
  state.ran = ran;
  state.finished = true;
  finished_.notify_all();
}

std::size_t TWindowThreadQueue::RunPending() {
  std::size_t count = 0;
  for (;;) {
    TItem item;
    {
      std::lock_guard lock(mutex_);
      // Items added while others run are handled in the same pass.
      if (items_.empty()) break;
      item = std::move(items_.front());
      items_.pop_front();
    }
    runItem(item);
    ++count;
  }
  return count;
}

bool TWindowThreadQueue::RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  // The maximum stands for no limit; adding it to the current time would overflow.
  const bool bounded = limit != std::chrono::milliseconds::max();
  const auto deadline = bounded ? std::chrono::steady_clock::now() + limit
                                : std::chrono::steady_clock::time_point{};
  for (;;) {
    RunPending();
    // Tested without the lock, as done may take locks of its own. A Wake arriving between this
    // test and the wait is remembered in woken_.
    if (done()) return true;
    std::unique_lock lock(mutex_);
    const auto ready = [this] { return !items_.empty() || woken_; };
    if (bounded) {
      if (!arrived_.wait_until(lock, deadline, ready)) {
        lock.unlock();
        // One last look after the deadline. The limit bounds the waiting, not the time the calls
        // themselves take.
        return done();
      }
    } else {
      arrived_.wait(lock, ready);
    }
    woken_ = false;
  }
}

void TWindowThreadQueue::Wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  arrived_.notify_all();
}

void TWindowThreadQueue::SetArrivalNotifier(std::function<void()> notifier) {
  std::lock_guard lock(notifierMutex_);
  notifier_ = std::move(notifier);
}

void TWindowThreadQueue::notifyArrival() {
  // Held during the notifier, so once SetArrivalNotifier returns the old one is no longer running.
  // The notifier must therefore not post to this queue or replace itself.
  std::lock_guard lock(notifierMutex_);
  if (notifier_) notifier_();
}

void TWindowThreadQueue::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  // Releases blocked callers, whose Call then returns false; posted items are dropped without
  // running. Closing again changes nothing.
  for (TItem& item : items_)
    if (item.state) finish(*item.state, false);
  items_.clear();
}

bool TWindowThreadQueue::IsClosed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

}  // namespace zorva
