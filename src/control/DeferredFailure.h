// Handler calls whose exception must wait until the bookkeeping after them is done: the
// first exception is kept and raised again once the state is consistent.
#pragma once

#include <exception>

namespace zorva {

// Thrown by a progress callback whose handler destroyed the control, so that the loop
// running it stops without touching the control again.
struct TControlDestroyed {};

class TDeferredFailure {
 public:
  template <typename F>
  void Run(F&& call) {
    try {
      call();
    } catch (...) {
      if (!fFailure) fFailure = std::current_exception();
    }
  }
  bool Failed() const { return fFailure != nullptr; }
  // Raises the kept exception, if any; TControlDestroyed only tells the caller to stop.
  void Raise() const {
    if (!fFailure) return;
    try {
      std::rethrow_exception(fFailure);
    } catch (const TControlDestroyed&) {
    }
  }

 private:
  std::exception_ptr fFailure;
};

}  // namespace zorva
