// Keeping registered navigators valid after an edit replaced a range of the text.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "text_model/ModelHost.h"

namespace zorva {

class TZorvaNavigator;

// One edit as the navigators see it: positions a..b (before the edit) were replaced, the
// length changed by Delta, the paragraph count by ParCountChange, and b was in paragraph ParOfB.
struct TzmEditSpan {
  int32_t A = 0;
  int32_t B = 0;
  int32_t Delta = 0;
  int32_t ParCountChange = 0;
  int32_t ParOfB = 0;
};

// Moves every registered navigator but those in skip: after b by Delta; inside [a, b] to the
// end of the inserted text (AdjustRight) or to a, destroying those FreeOnDelete asks for.
// Navigators to destroy are collected first and destroyed after the walk, so OnFree
// handlers may free other navigators; an exception of one passes on once all are destroyed.
void AdjustNavigators(IzmModelHost& host, const TzmEditSpan& edit, std::initializer_list<const TZorvaNavigator*> skip);

}  // namespace zorva
