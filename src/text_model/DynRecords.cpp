#include "text_model/DynRecords.h"

#include <iterator>
#include <mutex>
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

namespace {

// The table of compact dynamic attributes; number 0 stands for none. Never destroyed:
// paragraphs freed during exit still give their numbers back.
TNumberedSlots<TCompactDyns>& compactDynTable() {
  static auto* table = [] {
    auto* t = new TNumberedSlots<TCompactDyns>;
    t->Take();
    return t;
  }();
  return *table;
}

// Numbers of the compact table that this thread keeps for its next paragraphs: the lock that
// serialises taking and giving back numbers (controls may live on different threads) is
// taken once for many paragraphs. Plain data, so that paragraphs freed while the process
// ends still find it; the few numbers kept by a thread that ends stay unused.
struct TNumberStash {
  static constexpr uint32_t kBatch = 32;
  uint32_t Count = 0;
  uint32_t Ids[4 * kBatch] = {};

  static std::mutex& lock() {
    static auto* numbersLock = new std::mutex;  // never destroyed, as the table
    return *numbersLock;
  }
  uint32_t take() {
    if (Count == 0) {
      const std::lock_guard guard(lock());
      for (; Count < kBatch; ++Count) Ids[Count] = compactDynTable().Take();
    }
    return Ids[--Count];
  }
  void give(uint32_t id) {
    if (Count == std::size(Ids)) {
      const std::lock_guard guard(lock());
      for (; Count > 2 * kBatch; --Count) compactDynTable().Give(Ids[Count - 1]);
    }
    Ids[Count++] = id;
  }
};
thread_local constinit TNumberStash tNumbers;

// The compact paragraph's dynamic attributes, made when it has none.
TCompactDyns& compactDynsToChange(ParInfo* par) {
  TNumberedSlots<TCompactDyns>& table = compactDynTable();
  if (par->Compact.Dyn == 0) {
    const uint32_t id = tNumbers.take();
    table[id].StartDynAttrib = DefaultDynInfo();
    par->Compact.Dyn = id;
  }
  return table[par->Compact.Dyn];
}

// A compact paragraph left with no run and the default start record gives its number back.
void dropIfEmpty(ParInfo* par) {
  const TCompactDyns* dyns = CompactDynsOf(par);
  if (dyns != nullptr && dyns->DynCodes.empty() && dyns->StartDynAttrib == DefaultDynInfo())
    TakeCompactDyns(par, nullptr);
}

}  // namespace

void TakeCompactDyns(ParInfo* par, ParExtraInfo* into) {
  TCompactDyns* dyns = CompactDynsOf(par);
  if (dyns == nullptr) return;
  if (into != nullptr) {
    into->StartDynAttrib = dyns->StartDynAttrib;
    into->DynCodes = std::move(dyns->DynCodes);
  } else {
    RemoveRef(dyns->StartDynAttrib);
    dyns->DynCodes = TDynInfoArray();
  }
  dyns->StartDynAttrib = nullptr;
  tNumbers.give(par->Compact.Dyn);
  par->Compact.Dyn = 0;
}

TDynInfoArray& DynRunsToChange(ParInfo* par) {
  return par->extended() ? par->ParExtra->DynCodes : compactDynsToChange(par).DynCodes;
}

void SetDynCount(ParInfo* par, int32_t n) {
  if (n < 0) n = 0;
  if (n == 0 && !par->extended() && CompactDynsOf(par) == nullptr) return;
  DynRunsToChange(par).Resize(static_cast<size_t>(n));
  NoteParRewrite(par);
}

void SetParDyns(ParInfo* par, TDynInfoArray runs) {
  if (runs.empty() && !par->extended() && CompactDynsOf(par) == nullptr) return;
  DynRunsToChange(par) = std::move(runs);
  dropIfEmpty(par);
  NoteParRewrite(par);
}

void InsertDyn(ParInfo* par, int32_t index, const DynInfoRec& rec, int32_t offset) {
  DynRunsToChange(par).Insert(static_cast<size_t>(index), rec, offset);
  NoteRunChange(par, offset, offset);
}

void SetStartDynAttrib(ParInfo* par, DynInfoRec* rec, bool copy) {
  if (rec == nullptr) rec = DefaultDynInfo();
  if (!isDynActive(*rec)) {
    DynInfoRec** start = par->extended() ? &par->ParExtra->StartDynAttrib : nullptr;
    if (TCompactDyns* dyns = CompactDynsOf(par)) start = &dyns->StartDynAttrib;
    if (start == nullptr) return;
    RemoveRef(*start);
    *start = DefaultDynInfo();
    return;
  }
  DynInfoRec*& start = par->extended() ? par->ParExtra->StartDynAttrib : compactDynsToChange(par).StartDynAttrib;
  // Take the new reference before the old one goes: rec may be the record in force.
  DynInfoRec* installed;
  if (copy) {
    installed = new DynInfoRec(*rec);
    installed->DynOffset = 1;
  } else {
    installed = rec;
    ++installed->DynOffset;
  }
  RemoveRef(start);
  start = installed;
}

}  // namespace zorva
