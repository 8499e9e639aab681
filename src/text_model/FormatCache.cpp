#include "text_model/FormatCache.h"

#include <algorithm>
#include <cstddef>
#include <list>
#include <utility>

#include "text_model/DynRecords.h"
#include "text_model/ParAccessors.h"

namespace zorva {

namespace {

constexpr size_t kKeptParagraphs = 4;

// A paragraph's checkpoints with the stamp, length and run count of the paragraph they were
// recorded on.
struct TCacheEntry {
  TLayoutEnvironment Env;
  int32_t ParNb = 0;
  TParStamp Stamp;
  int32_t Length = 0;
  int32_t RunCount = 0;
  std::vector<TLayoutCheckpoint> Points;
  std::optional<TLayoutCheckpoint> End;
};

std::list<TCacheEntry>& entries() {
  static thread_local std::list<TCacheEntry> kept;  // each thread formats its own controls
  return kept;
}

std::list<TCacheEntry>::iterator keptEntry(const IzmModelHost* host, int32_t parNb) {
  auto& kept = entries();
  return std::find_if(kept.begin(), kept.end(), [&](const TCacheEntry& e) { return e.Env.Host == host && e.ParNb == parNb; });
}

// The most recently kept first; a few are kept.
void keepEntry(TCacheEntry entry) {
  auto& kept = entries();
  kept.push_front(std::move(entry));
  if (kept.size() > kKeptParagraphs) kept.pop_back();
}

// Whether the layouts of two paragraphs were kept in the same surroundings, but for how each
// paragraph starts (its style, run and the font and space metrics they select).
bool sameSurroundings(TLayoutEnvironment a, const TLayoutEnvironment& b) {
  a.StartAttrib = b.StartAttrib;
  a.StartRunStyle = b.StartRunStyle;
  a.FontStyle = b.FontStyle;
  a.RunningSpaceWidth = b.RunningSpaceWidth;
  a.SpaceKern = b.SpaceKern;
  return a == b;
}

// The unchanged end of the paragraph in the entry's text and in the present one.
struct TUnchangedEnd {
  int32_t OldFrom = 0;       // the old offset where it begins
  int32_t Shift = 0;         // present offset - old offset
  int32_t RunShift = 0;      // present run index - old run index within it
  int32_t OldRunsBefore = 0;  // old runs beginning before it
  int32_t NewRunsBefore = 0;
};

TUnchangedEnd unchangedEnd(const TCacheEntry& entry, const TUnchangedSpan& same, const ParInfo* par) {
  const int32_t length = GetParLength(par);
  TUnchangedEnd end;
  end.OldFrom = entry.Length - same.Tail;
  end.Shift = length - entry.Length;
  const int32_t runCount = GetDynCount(par);
  end.NewRunsBefore = RunsBefore(GetDynArray(par), end.OldFrom + end.Shift);
  end.OldRunsBefore = entry.RunCount - (runCount - end.NewRunsBefore);
  end.RunShift = runCount - entry.RunCount;
  return end;
}

// Moves a checkpoint of the old text into the present one when the text and runs from its
// position on, and the run in force there, are unchanged; false when they are not.
bool moveIntoPresent(TLayoutCheckpoint& point, const TUnchangedEnd& end) {
  if (point.Pos < end.OldFrom) return false;
  // The run in force at the position decides its style too.
  if (point.Run == 0 ? end.OldRunsBefore != 0 || end.NewRunsBefore != 0 : point.Run - 1 < end.OldRunsBefore)
    return false;
  point.Pos += end.Shift;
  point.Run += end.RunShift;
  if (point.J >= end.OldFrom) point.J += end.Shift;
  return true;
}

}  // namespace

TKeptLayout TakeKeptLayout(const TLayoutEnvironment& env, int32_t parNb, const ParInfo* par) {
  auto& kept = entries();
  const auto found = keptEntry(env.Host, parNb);
  if (found == kept.end()) return {};
  const TCacheEntry entry = std::move(*found);
  kept.erase(found);
  const std::optional<TUnchangedSpan> same = ParUnchangedSince(par, entry.Stamp);
  if (!same || !sameSurroundings(entry.Env, env)) return {};
  // A checkpoint's state depends on the characters up to and including its position, on the
  // runs beginning there or before and on how the paragraph starts; one after the change is
  // met in the state it had, however the paragraph starts.
  TKeptLayout layout;
  const int32_t valid = entry.Env == env ? std::min({same->Prefix, entry.Length, GetParLength(par)}) : 0;
  const auto end = std::partition_point(entry.Points.begin(), entry.Points.end(),
                                        [valid](const TLayoutCheckpoint& p) { return p.Pos < valid; });
  layout.Points.assign(entry.Points.begin(), end);
  if (!entry.End || same->Tail < 0 || same->Tail > std::min(entry.Length, GetParLength(par))) return layout;
  const TUnchangedEnd unchanged = unchangedEnd(entry, *same, par);
  TLayoutCheckpoint last = *entry.End;
  if (!moveIntoPresent(last, unchanged)) return layout;
  for (auto it = end; it != entry.Points.end(); ++it)
    if (TLayoutCheckpoint point = *it; moveIntoPresent(point, unchanged)) layout.Later.push_back(point);
  if (!layout.Later.empty()) layout.End = last;
  return layout;
}

void StoreKeptLayout(const TLayoutEnvironment& env, int32_t parNb, ParInfo* par,
                     std::vector<TLayoutCheckpoint> points, std::optional<TLayoutCheckpoint> end) {
  auto& kept = entries();
  std::erase_if(kept, [&](const TCacheEntry& e) { return e.Env.Host == env.Host && e.ParNb == parNb; });
  if (points.empty()) return;
  TCacheEntry entry;
  entry.Env = env;
  entry.ParNb = parNb;
  entry.Stamp = TakeParStamp(par);
  entry.Length = GetParLength(par);
  entry.RunCount = GetDynCount(par);
  entry.Points = std::move(points);
  entry.End = end;
  keepEntry(std::move(entry));
}

int32_t KeptLayoutTail(const IzmModelHost* host, int32_t parNb, const ParInfo* par) {
  const auto found = keptEntry(host, parNb);
  if (found == entries().end() || !found->End) return -1;
  const std::optional<TUnchangedSpan> same = ParUnchangedSince(par, found->Stamp);
  return same ? same->Tail : -1;
}

void KeepLayoutForTail(const IzmModelHost* host, int32_t parNb, int32_t keptTail, int32_t tailParNb, ParInfo* tailPar,
                       int32_t tailLength) {
  const int32_t tail = std::min(keptTail, tailLength - 1);
  const auto found = keptEntry(host, parNb);
  if (tail <= 0 || found == entries().end()) return;
  TCacheEntry entry = *found;
  auto& kept = entries();
  std::erase_if(kept, [&](const TCacheEntry& e) { return e.Env.Host == host && e.ParNb == tailParNb; });
  entry.ParNb = tailParNb;
  entry.Stamp = TakeParStamp(tailPar);
  // Seen from the entry's text, the tail paragraph is an edit of all before its last units.
  NoteParChange(tailPar, {0, tail});
  keepEntry(std::move(entry));
}

void KeepLayoutForJoin(const IzmModelHost* host, int32_t parNb, ParInfo* par, int32_t nextParNb, int32_t keptNextTail,
                       int32_t tailLength) {
  auto& kept = entries();
  const auto head = keptEntry(host, parNb);
  const auto next = keptEntry(host, nextParNb);
  const int32_t tail = std::min(keptNextTail, tailLength - 1);
  if (head == kept.end() || next == kept.end() || !next->End || tail <= 0 ||
      !sameSurroundings(next->Env, head->Env))
    return;
  const std::optional<TUnchangedSpan> same = ParUnchangedSince(par, head->Stamp);
  if (!same) return;
  const int32_t length = GetParLength(par);
  TCacheEntry joined;
  joined.Env = head->Env;
  joined.ParNb = parNb;
  joined.Length = length;
  joined.RunCount = GetDynCount(par);
  const int32_t valid = std::min({same->Prefix, head->Length, length - tailLength});
  for (const TLayoutCheckpoint& point : head->Points)
    if (point.Pos < valid) joined.Points.push_back(point);
  // The next paragraph's checkpoints in its unchanged units, moved into par with their old
  // widths: they are met after the change.
  const int32_t from = next->Length - tail;
  const int32_t shift = length - next->Length;
  const int32_t runShift = joined.RunCount - next->RunCount;  // the runs among them are the same
  const auto moved = [&](TLayoutCheckpoint point) {
    point.Pos += shift;
    point.J += shift;
    point.Run += runShift;
    return point;
  };
  for (const TLayoutCheckpoint& point : next->Points)
    if (point.Pos >= from) joined.Points.push_back(moved(point));
  if (next->End->Pos >= from) joined.End = moved(*next->End);
  kept.erase(head);
  kept.erase(next);
  // Seen from the checkpoints, par is an edit of all between its valid start and its last
  // units.
  joined.Stamp = TakeParStamp(par);
  NoteParChange(par, {valid, tail});
  keepEntry(std::move(joined));
}

TSpaceMetricsMemo& SpaceMetricsMemo() {
  static thread_local TSpaceMetricsMemo memo;
  return memo;
}

void DiscardFormatCache() {
  entries().clear();
  SpaceMetricsMemo() = {};
}

}  // namespace zorva
