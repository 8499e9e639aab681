/*
 * Catches exceptions at the message boundary and hands them to one process-wide handler, or to
 * stderr when none is set. DeliverMessage feeds HandleException, and a mutex guards the handler's
 * replacement and copying.
 */
#include "platform/window/ExceptionReporting.h"

#include <cstdio>
#include <mutex>

#include "platform/window/Control.h"

namespace zorva {

namespace {

std::mutex handlerMutex;
TExceptionHandler currentHandler;

void writeToStderr(std::exception_ptr error) {
  std::fprintf(stderr, "Exception: %s\n", ExceptionMessage(error).c_str());
}

}  // namespace

void SetExceptionHandler(TExceptionHandler handler) {
  std::lock_guard lock(handlerMutex);
  currentHandler = std::move(handler);
}

std::string ExceptionMessage(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown exception";
  }
}

void HandleException(std::exception_ptr error) noexcept {
  TExceptionHandler handler;
  {
    std::lock_guard lock(handlerMutex);
    // The handler is copied under the lock but called after its release, so it may itself call
    // SetExceptionHandler without deadlocking on this non-recursive mutex.
    handler = currentHandler;
  }
  try {
    if (handler)
      handler(error);
    else
      writeToStderr(error);
  } catch (...) {
    writeToStderr(std::current_exception());
  }
}

bool DeliverMessage(TControl& control, TMessage& message) noexcept {
  try {
    control.WndProc(message);
    return true;
  } catch (...) {
    HandleException(std::current_exception());
    return false;
  }
}

}  // namespace zorva
