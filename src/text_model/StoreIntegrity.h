// Checks the paragraph store's invariants; the control's integrity check reports them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zorva {

class TParagraphsList;

struct StoreViolation {
  std::string Code;       // the invariant's number: "1" … "7", "6.01"; "compact" for a compact
                           // record that should be extended, "text" for a buffer fault
  int32_t Paragraph = -1;  // the paragraph where it was found, -1 for totals
};

// The first invariant that does not hold, or nothing.
std::optional<StoreViolation> FindStoreViolation(const TParagraphsList& list);

}  // namespace zorva
