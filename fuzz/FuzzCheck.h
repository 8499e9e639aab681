// What fuzz targets assert: a broken property aborts, so the fuzzer reports the input.
#pragma once

#include <cstdlib>

inline void check(bool ok) {
  if (!ok) std::abort();
}
