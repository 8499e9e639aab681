/*
 * Holds an ordered sequence of runs in chunks so that inserting, erasing and shifting offsets
 * touch little of a long list. A run's offset is its slot's value plus its chunk's Base, and its
 * index is its place in the chunk plus First. Insert, Replace and Erase change one or a few
 * chunks, renumber First in the chunks after them and refresh the cached view of one chunk; the
 * latter two also merge chunks that became small. The hint remembers a recently used chunk, which
 * makes walking through neighbouring runs quick.
 */
#include "text_model/RunArray.h"

#include <iterator>

namespace zorva {

namespace {

// A chunk this small merges with a neighbour when the two fit in one.
constexpr size_t kSmallChunk = TDynInfoArray::kChunkRuns / 4;

template <typename T>
auto at(std::vector<T>& v, size_t i) {
  return v.begin() + static_cast<std::ptrdiff_t>(i);
}

}  // namespace

void TDynInfoArray::TChunk::eraseRuns(size_t from, size_t to) { Slots.erase(at(Slots, from), at(Slots, to)); }

// The tail keeps the same Base, so its slot offsets stay valid, and First moves on by the k runs
// left behind.
TDynInfoArray::TChunk TDynInfoArray::TChunk::cutAt(size_t k) {
  TChunk tail;
  tail.Base = Base;
  tail.First = First + static_cast<uint32_t>(k);
  tail.Slots.assign(at(Slots, k), Slots.end());
  Slots.resize(k);
  return tail;
}

void TDynInfoArray::cache(size_t c) const {
  const TChunk& chunk = fChunks[c];
  // The view holds a raw pointer into Slots plus copies of First, size and Base, so it must be
  // renewed after an edit changes any of them.
  fCache = {chunk.Slots.data(), chunk.First, static_cast<uint32_t>(chunk.size()), chunk.Base};
}

void TDynInfoArray::take(std::vector<TChunk> chunks, uint32_t size) {
  fChunks = std::move(chunks);
  fSize = size;
  fHint = 0;
  fCache = {};
}

// Offsets must be in ascending order. For runs at 3, 5, 5 and 9, offset 5 yields 1 when exclusive
// and 3 when inclusive.
template <bool inclusive>
size_t TDynInfoArray::search(int32_t offset) const {
  // The first chunk whose last run is not counted holds the answer.
  const auto chunk = std::partition_point(fChunks.begin(), fChunks.end(), [offset](const TChunk& c) {
    return inclusive ? c.lastOffset() <= offset : c.lastOffset() < offset;
  });
  if (chunk == fChunks.end()) return fSize;
  fHint = static_cast<size_t>(chunk - fChunks.begin());
  return countIn<inclusive>(*chunk, offset);
}
template size_t TDynInfoArray::search<false>(int32_t) const;
template size_t TDynInfoArray::search<true>(int32_t) const;

size_t TDynInfoArray::locate(size_t i) const {
  // Sequential walks step into a neighbouring chunk.
  const size_t next = fHint + 1;
  // If i is below First the unsigned difference wraps to a huge value, so one comparison tests
  // both ends of the chunk.
  if (next < fChunks.size() && i - fChunks[next].First < fChunks[next].size()) return fHint = next;
  if (fHint > 0 && i - fChunks[fHint - 1].First < fChunks[fHint - 1].size()) return --fHint;
  const auto after = std::partition_point(fChunks.begin(), fChunks.end(), [i](const TChunk& c) { return c.First <= i; });
  return fHint = static_cast<size_t>(after - fChunks.begin()) - 1;
}

TDynInfoArray::TChunk& TDynInfoArray::appendChunk() {
  TChunk& chunk = fChunks.emplace_back();
  chunk.First = static_cast<uint32_t>(fSize);
  chunk.Slots.reserve(fChunks.size() == 1 ? kFirstChunkRuns : kChunkRuns);
  return chunk;
}

void TDynInfoArray::renumberFrom(size_t c) {
  // Needs First to be right before c: chunks of 3, 4 and 5 runs begin at 0, 3 and 7.
  for (; c < fChunks.size(); ++c)
    fChunks[c].First = c == 0 ? 0 : fChunks[c - 1].First + static_cast<uint32_t>(fChunks[c - 1].size());
}

void TDynInfoArray::splitChunk(size_t c) {
  TChunk tail = fChunks[c].cutAt(fChunks[c].size() / 2);
  fChunks.insert(at(fChunks, c + 1), std::move(tail));
}

void TDynInfoArray::mergeInto(size_t into) {
  TChunk& a = fChunks[into];
  const TChunk& b = fChunks[into + 1];
  // Slots of b are restated against a's Base: with b at 100 and a at 40, each grows by 60.
  const int32_t rebase = b.Base - a.Base;
  for (const TSlot& slot : b.Slots) a.Slots.push_back({slot.Offset + rebase, slot.Rec});
  fChunks.erase(at(fChunks, into + 1));
  fHint = into;
}

void TDynInfoArray::mergeIfSmall(size_t c) {
  if (c >= fChunks.size() || fChunks[c].size() >= kSmallChunk) return;
  if (c > 0 && fChunks[c - 1].size() + fChunks[c].size() <= kChunkRuns) mergeInto(c - 1);
  else if (c + 1 < fChunks.size() && fChunks[c].size() + fChunks[c + 1].size() <= kChunkRuns) mergeInto(c);
}

size_t TDynInfoArray::chunkForInsert(size_t i) {
  if (i == fSize) {
    backWithRoom();
    return fChunks.size() - 1;
  }
  const size_t c = chunkIndex(i);
  if (fChunks[c].size() < kChunkRuns) return c;
  // At a chunk's start the run may end the chunk before.
  if (i == fChunks[c].First && c > 0 && fChunks[c - 1].size() < kChunkRuns) return c - 1;
  splitChunk(c);
  // A position exactly at the cut goes to the end of the first half: if 8 runs split into 4 and 4,
  // relative position 4 stays in c.
  return i - fChunks[c].First <= fChunks[c].size() ? c : c + 1;
}

void TDynInfoArray::Insert(size_t i, const DynInfoRec& rec, int32_t offset) {
  TSlot slot{offset, rec};  // taken first: rec may be a run of this array
  // The position lives in the slot, so the one inside the record is zeroed.
  slot.Rec.DynOffset = 0;
  const size_t c = chunkForInsert(i);
  TChunk& chunk = fChunks[c];
  slot.Offset -= chunk.Base;
  chunk.Slots.insert(at(chunk.Slots, i - chunk.First), slot);
  ++fSize;
  if (c + 1 < fChunks.size()) renumberFrom(c + 1);
  fHint = c;
  cacheHinted();
}

bool TDynInfoArray::replaceInChunk(size_t from, size_t to, std::span<const DynInfoRec> runs) {
  if (fChunks.empty()) return false;
  const size_t c = from < fSize ? chunkIndex(from) : fChunks.size() - 1;
  TChunk& chunk = fChunks[c];
  const size_t k0 = from - chunk.First;
  const size_t k1 = to - chunk.First;
  const size_t after = chunk.size() - (k1 - k0) + runs.size();
  // Refuses before touching anything when the range reaches into another chunk, or the result
  // would leave the chunk empty or overfull.
  if (k1 > chunk.size() || after == 0 || after > kChunkRuns) return false;
  // Opens or closes the gap first: replacing 2 runs by 5 inserts 3 blank slots, which the loop
  // then overwrites.
  if (runs.size() > k1 - k0) chunk.Slots.insert(at(chunk.Slots, k1), runs.size() - (k1 - k0), TSlot{});
  else chunk.eraseRuns(k0 + runs.size(), k1);
  for (size_t j = 0; j < runs.size(); ++j) chunk.Slots[k0 + j] = chunk.slotOf(runs[j], runs[j].DynOffset);
  fSize = fSize - (to - from) + runs.size();
  if (c + 1 < fChunks.size()) renumberFrom(c + 1);
  fHint = c;
  if (runs.size() < k1 - k0) mergeIfSmall(c);
  return true;
}

void TDynInfoArray::Replace(size_t from, size_t to, std::span<const DynInfoRec> runs) {
  if (!replaceInChunk(from, to, runs)) {
    Erase(from, to);
    // With the old range gone, the runs may now fit one chunk as a pure insertion; otherwise they
    // are spread over several.
    if (!runs.empty() && !replaceInChunk(from, from, runs)) insertAcrossChunks(from, runs);
  }
  cacheHinted();
}

void TDynInfoArray::insertAcrossChunks(size_t from, std::span<const DynInfoRec> runs) {
  if (from == fSize) {
    for (const DynInfoRec& run : runs) PushBack(run, run.DynOffset);
    return;
  }
  // The runs fill chunk c from `from` on, then new chunks; the rest of chunk c follows them.
  const size_t c = chunkIndex(from);
  std::vector<TChunk> added;
  {
    // This reference ends with the block, since inserting into fChunks below may move the chunks.
    TChunk& chunk = fChunks[c];
    TChunk tail = chunk.cutAt(from - chunk.First);
    added.reserve(runs.size() / kChunkRuns + 2);
    for (const DynInfoRec& run : runs) {
      if (added.empty() && chunk.size() < kChunkRuns) {
        chunk.add(run, run.DynOffset);
        continue;
      }
      if (added.empty() || added.back().size() == kChunkRuns) added.emplace_back().Slots.reserve(kChunkRuns);
      added.back().add(run, run.DynOffset);
    }
    if (!tail.Slots.empty()) added.push_back(std::move(tail));
  }
  const size_t addedChunks = added.size();
  fChunks.insert(at(fChunks, c + 1), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  fSize += runs.size();
  renumberFrom(c + 1);
  fHint = c;
  // Goes from the last affected chunk down, so a merge does not shift the indexes still to visit.
  for (size_t j = c + addedChunks + 1; j-- > c;) mergeIfSmall(j);
}

void TDynInfoArray::Append(const TDynInfoArray& source, size_t from, size_t to, int32_t shift) {
  for (size_t i = from; i < to; ++i) PushBack(source[i], source.Offset(i) + shift);
}

void TDynInfoArray::Erase(size_t from, size_t to) {
  to = std::min<size_t>(to, fSize);
  if (from >= to) return;
  if (from == 0 && to == fSize) {  // the first chunk stays, keeping its room as a vector would
    fChunks.resize(1);
    fChunks[0].Slots.clear();
    fChunks[0].Base = 0;
    fSize = fHint = 0;
    cacheHinted();
    return;
  }
  const size_t first = chunkIndex(from);
  const size_t last = chunkIndex(to - 1);
  {
    TChunk& a = fChunks[first];
    a.eraseRuns(from - a.First, std::min<size_t>(to - a.First, a.size()));
  }
  // First still has its old numbering here, which both partial erasures rely on.
  if (last > first) fChunks[last].eraseRuns(0, to - fChunks[last].First);
  // Drop the chunks in between and those left empty.
  const size_t dropFrom = fChunks[first].Slots.empty() ? first : first + 1;
  const size_t dropTo = last > first && !fChunks[last].Slots.empty() ? last : last + 1;
  if (dropTo > dropFrom) fChunks.erase(at(fChunks, dropFrom), at(fChunks, dropTo));
  fSize -= to - from;
  // The old hint may name a chunk that was just dropped.
  fHint = 0;
  renumberFrom(first);
  mergeIfSmall(first);
  // After a merge this index may lie past the end, which mergeIfSmall accepts.
  mergeIfSmall(first + 1);
  cacheHinted();
}

void TDynInfoArray::ShiftFrom(size_t i, int32_t d) {
  if (i >= fSize || d == 0) return;
  const size_t c = chunkIndex(i);
  TChunk& chunk = fChunks[c];
  size_t next = c + 1;
  // From a chunk's first run on, changing Base moves all its runs at once; from the middle, only
  // the later slots are changed one by one.
  if (i == chunk.First) {
    next = c;
  } else {
    for (size_t k = i - chunk.First; k < chunk.size(); ++k) chunk.Slots[k].Offset += d;
  }
  for (; next < fChunks.size(); ++next) fChunks[next].Base += d;
  cacheHinted();  // the cached base may have moved
}

void TDynInfoArray::SetOffset(size_t i, int32_t offset) {
  TChunk& chunk = chunkOf(i);
  chunk.Slots[i - chunk.First].Offset = offset - chunk.Base;  // a cache of the chunk sees it
}

// Growth adds default runs at offset 0; they need real offsets before search can rely on the
// order.
void TDynInfoArray::Resize(size_t n) {
  if (n < fSize) Erase(n, fSize);
  while (fSize < n) PushBack(DynInfoRec{}, 0);
}

}  // namespace zorva
