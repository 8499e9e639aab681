// The process-wide table of run records: equal records are kept once and counted, so that a
// stored run holds a 32-bit number in place of its record. Highlighting gives all runs of one
// keyword or section at one level the same record (style, colours, cursor, context, key path
// and key lengths), so a document of hundreds of thousands of runs needs a few hundred.
// Safe to use from several threads: numbers are taken and given back under a lock (a number
// interned lately by the same thread is counted again without it), records are read without
// one (a record does not change while it is counted).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "text_model/DynInfoRec.h"
#include "text_model/NumberedSlots.h"

namespace zorva::run_records {

// A record of the table with its count.
struct TEntry {
  DynInfoRec Rec;  // DynOffset 0
  std::atomic<uint32_t> Refs{0};
};

// The number of rec's record (its DynOffset not taken), counted once more.
uint32_t Intern(const DynInfoRec& rec);
// n more counts of a number held.
void AddRef(uint32_t id, uint32_t n = 1);
// n counts less; the record goes when none is left.
void Release(uint32_t id, uint32_t n = 1);
// The record of a counted number; its DynOffset is 0. Valid while the number is counted.
inline const DynInfoRec& Record(uint32_t id) { return TNumberedSlots<TEntry>::At(id).Rec; }
// Whether id, a counted number, is the number of rec's record.
bool IsRecordOf(uint32_t id, const DynInfoRec& rec);
// Whether a counted record belongs to a collapsed block: without one, no run anywhere is
// collapsed.
bool AnyCollapsedRecord();
// Number of distinct records counted now.
size_t LiveRecords();

// The counts taken and given back by one edit of an array, settled per record when it goes:
// a record equal to one of the last few this batch met (interned, or held by a run given back)
// is counted without the table or an atomic step, and a run given back whose record comes back
// in another costs no count at all. Until then each record it met keeps the count it had, so its
// number stays valid. For one thread.
class TBatch {
 public:
  TBatch() = default;
  ~TBatch();
  TBatch(const TBatch&) = delete;
  TBatch& operator=(const TBatch&) = delete;

  // As run_records::Intern.
  uint32_t Intern(const DynInfoRec& rec);
  // As run_records::Release, once.
  void Release(uint32_t id);

 private:
  struct TMet {
    size_t Hash;
    const DynInfoRec* Rec;
    uint32_t Id;
    int32_t Delta;  // counts still to take (or, below 0, to give back)
  };
  static constexpr size_t kMet = 4;
  // Meets id, whose record hashes to hash, in place of the record met longest ago.
  TMet& admit(size_t hash, uint32_t id, int32_t delta);
  static void settle(const TMet& met);

  TMet fMet[kMet];
  size_t fCount = 0;
  size_t fOldest = 0;  // the entry admit replaces once all are used
};

}  // namespace zorva::run_records
