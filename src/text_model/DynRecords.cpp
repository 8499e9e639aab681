/*
 * Edits the runs and the start record in a paragraph's extras, creating the extras only when there
 * is something to store, and counts the paragraphs that share a start record.
 */
#include "text_model/DynRecords.h"

#include <utility>

#include "text_model/ParAccessors.h"

namespace zorva {

constinit const TDynInfoArray kNoDynRuns;

DynInfoRec* DefaultDynInfo() {
  static DynInfoRec record;  // all zero but the colours, which are -1
  return &record;
}

void RemoveRef(DynInfoRec* rec) {
  if (rec == nullptr || rec == DefaultDynInfo()) return;
  // A start record needs no text offset, so its DynOffset holds the reference count instead.
  if (--rec->DynOffset <= 0) delete rec;
}

void SetDynCount(ParInfo* par, int32_t n) {
  if (n < 0) n = 0;
  if (!par->extended()) {
    if (n == 0) return;
    SetParExtras(par);
  }
  par->ParExtra->DynCodes.Resize(static_cast<size_t>(n));
  NoteParRewrite(par);
}

void SetParDyns(ParInfo* par, TDynInfoArray runs) {
  if (!par->extended()) {
    if (runs.empty()) return;
    SetParExtras(par);
  }
  par->ParExtra->DynCodes = std::move(runs);
  NoteParRewrite(par);
}

void InsertDyn(ParInfo* par, int32_t index, const DynInfoRec& rec, int32_t offset) {
  SetParExtras(par);
  par->ParExtra->DynCodes.Insert(static_cast<size_t>(index), rec, offset);
  NoteRunChange(par, offset, offset);
}

void SetStartDynAttrib(ParInfo* par, DynInfoRec* rec, bool copy) {
  if (rec == nullptr) rec = DefaultDynInfo();
  if (!isDynActive(*rec)) {
    if (!par->extended()) return;
    RemoveRef(par->ParExtra->StartDynAttrib);
    par->ParExtra->StartDynAttrib = DefaultDynInfo();
    return;
  }
  SetParExtras(par);
  // Take the new reference before the old one goes: rec may be the record in force.
  DynInfoRec* installed;
  if (copy) {
    installed = new DynInfoRec(*rec);
    // The source's DynOffset may be a text offset or another count; the copy starts with one
    // reference, this paragraph's.
    installed->DynOffset = 1;
  } else {
    installed = rec;
    // A record made with DynOffset 0 and installed in three paragraphs ends at 3; the third
    // RemoveRef deletes it.
    ++installed->DynOffset;
  }
  RemoveRef(par->ParExtra->StartDynAttrib);
  par->ParExtra->StartDynAttrib = installed;
}

}  // namespace zorva
