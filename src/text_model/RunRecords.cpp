#include "text_model/RunRecords.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "text_model/NumberedSlots.h"
#include "text_model/RunArray.h"

namespace zorva::run_records {

namespace {

// The bytes of a record that make it what it is: all but DynOffset (no padding among them).
constexpr size_t kKeyFrom = offsetof(DynInfoRec, DynStyle);
constexpr size_t kKeyTo = offsetof(DynInfoRec, StopKLen) + sizeof(uint16_t);

bool sameRecord(const DynInfoRec& a, const DynInfoRec& b) {
  return std::memcmp(reinterpret_cast<const char*>(&a) + kKeyFrom, reinterpret_cast<const char*>(&b) + kKeyFrom,
                     kKeyTo - kKeyFrom) == 0;
}

size_t hashOf(const DynInfoRec& r) {
  const char* bytes = reinterpret_cast<const char*>(&r) + kKeyFrom;
  uint64_t h = 0x9E3779B97F4A7C15u;
  size_t i = 0;
  for (; i + 8 <= kKeyTo - kKeyFrom; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, bytes + i, 8);
    h = (h ^ word) * 0x100000001B3u;
    h ^= h >> 29;
  }
  uint64_t rest = 0;
  std::memcpy(&rest, bytes + i, kKeyTo - kKeyFrom - i);
  h = (h ^ rest) * 0x100000001B3u;
  return static_cast<size_t>(h ^ (h >> 32));
}

struct TEntry {
  DynInfoRec Rec;
  std::atomic<uint32_t> Refs{0};
};

class TRecordTable {
 public:
  TRecordTable() : fIds(64, THash{this}, TEqual{this}) {}

  TEntry& entry(uint32_t id) const { return fEntries[id]; }

  uint32_t internLocked(const DynInfoRec& rec) {
    const auto found = fIds.find(rec);
    if (found != fIds.end()) {
      entry(*found).Refs.fetch_add(1, std::memory_order_relaxed);
      return *found;
    }
    const uint32_t id = fEntries.Take();
    TEntry& e = entry(id);
    e.Rec = rec;
    e.Rec.DynOffset = 0;
    e.Refs.store(1, std::memory_order_release);
    fIds.insert(id);
    return id;
  }

  // The last count of id went: it goes unless it was interned again meanwhile (or went on
  // an earlier call, after coming back and going again).
  void dropIfUnused(uint32_t id) {
    const std::lock_guard lock(fLock);
    if (entry(id).Refs.load(std::memory_order_acquire) != 0 || fIds.erase(id) == 0) return;
    fEntries.Give(id);
  }

  std::mutex fLock;

  size_t liveLocked() const { return fIds.size(); }

 private:
  struct THash {
    const TRecordTable* table;
    using is_transparent = void;
    size_t operator()(uint32_t id) const { return hashOf(table->entry(id).Rec); }
    size_t operator()(const DynInfoRec& r) const { return hashOf(r); }
  };
  struct TEqual {
    const TRecordTable* table;
    using is_transparent = void;
    bool operator()(uint32_t a, uint32_t b) const { return a == b; }
    bool operator()(const DynInfoRec& r, uint32_t id) const { return sameRecord(r, table->entry(id).Rec); }
    bool operator()(uint32_t id, const DynInfoRec& r) const { return sameRecord(r, table->entry(id).Rec); }
  };

  TNumberedSlots<TEntry> fEntries;
  std::unordered_set<uint32_t, THash, TEqual> fIds;
};

// Never destroyed: stores freed during exit still give their numbers back.
TRecordTable& table() {
  static TRecordTable* t = new TRecordTable;
  return *t;
}

}  // namespace

uint32_t Intern(const DynInfoRec& rec) {
  TRecordTable& t = table();
  const std::lock_guard lock(t.fLock);
  return t.internLocked(rec);
}

void InternAll(std::span<const DynInfoRec> recs, uint32_t* ids) {
  if (recs.empty()) return;
  TRecordTable& t = table();
  const std::lock_guard lock(t.fLock);
  for (const DynInfoRec& rec : recs) *ids++ = t.internLocked(rec);
}

void AddRef(uint32_t id) { table().entry(id).Refs.fetch_add(1, std::memory_order_relaxed); }

void Release(uint32_t id) {
  TRecordTable& t = table();
  if (t.entry(id).Refs.fetch_sub(1, std::memory_order_acq_rel) == 1) t.dropIfUnused(id);
}

const DynInfoRec& Record(uint32_t id) { return table().entry(id).Rec; }

size_t LiveRecords() {
  TRecordTable& t = table();
  const std::lock_guard lock(t.fLock);
  return t.liveLocked();
}

}  // namespace zorva::run_records
