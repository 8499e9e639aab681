#include "text_model/RunArray.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace zorva {

namespace {

// A chunk this small merges with a neighbour when the two fit in one.
constexpr size_t kSmallChunk = TDynInfoArray::kChunkRuns / 4;

template <typename T>
auto at(std::vector<T>& v, size_t i) {
  return v.begin() + static_cast<std::ptrdiff_t>(i);
}

// The record numbers of the runs being put in, counted once each.
std::vector<uint32_t>& internedScratch() {
  static thread_local std::vector<uint32_t> ids;
  return ids;
}

}  // namespace

// An edit works on a directory: the array's own, or, for an array of one chunk or none, a
// scratch directory of this thread. Closing it leaves the array in its smallest form.
class TDynInfoArray::TEdit {
 public:
  explicit TEdit(TDynInfoArray& array) : fArray(array) {
    if (array.fRep & kDirectoryTag) {
      fDir = array.directory();
      return;
    }
    static thread_local TDirectory scratch;
    fDir = &scratch;
    fDir->Chunks.clear();
    fDir->Hint = 0;
    fDir->Size = 0;
    if (TChunk* c = array.single()) {
      fDir->Chunks.push_back({c, 0, c->Base});
      fDir->Size = c->Size;
    }
  }
  ~TEdit() {
    const bool own = (fArray.fRep & kDirectoryTag) != 0;
    if (fDir->Chunks.size() <= 1) {
      TChunk* only = fDir->Chunks.empty() ? nullptr : fDir->Chunks[0].Chunk;
      if (only != nullptr) only->Base = fDir->Chunks[0].Base;
      if (own) delete fDir;
      fArray.fRep = reinterpret_cast<uintptr_t>(only);
    } else if (own) {
      fDir->Cache = {};
    } else {
      auto* d = new TDirectory{fDir->Size, fDir->Hint, std::move(fDir->Chunks), {}};
      fArray.fRep = reinterpret_cast<uintptr_t>(d) | kDirectoryTag;
    }
  }
  TEdit(const TEdit&) = delete;
  TEdit& operator=(const TEdit&) = delete;

  // old (null: a new chunk, size and base 0) with room for capacity runs rounded up to an
  // even number: with the 8-byte header that fills the heap's 16-byte steps, so the second
  // run of a pair costs nothing.
  static TChunk* allocate(TChunk* old, size_t capacity) {
    capacity = std::min(kChunkRuns, (capacity + 1) & ~size_t{1});
    void* block = std::realloc(old, sizeof(TChunk) + capacity * sizeof(TSlot));
    if (block == nullptr) throw std::bad_alloc();
    auto* chunk = static_cast<TChunk*>(block);
    if (old == nullptr) {
      chunk->Base = 0;
      chunk->Size = 0;
    }
    chunk->Capacity = static_cast<uint16_t>(capacity);
    return chunk;
  }
  static void reserve(TChunkRef& ref, size_t n) {
    if (n > ref.Chunk->Capacity) ref.Chunk = allocate(ref.Chunk, n);
  }
  // Room for one more run: a chunk filled run by run grows by half.
  static void insertSlot(TChunkRef& ref, size_t k, TSlot slot) {
    const size_t n = ref.Chunk->Size;
    if (n == ref.Chunk->Capacity) reserve(ref, std::min(kChunkRuns, std::max(n + 1, n + n / 2)));
    TSlot* slots = ref.Chunk->data();
    std::memmove(slots + k + 1, slots + k, (n - k) * sizeof(TSlot));
    slots[k] = slot;
    ++ref.Chunk->Size;
  }

  uint32_t size() const { return fDir->Size; }

  TSlot& slot(size_t i) {
    const TChunkRef& ref = fDir->Chunks[chunkIndex(i)];
    return ref.Chunk->data()[i - ref.First];
  }

  void insert(size_t i, uint32_t id, int32_t offset) {
    const size_t c = chunkForInsert(i);
    TChunkRef& ref = fDir->Chunks[c];
    insertSlot(ref, i - ref.First, {offset - ref.Base, id});
    ++fDir->Size;
    renumberFrom(c + 1);
    fDir->Hint = static_cast<uint32_t>(c);
  }

  // Puts the runs numbered ids in place of the slots [from, to), whose numbers are no longer
  // counted.
  void replace(size_t from, size_t to, std::span<const DynInfoRec> runs, const uint32_t* ids) {
    if (replaceInChunk(from, to, runs, ids)) return;
    erase(from, to);
    if (!runs.empty() && !replaceInChunk(from, from, runs, ids)) insertAcrossChunks(from, runs, ids);
  }

  // Takes the slots [from, to) out; their numbers are no longer counted.
  void erase(size_t from, size_t to) {
    to = std::min<size_t>(to, fDir->Size);
    if (from >= to) return;
    std::vector<TChunkRef>& chunks = fDir->Chunks;
    if (from == 0 && to == fDir->Size) {  // the first chunk stays with its room, for the runs to come
      for (size_t c = 1; c < chunks.size(); ++c) std::free(chunks[c].Chunk);
      chunks.resize(1);
      chunks[0].Chunk->Size = 0;
      chunks[0].Base = 0;
      fDir->Size = fDir->Hint = 0;
      return;
    }
    const size_t first = chunkIndex(from);
    const size_t last = chunkIndex(to - 1);
    {
      TChunkRef& a = chunks[first];
      eraseSlots(a, from - a.First, std::min<size_t>(to - a.First, a.Chunk->Size));
    }
    if (last > first) eraseSlots(chunks[last], 0, to - chunks[last].First);
    // Drop the chunks in between and those left empty.
    const size_t dropFrom = chunks[first].Chunk->Size == 0 ? first : first + 1;
    const size_t dropTo = last > first && chunks[last].Chunk->Size != 0 ? last : last + 1;
    for (size_t c = dropFrom; c < dropTo; ++c) std::free(chunks[c].Chunk);
    if (dropTo > dropFrom) chunks.erase(at(chunks, dropFrom), at(chunks, dropTo));
    fDir->Size -= static_cast<uint32_t>(to - from);
    fDir->Hint = 0;
    renumberFrom(first);
    mergeIfSmall(first);
    mergeIfSmall(first + 1);
  }

  // Moves the chunks holding runs [i, size) into out (the chunk holding i cut there); the
  // array keeps the runs before i.
  void takeFrom(size_t i, std::vector<TChunkRef>& out) {
    std::vector<TChunkRef>& chunks = fDir->Chunks;
    size_t c = chunkIndex(i);
    if (i > chunks[c].First) {
      out.push_back(cutAt(chunks[c], i - chunks[c].First));
      ++c;
    }
    out.insert(out.end(), at(chunks, c), chunks.end());
    chunks.erase(at(chunks, c), chunks.end());
    fDir->Size = static_cast<uint32_t>(i);
    fDir->Hint = 0;
    if (!chunks.empty()) {
      TChunkRef& last = chunks.back();
      if (last.Chunk->Capacity >= 2 * last.Chunk->Size + 8) last.Chunk = allocate(last.Chunk, last.Chunk->Size);
      mergeIfSmall(chunks.size() - 1);
    }
  }

  // Adds chunks (bases set) after the last run of a non-empty array; where they meet, small
  // chunks merge.
  void appendChunks(const std::vector<TChunkRef>& more) {
    std::vector<TChunkRef>& chunks = fDir->Chunks;
    const size_t first = chunks.size();
    chunks.insert(chunks.end(), more.begin(), more.end());
    for (const TChunkRef& ref : more) fDir->Size += ref.Chunk->Size;
    fDir->Hint = 0;
    renumberFrom(first);
    mergeIfSmall(first);
    mergeIfSmall(first - 1);
  }

  void mergeFirst() { mergeIfSmall(0); }

  void shiftFrom(size_t i, int32_t d) {
    const size_t c = chunkIndex(i);
    const TChunkRef& ref = fDir->Chunks[c];
    size_t next = c + 1;
    if (i == ref.First) {
      next = c;
    } else {
      TSlot* slots = ref.Chunk->data();
      for (size_t k = i - ref.First; k < ref.Chunk->Size; ++k) slots[k].Offset += d;
    }
    for (; next < fDir->Chunks.size(); ++next) fDir->Chunks[next].Base += d;
  }

  void setOffset(size_t i, int32_t offset) {
    const TChunkRef& ref = fDir->Chunks[chunkIndex(i)];
    ref.Chunk->data()[i - ref.First].Offset = offset - ref.Base;
  }

 private:
  // A chunk keeps room for no more than twice what it holds.
  static void eraseSlots(TChunkRef& ref, size_t from, size_t to) {
    TChunk& c = *ref.Chunk;
    std::memmove(c.data() + from, c.data() + to, (c.Size - to) * sizeof(TSlot));
    c.Size = static_cast<uint16_t>(c.Size - (to - from));
    if (c.Size > 0 && c.Capacity >= 2 * c.Size + 8) ref.Chunk = allocate(ref.Chunk, c.Size);
  }

  size_t chunkIndex(size_t i) const {
    const TChunkRef& hinted = fDir->Chunks[fDir->Hint];
    if (i - hinted.First < hinted.Chunk->Size) return fDir->Hint;
    const auto after = std::partition_point(fDir->Chunks.begin(), fDir->Chunks.end(),
                                            [i](const TChunkRef& c) { return c.First <= i; });
    return fDir->Hint = static_cast<uint32_t>(after - fDir->Chunks.begin()) - 1;
  }

  void renumberFrom(size_t c) {
    std::vector<TChunkRef>& chunks = fDir->Chunks;
    for (; c < chunks.size(); ++c) chunks[c].First = c == 0 ? 0 : chunks[c - 1].First + chunks[c - 1].Chunk->Size;
  }

  // A new chunk with ref's slots from k on (and its base); ref keeps those before k.
  TChunkRef cutAt(TChunkRef& ref, size_t k) {
    TChunk& head = *ref.Chunk;
    const size_t n = head.Size - k;
    TChunkRef tail{allocate(nullptr, std::max<size_t>(n, 1)), static_cast<uint32_t>(ref.First + k), ref.Base};
    std::memcpy(tail.Chunk->data(), head.data() + k, n * sizeof(TSlot));
    tail.Chunk->Size = static_cast<uint16_t>(n);
    head.Size = static_cast<uint16_t>(k);
    return tail;
  }

  void splitChunk(size_t c) {
    const TChunkRef tail = cutAt(fDir->Chunks[c], fDir->Chunks[c].Chunk->Size / 2);
    fDir->Chunks.insert(at(fDir->Chunks, c + 1), tail);
  }

  void mergeInto(size_t into) {
    std::vector<TChunkRef>& chunks = fDir->Chunks;
    TChunkRef& a = chunks[into];
    const TChunk& b = *chunks[into + 1].Chunk;
    reserve(a, a.Chunk->Size + b.Size);
    const int32_t rebase = chunks[into + 1].Base - a.Base;
    TSlot* slots = a.Chunk->data() + a.Chunk->Size;
    for (size_t k = 0; k < b.Size; ++k) slots[k] = {b.data()[k].Offset + rebase, b.data()[k].Record};
    a.Chunk->Size = static_cast<uint16_t>(a.Chunk->Size + b.Size);
    std::free(chunks[into + 1].Chunk);
    chunks.erase(at(chunks, into + 1));
    fDir->Hint = static_cast<uint32_t>(into);
  }

  // Merges chunk c with a neighbour when it has become small and the two fit in one.
  void mergeIfSmall(size_t c) {
    const std::vector<TChunkRef>& chunks = fDir->Chunks;
    if (c >= chunks.size() || chunks[c].Chunk->Size >= kSmallChunk) return;
    const size_t n = chunks[c].Chunk->Size;
    if (c > 0 && chunks[c - 1].Chunk->Size + n <= kChunkRuns) mergeInto(c - 1);
    else if (c + 1 < chunks.size() && n + chunks[c + 1].Chunk->Size <= kChunkRuns) mergeInto(c);
  }

  // The chunk where a run inserted at index i goes, made room for.
  size_t chunkForInsert(size_t i) {
    std::vector<TChunkRef>& chunks = fDir->Chunks;
    if (i == fDir->Size) {
      if (chunks.empty() || chunks.back().Chunk->Size == kChunkRuns)
        chunks.push_back({allocate(nullptr, 1), fDir->Size, 0});
      return chunks.size() - 1;
    }
    const size_t c = chunkIndex(i);
    if (chunks[c].Chunk->Size < kChunkRuns) return c;
    // At a chunk's start the run may end the chunk before.
    if (i == chunks[c].First && c > 0 && chunks[c - 1].Chunk->Size < kChunkRuns) return c - 1;
    splitChunk(c);
    return i - chunks[c].First <= chunks[c].Chunk->Size ? c : c + 1;
  }

  // Replace within one chunk when [from, to) lies in it and the result fits; false when not.
  bool replaceInChunk(size_t from, size_t to, std::span<const DynInfoRec> runs, const uint32_t* ids) {
    std::vector<TChunkRef>& chunks = fDir->Chunks;
    if (chunks.empty()) return false;
    const size_t c = from < fDir->Size ? chunkIndex(from) : chunks.size() - 1;
    TChunkRef& ref = chunks[c];
    const size_t n = ref.Chunk->Size;
    const size_t k0 = from - ref.First;
    const size_t k1 = to - ref.First;
    if (k1 > n) return false;
    const size_t after = n - (k1 - k0) + runs.size();
    if (after == 0 || after > kChunkRuns) return false;
    reserve(ref, after);
    TChunk& chunk = *ref.Chunk;
    std::memmove(chunk.data() + k0 + runs.size(), chunk.data() + k1, (n - k1) * sizeof(TSlot));
    for (size_t j = 0; j < runs.size(); ++j) chunk.data()[k0 + j] = {runs[j].DynOffset - ref.Base, ids[j]};
    chunk.Size = static_cast<uint16_t>(after);
    fDir->Size = static_cast<uint32_t>(fDir->Size - (to - from) + runs.size());
    renumberFrom(c + 1);
    fDir->Hint = static_cast<uint32_t>(c);
    if (runs.size() < k1 - k0) mergeIfSmall(c);
    return true;
  }

  // Inserts runs at from that do not fit in its chunk: they fill it, then new chunks, and the
  // rest of the chunk follows them.
  void insertAcrossChunks(size_t from, std::span<const DynInfoRec> runs, const uint32_t* ids) {
    std::vector<TChunkRef>& chunks = fDir->Chunks;
    if (chunks.empty()) chunks.push_back({allocate(nullptr, std::min(kChunkRuns, runs.size())), 0, 0});
    const size_t c = from == fDir->Size ? chunks.size() - 1 : chunkIndex(from);
    const TChunkRef tail = from == fDir->Size ? TChunkRef{} : cutAt(chunks[c], from - chunks[c].First);
    std::vector<TChunkRef> added;
    size_t j = 0;
    {
      TChunkRef& ref = chunks[c];
      const size_t fill = std::min(runs.size(), kChunkRuns - ref.Chunk->Size);
      reserve(ref, ref.Chunk->Size + fill);
      for (; j < fill; ++j) ref.Chunk->data()[ref.Chunk->Size++] = {runs[j].DynOffset - ref.Base, ids[j]};
    }
    while (j < runs.size()) {
      const size_t n = std::min(kChunkRuns, runs.size() - j);
      TChunkRef ref{allocate(nullptr, n), 0, 0};
      for (size_t k = 0; k < n; ++k, ++j) ref.Chunk->data()[k] = {runs[j].DynOffset, ids[j]};
      ref.Chunk->Size = static_cast<uint16_t>(n);
      added.push_back(ref);
    }
    if (tail.Chunk != nullptr) added.push_back(tail);
    const size_t addedChunks = added.size();
    chunks.insert(at(chunks, c + 1), added.begin(), added.end());
    fDir->Size = static_cast<uint32_t>(fDir->Size + runs.size());
    renumberFrom(c + 1);
    fDir->Hint = static_cast<uint32_t>(c);
    for (size_t m = c + addedChunks + 1; m-- > c;) mergeIfSmall(m);
  }

  TDynInfoArray& fArray;
  TDirectory* fDir;
};

TDynInfoArray::TDynInfoArray(const TDynInfoArray& other) {
  if (other.empty()) return;
  const auto copyOf = [](const TChunk& c) {
    auto* copy = static_cast<TChunk*>(std::malloc(sizeof(TChunk) + c.Size * sizeof(TSlot)));
    if (copy == nullptr) throw std::bad_alloc();
    std::memcpy(copy, &c, sizeof(TChunk) + c.Size * sizeof(TSlot));
    copy->Capacity = c.Size;
    for (size_t k = 0; k < c.Size; ++k) run_records::AddRef(c.data()[k].Record);
    return copy;
  };
  if (!(other.fRep & kDirectoryTag)) {
    fRep = reinterpret_cast<uintptr_t>(copyOf(*other.single()));
    return;
  }
  const TDirectory& source = *other.directory();
  auto* d = new TDirectory{source.Size, 0, {}, {}};
  d->Chunks.reserve(source.Chunks.size());
  for (const TChunkRef& ref : source.Chunks) d->Chunks.push_back({copyOf(*ref.Chunk), ref.First, ref.Base});
  fRep = reinterpret_cast<uintptr_t>(d) | kDirectoryTag;
}

TDynInfoArray& TDynInfoArray::operator=(const TDynInfoArray& other) {
  if (this != &other) *this = TDynInfoArray(other);
  return *this;
}

TDynInfoArray& TDynInfoArray::operator=(TDynInfoArray&& other) noexcept {
  if (this != &other) {
    clear();
    fRep = std::exchange(other.fRep, 0);
  }
  return *this;
}

void TDynInfoArray::clear() {
  if (fRep == 0) return;
  const auto release = [](TChunk* c) {
    for (size_t k = 0; k < c->Size; ++k) run_records::Release(c->data()[k].Record);
    std::free(c);
  };
  if (fRep & kDirectoryTag) {
    TDirectory* d = directory();
    for (const TChunkRef& ref : d->Chunks) release(ref.Chunk);
    delete d;
  } else {
    release(single());
  }
  fRep = 0;
}

TDynInfoArray::TPlace TDynInfoArray::locateInDirectory(size_t i) const {
  TDirectory& d = *directory();
  const auto in = [&](size_t c) { return c < d.Chunks.size() && i - d.Chunks[c].First < d.Chunks[c].Chunk->Size; };
  size_t c = d.Hint;
  // Sequential walks step into a neighbouring chunk.
  if (!in(c)) {
    if (in(c + 1)) {
      ++c;
    } else if (c > 0 && in(c - 1)) {
      --c;
    } else {
      const auto after =
          std::partition_point(d.Chunks.begin(), d.Chunks.end(), [i](const TChunkRef& r) { return r.First <= i; });
      c = static_cast<size_t>(after - d.Chunks.begin()) - 1;
    }
    d.Hint = static_cast<uint32_t>(c);
  }
  const TChunkRef& ref = d.Chunks[c];
  d.Cache = {ref.Chunk, ref.First, ref.Chunk->Size, ref.Base};
  return {ref.Chunk, i - ref.First, ref.Base};
}

DynInfoRec TDynInfoArray::Get(size_t i) const {
  const TPlace at = locate(i);
  DynInfoRec rec = run_records::Record(at.Chunk->data()[at.K].Record);
  rec.DynOffset = at.Base + at.Chunk->data()[at.K].Offset;
  return rec;
}

template <bool inclusive>
size_t TDynInfoArray::searchDirectory(int32_t offset) const {
  TDirectory& d = *directory();
  // The first chunk whose last run is not counted holds the answer.
  const auto chunk = std::partition_point(d.Chunks.begin(), d.Chunks.end(), [offset](const TChunkRef& r) {
    return inclusive ? r.lastOffset() <= offset : r.lastOffset() < offset;
  });
  if (chunk == d.Chunks.end()) return d.Size;
  d.Hint = static_cast<uint32_t>(chunk - d.Chunks.begin());
  return countIn<inclusive>(*chunk->Chunk, chunk->First, chunk->Base, offset);
}
template size_t TDynInfoArray::searchDirectory<false>(int32_t) const;
template size_t TDynInfoArray::searchDirectory<true>(int32_t) const;

void TDynInfoArray::SetAttributes(size_t i, const DynInfoRec& rec) {
  const uint32_t id = run_records::Intern(rec);
  TEdit edit(*this);
  TSlot& slot = edit.slot(i);
  run_records::Release(std::exchange(slot.Record, id));
}

void TDynInfoArray::Insert(size_t i, const DynInfoRec& rec, int32_t offset) {
  const uint32_t id = run_records::Intern(rec);  // first: rec may be a run of this array
  if (!(fRep & kDirectoryTag) && (fRep == 0 || single()->Size < kChunkRuns)) {  // no directory to go through
    TChunkRef only{fRep == 0 ? TEdit::allocate(nullptr, 1) : single(), 0, 0};
    only.Base = only.Chunk->Base;
    TEdit::insertSlot(only, i, {offset - only.Base, id});
    fRep = reinterpret_cast<uintptr_t>(only.Chunk);
    return;
  }
  TEdit(*this).insert(i, id, offset);
}

void TDynInfoArray::Replace(size_t from, size_t to, std::span<const DynInfoRec> runs) {
  if (fRep == 0 && runs.size() <= kChunkRuns) return fill(runs);
  to = std::min(to, size());
  // A replaced run that comes back at its offset with its record (re-highlighting puts back
  // most of what it replaces) hands its count over; the others give theirs back.
  std::vector<uint32_t>& ids = internedScratch();
  ids.clear();
  ids.reserve(runs.size());
  {
    run_records::TBatch batch;
    size_t old = from;
    for (const DynInfoRec& run : runs) {
      for (; old < to && Offset(old) < run.DynOffset; ++old) batch.Release(slotAt(old).Record);
      if (old < to && Offset(old) == run.DynOffset && run_records::IsRecordOf(slotAt(old).Record, run))
        ids.push_back(slotAt(old++).Record);
      else
        ids.push_back(batch.Intern(run));
    }
    for (; old < to; ++old) batch.Release(slotAt(old).Record);
  }
  TEdit(*this).replace(from, to, runs, ids.data());
}

void TDynInfoArray::fill(std::span<const DynInfoRec> runs) {
  if (runs.empty()) return;
  TChunk* chunk = TEdit::allocate(nullptr, runs.size());
  try {
    run_records::TBatch batch;
    for (const DynInfoRec& run : runs) chunk->data()[chunk->Size++] = {run.DynOffset, batch.Intern(run)};
  } catch (...) {
    for (size_t k = 0; k < chunk->Size; ++k) run_records::Release(chunk->data()[k].Record);
    std::free(chunk);
    throw;
  }
  fRep = reinterpret_cast<uintptr_t>(chunk);
}

void TDynInfoArray::Append(const TDynInfoArray& source, size_t from, size_t to, int32_t shift) {
  if (from >= to) return;
  TEdit edit(*this);
  for (size_t i = from; i < to; ++i) {
    const TPlace at = source.locate(i);
    const TSlot& slot = at.Chunk->data()[at.K];
    run_records::AddRef(slot.Record);
    edit.insert(edit.size(), slot.Record, at.Base + slot.Offset + shift);
  }
}

std::vector<TDynInfoArray::TChunkRef> TDynInfoArray::releaseChunks() {
  std::vector<TChunkRef> chunks;
  if (fRep & kDirectoryTag) {
    TDirectory* d = directory();
    chunks = std::move(d->Chunks);
    delete d;
  } else if (TChunk* c = single(); c != nullptr && c->Size > 0) {
    chunks.push_back({c, 0, c->Base});
  } else {
    std::free(c);
  }
  fRep = 0;
  return chunks;
}

TDynInfoArray TDynInfoArray::fromChunks(std::vector<TChunkRef> chunks) {
  TDynInfoArray array;
  if (chunks.empty()) return array;
  if (chunks.size() == 1) {
    chunks[0].Chunk->Base = chunks[0].Base;
    array.fRep = reinterpret_cast<uintptr_t>(chunks[0].Chunk);
    return array;
  }
  auto* d = new TDirectory{0, 0, std::move(chunks), {}};
  for (TChunkRef& ref : d->Chunks) {
    ref.First = d->Size;
    d->Size += ref.Chunk->Size;
  }
  array.fRep = reinterpret_cast<uintptr_t>(d) | kDirectoryTag;
  return array;
}

TDynInfoArray TDynInfoArray::SplitOff(size_t i, int32_t shift) {
  if (i >= size()) return {};
  std::vector<TChunkRef> moved;
  if (i == 0) moved = releaseChunks();
  else TEdit(*this).takeFrom(i, moved);
  for (TChunkRef& ref : moved) ref.Base += shift;
  TDynInfoArray tail = fromChunks(std::move(moved));
  // The chunk cut may be small: merged with its neighbour like any other.
  if (tail.ChunkCount() > 1) TEdit(tail).mergeFirst();
  return tail;
}

void TDynInfoArray::AppendMoved(TDynInfoArray&& source, int32_t shift) {
  if (&source == this || source.empty()) return;
  std::vector<TChunkRef> moved = source.releaseChunks();
  for (TChunkRef& ref : moved) ref.Base += shift;
  if (empty()) *this = fromChunks(std::move(moved));
  else TEdit(*this).appendChunks(moved);
}

void TDynInfoArray::Erase(size_t from, size_t to) {
  to = std::min(to, size());
  if (from >= to) return;
  TEdit edit(*this);
  for (size_t i = from; i < to; ++i) run_records::Release(edit.slot(i).Record);
  edit.erase(from, to);
}

void TDynInfoArray::ShiftFrom(size_t i, int32_t d) {
  if (i >= size() || d == 0) return;
  TEdit(*this).shiftFrom(i, d);
}

void TDynInfoArray::SetOffset(size_t i, int32_t offset) { TEdit(*this).setOffset(i, offset); }

void TDynInfoArray::Resize(size_t n) {
  if (n < size()) Erase(n, size());
  while (size() < n) PushBack(DynInfoRec{}, 0);
}

size_t TDynInfoArray::ChunkCount() const {
  if (fRep & kDirectoryTag) return directory()->Chunks.size();
  return fRep == 0 ? 0 : 1;
}

}  // namespace zorva
