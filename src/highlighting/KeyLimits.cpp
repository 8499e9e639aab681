/*
 * Throws EKeyLimit, naming the actual size and the limit, before a caller stores something too
 * big.
 */
#include "highlighting/KeyLimits.h"

#include <string>

#include "platform/core/Exceptions.h"

namespace zorva {

void CheckKeyLength(UnicodeView key, std::string_view what) {
  if (key.size() <= static_cast<size_t>(kMaxKeyLength)) return;
  throw EKeyLimit(std::string(what) + " too long (" + std::to_string(key.size()) + " characters, at most " +
                   std::to_string(kMaxKeyLength) + ")");
}

// The limit itself passes, as 32768 entries have indexes 0 to 32767.
void CheckKeyCount(int64_t count, std::string_view list) {
  if (count <= kMaxKeyCount) return;
  throw EKeyLimit(std::string(list) + " too long (" + std::to_string(count) + " entries, at most " +
                   std::to_string(kMaxKeyCount) + ")");
}

}  // namespace zorva
