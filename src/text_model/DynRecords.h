// Dynamic attribute storage of a paragraph: its runs and its counted start record.
#pragma once

#include <cstdint>

#include "text_model/ParRecords.h"

namespace zorva {

// The process-wide, read-only record standing for "no dynamic attribute". Never counted
// or freed.
DynInfoRec* DefaultDynInfo();

// CollpsState bits.
inline constexpr uint8_t zmdCollapsible = 0x01;  // the run opens a collapsible block
inline constexpr uint8_t zmdCollapsed = 0x02;    // that block is collapsed

inline bool isDynActive(const DynInfoRec& r) { return (r.DynStyle & kDynActive) != 0; }

// Level of an active, content-dependent run; -1 for any other (application runs store 255).
inline int32_t DynToLevel(const DynInfoRec& r) {
  constexpr uint8_t parsed = kDynActive | kDynContentDependent;
  return (r.DynStyle & parsed) == parsed ? r.Level : -1;
}
inline int32_t DynToContext(const DynInfoRec& r) { return isDynActive(r) ? r.Context : 0; }
inline int32_t DynToCollapseLevel(const DynInfoRec& r) { return isDynActive(r) ? r.CollpsLevel : 0; }

// Lowers the count of a counted start record and frees it at zero; null and the default
// record are ignored.
void RemoveRef(DynInfoRec* rec);

// Inline: the parsers ask for these at every step.
inline int32_t GetDynCount(const ParInfo* par) {
  return par->extended() ? static_cast<int32_t>(par->ParExtra->DynCodes.size()) : 0;
}
void SetDynCount(ParInfo* par, int32_t n);
// The runs of a paragraph without extras (at namespace scope: no guard on each use).
extern const TDynInfoArray kNoDynRuns;
inline const TDynInfoArray& GetDynArray(const ParInfo* par) {
  return par->extended() ? par->ParExtra->DynCodes : kNoDynRuns;
}
// Number of runs beginning before offset (runs are ordered by offset).
inline int32_t RunsBefore(const TDynInfoArray& runs, int32_t offset) {
  return static_cast<int32_t>(runs.RunsBefore(offset));
}
void SetParDyns(ParInfo* par, TDynInfoArray runs);
// Inserts a copy of rec as run number index, beginning at offset; extends the paragraph.
void InsertDyn(ParInfo* par, int32_t index, const DynInfoRec& rec, int32_t offset);
inline DynInfoRec* GetStartDynAttrib(const ParInfo* par) {
  return par->extended() ? par->ParExtra->StartDynAttrib : DefaultDynInfo();
}
// Installs rec (null: the default) as the start record: a new counted copy when copy is
// true, else rec itself with one more reference.
void SetStartDynAttrib(ParInfo* par, DynInfoRec* rec, bool copy);

}  // namespace zorva
