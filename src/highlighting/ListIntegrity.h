// Checks that a list's derived data agrees with its entries, for tests and fuzz targets.
#pragma once

#include <optional>
#include <string>

namespace zorva {

class TKeywordList;
class TStartStopKeyList;

// The first disagreement found, or nothing. The keyword list must have no update open.
std::optional<std::string> FindKeywordListViolation(const TKeywordList& list);
// For a list changed only through its own operations.
std::optional<std::string> FindStartStopListViolation(const TStartStopKeyList& list);

}  // namespace zorva
