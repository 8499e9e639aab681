#include "text_model/RunRecords.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_set>

#include "text_model/DynRecords.h"
#include "text_model/NumberedSlots.h"
#include "text_model/RunArray.h"

namespace zorva::run_records {

namespace {

// The bytes of a record that make it what it is: all but DynOffset (no padding among them).
constexpr size_t kKeyFrom = offsetof(DynInfoRec, DynStyle);
constexpr size_t kKeyTo = offsetof(DynInfoRec, StopKLen) + sizeof(uint16_t);

constexpr size_t kKeyBytes = kKeyTo - kKeyFrom;

// Word w of those bytes; the last word overlaps the one before it, so every read is whole.
constexpr size_t kKeyWords = (kKeyBytes + 7) / 8;
uint64_t keyWord(const DynInfoRec& r, size_t w) {
  uint64_t word;
  std::memcpy(&word, reinterpret_cast<const char*>(&r) + kKeyFrom + std::min(8 * w, kKeyBytes - 8), sizeof word);
  return word;
}

bool sameRecord(const DynInfoRec& a, const DynInfoRec& b) {
  uint64_t differ = 0;
  for (size_t w = 0; w < kKeyWords; ++w) differ |= keyWord(a, w) ^ keyWord(b, w);
  return differ == 0;
}

// Words multiplied each by its own odd constant, independently (runs are interned often).
size_t hashOf(const DynInfoRec& r) {
  uint64_t h = 0;
  uint64_t factor = 0x9E3779B97F4A7C15u;
  for (size_t w = 0; w < kKeyWords; ++w, factor += 0x632BE59BD9B4E01Au) h += keyWord(r, w) * factor;
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9u;
  return static_cast<size_t>(h ^ (h >> 29));
}

bool collapsed(const DynInfoRec& r) { return (r.CollpsState & zmdCollapsed) != 0; }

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
    if (collapsed(rec)) fCollapsed.fetch_add(1, std::memory_order_relaxed);
    return id;
  }

  // The last count of id went: it goes unless it was interned again meanwhile (or went on
  // an earlier call, after coming back and going again).
  void dropIfUnused(uint32_t id) {
    const std::lock_guard lock(fLock);
    if (entry(id).Refs.load(std::memory_order_acquire) != 0 || fIds.erase(id) == 0) return;
    if (collapsed(entry(id).Rec)) fCollapsed.fetch_sub(1, std::memory_order_relaxed);
    fEntries.Give(id);
  }

  // Records of collapsed blocks counted now.
  std::atomic<size_t> fCollapsed{0};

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

// Numbers this thread interned lately, by hash (+1; 0: none): runs mostly repeat a record
// made just before, and a number found here that is still counted is counted once more
// without the lock. Counting it first keeps its record from changing while it is compared.
constexpr size_t kRecent = 256;
thread_local uint32_t tRecent[kRecent];

// The number in recent when it is still counted and numbers rec, counted once more.
std::optional<uint32_t> internRecent(TRecordTable& t, const DynInfoRec& rec, uint32_t recent) {
  if (recent == 0) return std::nullopt;
  const uint32_t id = recent - 1;
  std::atomic<uint32_t>& refs = t.entry(id).Refs;
  uint32_t n = refs.load(std::memory_order_relaxed);
  while (n != 0 && !refs.compare_exchange_weak(n, n + 1, std::memory_order_acquire, std::memory_order_relaxed)) {
  }
  if (n == 0) return std::nullopt;
  if (sameRecord(rec, t.entry(id).Rec)) return id;
  if (refs.fetch_sub(1, std::memory_order_acq_rel) == 1) t.dropIfUnused(id);
  return std::nullopt;
}

// Intern, rec's hash given.
uint32_t internHashed(const DynInfoRec& rec, size_t hash) {
  TRecordTable& t = table();
  uint32_t& recent = tRecent[hash % kRecent];
  if (const std::optional<uint32_t> id = internRecent(t, rec, recent)) return *id;
  const std::lock_guard lock(t.fLock);
  const uint32_t id = t.internLocked(rec);
  recent = id + 1;
  return id;
}

}  // namespace

uint32_t Intern(const DynInfoRec& rec) { return internHashed(rec, hashOf(rec)); }

void AddRef(uint32_t id, uint32_t n) { table().entry(id).Refs.fetch_add(n, std::memory_order_relaxed); }

void Release(uint32_t id, uint32_t n) {
  TRecordTable& t = table();
  if (t.entry(id).Refs.fetch_sub(n, std::memory_order_acq_rel) == n) t.dropIfUnused(id);
}

bool IsRecordOf(uint32_t id, const DynInfoRec& rec) { return sameRecord(Record(id), rec); }

bool AnyCollapsedRecord() { return table().fCollapsed.load(std::memory_order_relaxed) != 0; }

size_t LiveRecords() {
  TRecordTable& t = table();
  const std::lock_guard lock(t.fLock);
  return t.liveLocked();
}

TBatch::~TBatch() {
  for (size_t k = 0; k < fCount; ++k) settle(fMet[k]);
}

TBatch::TMet& TBatch::admit(size_t hash, uint32_t id, int32_t delta) {
  size_t k = fCount;
  if (fCount < kMet) {
    ++fCount;
  } else {
    k = fOldest;
    fOldest = (fOldest + 1) % kMet;
    settle(fMet[k]);
  }
  return fMet[k] = {hash, &Record(id), id, delta};
}

void TBatch::settle(const TMet& met) {
  if (met.Delta > 0) AddRef(met.Id, static_cast<uint32_t>(met.Delta));
  else if (met.Delta < 0) run_records::Release(met.Id, static_cast<uint32_t>(-met.Delta));
}

uint32_t TBatch::Intern(const DynInfoRec& rec) {
  const size_t hash = hashOf(rec);
  for (size_t k = 0; k < fCount; ++k) {
    TMet& met = fMet[k];
    if (met.Hash == hash && sameRecord(rec, *met.Rec)) {
      ++met.Delta;
      return met.Id;
    }
  }
  return admit(hash, internHashed(rec, hash), 0).Id;
}

void TBatch::Release(uint32_t id) {
  for (size_t k = 0; k < fCount; ++k) {
    if (fMet[k].Id == id) {
      --fMet[k].Delta;
      return;
    }
  }
  admit(hashOf(Record(id)), id, -1);
}

}  // namespace zorva::run_records
