// The serialised form of text with its dynamic runs: a string of UTF-16 units holding the
// record count, one 62-unit slot per record (the run in its 58-byte packed layout and its
// position relative to the text), then the text.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Types.h"
#include "text_model/RunArray.h"

namespace zorva {

struct TDynTextRecord {
  DynInfoRec Run;
  int32_t Position = 0;  // relative to the start of the text
};

inline constexpr size_t kDynTextHeaderUnits = 4;
inline constexpr size_t kDynTextRecordUnits = 62;

UnicodeString EncodeDynText(const std::vector<TDynTextRecord>& records, UnicodeView text);

struct TDynTextContent {
  std::vector<TDynTextRecord> Records;
  UnicodeView Text;  // a view into the form decoded
};
// Raises EConvertError "Invalid dynamic text" when the count is negative or its records do
// not fit the string. Positions are clamped to the text.
TDynTextContent DecodeDynText(UnicodeView form);

}  // namespace zorva
