// Limits that keep keys and key indexes within the 16-bit fields of the parser's records.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/Exceptions.h"
#include "platform/core/Types.h"

namespace zorva {

// A key or list refused by the limits below.
class EKeyLimit : public EListError {
 public:
  using EListError::EListError;
};

// Key lengths are stored as 16-bit values.
inline constexpr int32_t kMaxKeyLength = 32767;
// Key indexes 0 .. 32767 are stored as 16-bit values (sections as index - 32768).
inline constexpr int32_t kMaxKeyCount = 32768;

// EListError "<what> too long (N characters, at most 32767)" when key is longer.
void CheckKeyLength(UnicodeView key, std::string_view what);
// EListError "<list> too long (N entries, at most 32768)" when count is more.
void CheckKeyCount(int64_t count, std::string_view list);

// Runs a load that replaces a list's entries. When the limits refuse one of them, the list
// gets its entries back: such a load changes nothing.
template <typename List, typename Load>
void LoadWithinLimits(List& list, Load&& load) {
  List before;
  before.Assign(&list);
  try {
    load();
  } catch (const EKeyLimit&) {
    list.Assign(&before);
    throw;
  }
}

}  // namespace zorva
