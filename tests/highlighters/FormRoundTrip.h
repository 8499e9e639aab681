// A component written as a form stream's root and read into another.
#pragma once

#include "platform/core/Reader.h"
#include "platform/core/Stream.h"
#include "platform/core/Writer.h"

namespace zorva::test {

inline void formRoundTrip(TComponent& written, TComponent& read) {
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(&written);
  stream.setPosition(0);
  TReader(stream).ReadRootComponent(&read);
}

}  // namespace zorva::test
