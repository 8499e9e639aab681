/*
 * Fills both forms of an exception's message, UTF-16 and UTF-8, whichever one the thrower
 * supplied, and words list index errors.
 */
#include "platform/core/Exceptions.h"

namespace zorva {

Exception::Exception(UnicodeString message) : message_(std::move(message)), utf8_(toUtf8(message_)) {}

Exception::Exception(std::string_view utf8Message) : message_(fromUtf8(utf8Message)), utf8_(utf8Message) {}

void raiseListIndexError(int64_t index) {
  throw EListError(std::string(msg::ListIndexError) + " (" + std::to_string(index) + ")");
}

}  // namespace zorva
