// Writing a file so that a failure never destroys what it held: a regular file is replaced
// by a complete copy flushed to disk, anything else is written in place.
#pragma once

#include <functional>
#include <string>

#include "platform/core/OutputStream.h"

namespace zorva {

// Calls write with a stream that goes to fileName. A regular file (also one reached through
// symlinks, which stay links) gets a new temporary file in its folder, flushed with fsync and
// renamed over it, keeping its permissions; a device, a FIFO or a terminal is written
// straight. A read-only regular file is left alone: EWriteError "cannot write 'NAME': the
// file is read-only". Errors name fileName with the system's reason: EWriteError "cannot write
// 'NAME': REASON". When write raises, the old file stays as it was and the exception passes.
void WriteFileSafely(const std::string& fileName, const std::function<void(TStream&)>& write);

// A stream that writes to a file descriptor it does not own; errors name displayName.
class TDescriptorWriter : public TOutputStream {
 public:
  TDescriptorWriter(int fd, std::string displayName) : fd_(fd), name_(std::move(displayName)) {}

  const char* ClassName() const override { return "TDescriptorWriter"; }
  int64_t Write(const void* buffer, int64_t count) override;

 private:
  int fd_;
  std::string name_;
};

}  // namespace zorva
