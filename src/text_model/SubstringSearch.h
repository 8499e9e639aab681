// Finding a string of code units in a text, eight units at a time.
#pragma once

#include <cstddef>

#include "platform/core/Types.h"

namespace zorva {

// The first index i >= from at which needle stands in text, or UnicodeView::npos (also for an
// empty needle). With asciiFold the letters a to z of the text compare as A to Z, so an
// upper-cased needle finds the text in any case of those letters.
size_t FindSubstring(UnicodeView text, UnicodeView needle, size_t from, bool asciiFold);

}  // namespace zorva
