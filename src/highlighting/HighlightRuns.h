// Small rules over dynamic runs shared by keyword matching and start-stop parsing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "highlighting/KeywordInfo.h"
#include "platform/core/Set.h"
#include "text_model/DynRecords.h"
#include "text_model/Navigator.h"
#include "text_model/ParRecords.h"

namespace zorva {

class TParagraphsList;

// Deepest nesting level of keyword and section runs.
inline constexpr int32_t kMaxDynLevel = 15;

// A section's key index: its number + 32768 as a signed 16-bit value (always negative).
inline int16_t SectionKeyIndex(int32_t entry) {
  return static_cast<int16_t>(static_cast<uint16_t>(entry + 32768));
}
inline bool IsLevelled(const DynInfoRec& r) {
  return (r.DynStyle & (kDynActive | kDynContentDependent)) == (kDynActive | kDynContentDependent);
}
// An active run set by the application: it has no level.
inline bool IsApplicationRun(const DynInfoRec& r) { return (r.DynStyle & kDynActive) != 0 && r.Level == -1; }

// A content-dependent run at the given level inside enclosing, carrying the attributes of a
// list entry and keyIndex at its level; key lengths are the caller's to set.
DynInfoRec LevelledRun(const TKeywordInfo& info, int16_t keyIndex, const DynInfoRec& enclosing, int32_t level);

// Both inactive, or both active with the same content dependence, level, context and key path.
bool SameDynState(const DynInfoRec& a, const DynInfoRec& b);

// Whether c, mapped to 255 from 255 on, is in the delimiter set.
inline bool IsDelimiter(const TSysCharSet& delimiters, char16_t c) {
  return delimiters.contains(zmChar(c));
}

// Sets StopKLen of the run that begins the piece of the run in force before run index dynNb
// of paragraph par: run dynNb - 1 there, else the last run of the nearest earlier paragraph
// with runs; nothing when no paragraph up to par has one.
void SetPieceStopKLen(TParagraphsList& list, int32_t par, int32_t dynNb, uint16_t stopKLen);

// Whether the n units at a and b are equal (short keys: a loop beats a library call).
inline bool UnitsEqual(const char16_t* a, const char16_t* b, size_t n) {
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {  // four units at a time
    uint64_t x = 0;
    uint64_t y = 0;
    std::memcpy(&x, a + i, sizeof x);
    std::memcpy(&y, b + i, sizeof y);
    if (x != y) return false;
  }
  for (; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Index of the first run of the paragraph beginning at or after offset.
inline int32_t FirstRunAtOrAfter(const ParInfo* par, int32_t offset) {
  return RunsBefore(GetDynArray(par), offset);
}

}  // namespace zorva
