// TOutputStream: a stream that is only written, in order. Reading raises; seeking only
// reports the position.
#pragma once

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"

namespace zorva {

class TOutputStream : public TStream {
 public:
  int64_t Read(void*, int64_t) override { throw EReadError(msg::ReadError); }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    if (offset != 0 || origin == TSeekOrigin::soBeginning) throw EStreamError("Stream cannot seek");
    return position_;
  }

 protected:
  int64_t position_ = 0;  // bytes written
};

}  // namespace zorva
