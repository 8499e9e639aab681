// Dynamic attribute storage of a paragraph: its runs and its counted start record, in its
// extension or, for a compact paragraph, in the table of compact dynamic attributes.
#pragma once

#include <cstdint>

#include "text_model/NumberedSlots.h"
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

// The dynamic attributes of a compact paragraph that has some: a highlighted paragraph needs
// no extension for them. Numbered in ParInfo::Compact.Dyn; moved into the extension when the
// paragraph is extended.
// Clearing the runs (SetDynCount 0, the start record reset) keeps their room for the runs to
// come, as re-highlighting from scratch does; SetParDyns with none gives the entry back when
// the start record is the default.
struct TCompactDyns {
  DynInfoRec* StartDynAttrib = nullptr;  // as ParExtraInfo's
  TDynInfoArray DynCodes;
};
// Reading the table of compact dynamic attributes needs no lock.
inline TCompactDyns* CompactDynsOf(const ParInfo* par) {
  return par->extended() || par->Compact.Dyn == 0 ? nullptr : &TNumberedSlots<TCompactDyns>::At(par->Compact.Dyn);
}

// Inline: the parsers ask for these at every step.
inline int32_t GetDynCount(const ParInfo* par) {
  if (par->extended()) return static_cast<int32_t>(par->ParExtra->DynCodes.size());
  const TCompactDyns* dyns = CompactDynsOf(par);
  return dyns != nullptr ? static_cast<int32_t>(dyns->DynCodes.size()) : 0;
}
void SetDynCount(ParInfo* par, int32_t n);
// The runs of a paragraph without any (at namespace scope: no guard on each use). For a compact
// paragraph the reference from GetDynArray lasts until the paragraph is extended or gets runs
// by SetParDyns.
extern const TDynInfoArray kNoDynRuns;
inline const TDynInfoArray& GetDynArray(const ParInfo* par) {
  if (par->extended()) return par->ParExtra->DynCodes;
  const TCompactDyns* dyns = CompactDynsOf(par);
  return dyns != nullptr ? dyns->DynCodes : kNoDynRuns;
}
// The runs of a paragraph for changing them; a paragraph without any gets room for them.
TDynInfoArray& DynRunsToChange(ParInfo* par);
// Number of runs beginning before offset (runs are ordered by offset).
inline int32_t RunsBefore(const TDynInfoArray& runs, int32_t offset) {
  return static_cast<int32_t>(runs.RunsBefore(offset));
}
void SetParDyns(ParInfo* par, TDynInfoArray runs);
// Inserts a copy of rec as run number index, beginning at offset.
void InsertDyn(ParInfo* par, int32_t index, const DynInfoRec& rec, int32_t offset);
inline DynInfoRec* GetStartDynAttrib(const ParInfo* par) {
  if (par->extended()) return par->ParExtra->StartDynAttrib;
  const TCompactDyns* dyns = CompactDynsOf(par);
  return dyns != nullptr ? dyns->StartDynAttrib : DefaultDynInfo();
}
// Installs rec (null: the default) as the start record: a new counted copy when copy is
// true, else rec itself with one more reference.
void SetStartDynAttrib(ParInfo* par, DynInfoRec* rec, bool copy);
// A compact paragraph's dynamic attributes, given back to its extension (null for none) when
// it is extended, or dropped with it; the paragraph no longer has any.
void TakeCompactDyns(ParInfo* par, ParExtraInfo* into);

}  // namespace zorva
