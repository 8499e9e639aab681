// Exceptions never cross the event loop: whoever dispatches a message or a queued call
// catches what escapes and reports it through one replaceable application-level handler.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace zorva {

class TControl;
struct TMessage;

using TExceptionHandler = std::function<void(std::exception_ptr error)>;

// Replaces the handler; null restores the default, which writes the message to stderr.
void SetExceptionHandler(TExceptionHandler handler);

// Reports error through the current handler. A handler that throws is reported on stderr.
void HandleException(std::exception_ptr error) noexcept;

// The UTF-8 message of an exception ("Unknown exception" for anything not derived from
// std::exception).
std::string ExceptionMessage(std::exception_ptr error);

// Runs control.WndProc(message) the way an event loop does: an exception is reported,
// not passed on. False when one was reported.
bool DeliverMessage(TControl& control, TMessage& message) noexcept;

}  // namespace zorva
