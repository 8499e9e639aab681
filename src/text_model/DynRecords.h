// Dynamic attribute storage of a paragraph: its runs and its counted start record.
#pragma once

#include <cstdint>

#include "text_model/ParRecords.h"

namespace zorva {

// The process-wide, read-only record standing for "no dynamic attribute". Never counted
// or freed.
DynInfoRec* DefaultDynInfo();

inline bool isDynActive(const DynInfoRec& r) { return (r.DynStyle & kDynActive) != 0; }

// Lowers the count of a counted start record and frees it at zero; null and the default
// record are ignored.
void RemoveRef(DynInfoRec* rec);

int32_t GetDynCount(const ParInfo* par);
void SetDynCount(ParInfo* par, int32_t n);
const TDynInfoArray& GetDynArray(const ParInfo* par);
void SetParDyns(ParInfo* par, TDynInfoArray runs);
DynInfoRec* GetStartDynAttrib(const ParInfo* par);
// Installs rec (null: the default) as the start record: a new counted copy when copy is
// true, else rec itself with one more reference.
void SetStartDynAttrib(ParInfo* par, DynInfoRec* rec, bool copy);

}  // namespace zorva
