// Holds a control's update batch for a scope, also when an exception passes.
#pragma once

#include <exception>

namespace zorva {

// BeginUpdate now, EndUpdate at the end of the scope. When an exception leaves the scope the
// batch still ends and its modification pass runs, but a second exception from that pass is
// dropped so that the first one reaches the caller.
template <typename Control>
class TUpdateBatch {
 public:
  explicit TUpdateBatch(Control& control) : fControl(control) { fControl.BeginUpdate(); }
  ~TUpdateBatch() noexcept(false) {
    if (std::uncaught_exceptions() == fExceptions) {
      fControl.EndUpdate();
      return;
    }
    try {
      fControl.EndUpdate();
    } catch (...) {  // the exception already under way is the one to report
    }
  }
  TUpdateBatch(const TUpdateBatch&) = delete;
  TUpdateBatch& operator=(const TUpdateBatch&) = delete;

 private:
  Control& fControl;
  const int fExceptions = std::uncaught_exceptions();
};

}  // namespace zorva
