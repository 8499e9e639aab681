// What fuzz targets share: a broken property aborts, so the fuzzer reports the input; input
// bytes as text.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/Types.h"

inline void check(bool ok) {
  if (!ok) std::abort();
}

// size bytes of fuzzer input read as UTF-8 text.
inline zorva::UnicodeString fuzzText(const uint8_t* data, size_t size) {
  return zorva::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
}
