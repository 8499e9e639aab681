// The exception hierarchy: every failure carries a message.
#pragma once

#include <exception>
#include <string>

#include "platform/core/Types.h"

namespace zorva {

// Keeps the text in two forms because what() must return a char pointer that stays valid as long
// as the exception does and may not throw, so the UTF-8 copy is held as a member instead of being
// converted on demand.
class Exception : public std::exception {
 public:
  explicit Exception(UnicodeString message);
  explicit Exception(std::string_view utf8Message);
  const char* what() const noexcept override { return utf8_.c_str(); }
  const UnicodeString& Message() const { return message_; }

 private:
  UnicodeString message_;
  std::string utf8_;
};

// The inherited constructors let each generated class be thrown with UTF-16 or UTF-8 text without
// code of its own. Base must already be defined, so in the list below a parent comes before its
// children. The chain decides what a handler catches: EReadError derives from EFilerError and that
// from EStreamError, so catching EStreamError also catches a failed component read.
#define ZORVA_EXCEPTION(Name, Base)  \
  class Name : public Base {         \
   public:                           \
    using Base::Base;                \
  };

ZORVA_EXCEPTION(EAbort, Exception)
ZORVA_EXCEPTION(EConvertError, Exception)
ZORVA_EXCEPTION(EListError, Exception)
ZORVA_EXCEPTION(EStringListError, Exception)
ZORVA_EXCEPTION(ERangeError, Exception)
ZORVA_EXCEPTION(EInvalidOperation, Exception)
ZORVA_EXCEPTION(EInvalidPointer, Exception)
ZORVA_EXCEPTION(EComponentError, Exception)
ZORVA_EXCEPTION(EEncodingError, Exception)
ZORVA_EXCEPTION(EStreamError, Exception)
ZORVA_EXCEPTION(EFileStreamError, EStreamError)
ZORVA_EXCEPTION(EFCreateError, EFileStreamError)
ZORVA_EXCEPTION(EFOpenError, EFileStreamError)
ZORVA_EXCEPTION(EFilerError, EStreamError)
ZORVA_EXCEPTION(EReadError, EFilerError)
ZORVA_EXCEPTION(EWriteError, EFilerError)
ZORVA_EXCEPTION(EClassNotFound, EFilerError)
ZORVA_EXCEPTION(EThread, Exception)

#undef ZORVA_EXCEPTION

// The platform's standard messages.
namespace msg {
inline constexpr const char* ListIndexError = "List index out of bounds";
inline constexpr const char* ReadError = "Stream read error";
inline constexpr const char* WriteError = "Stream write error";
inline constexpr const char* SeekError = "Stream seek error";
inline constexpr const char* InvalidStreamFormat = "Invalid stream format";
inline constexpr const char* TextTooLong = "Text too long";
}  // namespace msg

// "List index out of bounds (5)": the form the platform's lists use.
[[noreturn]] void raiseListIndexError(int64_t index);

}  // namespace zorva
