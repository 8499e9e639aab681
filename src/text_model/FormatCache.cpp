#include "text_model/FormatCache.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <list>
#include <utility>

#include "text_model/DynRecords.h"
#include "text_model/ParAccessors.h"
#include "text_model/TextScan.h"

namespace zorva {

namespace {

constexpr size_t kKeptParagraphs = 4;

struct TRunMark {
  int32_t Offset = 0;
  uint8_t Style = 0;
};

// A paragraph's checkpoints with the text and runs they were recorded on.
struct TCacheEntry {
  TLayoutEnvironment Env;
  int32_t ParNb = 0;
  UnicodeString Text;
  std::vector<TRunMark> Runs;
  std::vector<TLayoutCheckpoint> Points;
  std::optional<TLayoutCheckpoint> End;
};

// Where the paragraph's present text and runs differ from an entry's: the units and runs
// both share at the start and, moved by the edit, at the end.
struct TChange {
  size_t TextPrefix = 0;
  size_t TextSuffix = 0;
  size_t RunPrefix = 0;
  size_t RunSuffix = 0;
};

// The entry taken last, with its change, until its paragraph's new checkpoints are stored:
// its text and runs are then patched instead of copied again.
struct TPending {
  TCacheEntry Entry;
  TChange Change;
  bool Active = false;
};

std::list<TCacheEntry>& entries() {
  static std::list<TCacheEntry> kept;
  return kept;
}

TPending& pending() {
  static TPending taken;
  return taken;
}

bool sameRun(const TRunMark& mark, const DynInfoRec& run, int32_t shift) {
  return mark.Offset + shift == run.DynOffset && mark.Style == run.DynStyle;
}

TChange findChange(const TCacheEntry& entry, const ParInfo* par) {
  TChange change;
  const char16_t* text = par->ParText;
  const auto length = static_cast<size_t>(GetParLength(par));
  const size_t common = std::min(length, entry.Text.size());
  if (common > 0) {
    change.TextPrefix = CommonPrefixLength(entry.Text.data(), text, common);
    change.TextSuffix = CommonSuffixLength(entry.Text.data() + entry.Text.size(), text + length,
                                           common - change.TextPrefix);
  }
  const TDynInfoArray& runs = GetDynArray(par);
  const size_t commonRuns = std::min(runs.size(), entry.Runs.size());
  size_t& prefix = change.RunPrefix;
  while (prefix < commonRuns && sameRun(entry.Runs[prefix], runs[prefix], 0)) ++prefix;
  const auto shift = static_cast<int32_t>(length) - static_cast<int32_t>(entry.Text.size());
  size_t& suffix = change.RunSuffix;
  while (prefix + suffix < commonRuns &&
         sameRun(entry.Runs[entry.Runs.size() - 1 - suffix], runs[runs.size() - 1 - suffix], shift))
    ++suffix;
  return change;
}

// The lowest offset at which the text or a run differs.
int32_t firstDifference(const TCacheEntry& entry, const TChange& change, const ParInfo* par) {
  auto at = static_cast<int32_t>(change.TextPrefix);
  const TDynInfoArray& runs = GetDynArray(par);
  if (change.RunPrefix < entry.Runs.size()) at = std::min(at, entry.Runs[change.RunPrefix].Offset);
  if (change.RunPrefix < runs.size()) at = std::min(at, runs[change.RunPrefix].DynOffset);
  return at;
}

// Moves a checkpoint of the old text into the present one when the text and runs from its
// position on are unchanged; false when they are not.
bool moveIntoPresent(TLayoutCheckpoint& point, const TCacheEntry& entry, const TChange& change,
                     const ParInfo* par) {
  const auto oldLength = static_cast<int32_t>(entry.Text.size());
  const auto oldRuns = static_cast<int32_t>(entry.Runs.size());
  const int32_t unchangedFrom = oldLength - static_cast<int32_t>(change.TextSuffix);
  // The run in force at the position decides its style too.
  const int32_t firstRunUsed = std::max(point.Run - 1, 0);
  if (point.Pos < unchangedFrom || firstRunUsed < oldRuns - static_cast<int32_t>(change.RunSuffix)) return false;
  if (point.Run == 0 && change.RunSuffix < entry.Runs.size()) return false;
  const int32_t shift = GetParLength(par) - oldLength;
  point.Pos += shift;
  point.Run += static_cast<int32_t>(GetDynArray(par).size()) - oldRuns;
  if (point.J >= unchangedFrom) point.J += shift;
  return true;
}

std::vector<TRunMark> runMarks(const TDynInfoArray& runs, size_t from, size_t to) {
  std::vector<TRunMark> marks;
  marks.reserve(to - from);
  for (size_t i = from; i < to; ++i) marks.push_back({runs[i].DynOffset, runs[i].DynStyle});
  return marks;
}

// Brings the text and run marks of the entry taken last to par's.
void patch(TCacheEntry& entry, const TChange& change, const ParInfo* par) {
  const auto length = static_cast<size_t>(GetParLength(par));
  const size_t oldLength = entry.Text.size();
  entry.Text.replace(change.TextPrefix, oldLength - change.TextSuffix - change.TextPrefix,
                     par->ParText + change.TextPrefix, length - change.TextSuffix - change.TextPrefix);
  const TDynInfoArray& runs = GetDynArray(par);
  std::vector<TRunMark>& marks = entry.Runs;
  const auto first = marks.begin() + static_cast<std::ptrdiff_t>(change.RunPrefix);
  const auto middle = marks.erase(first, marks.end() - static_cast<std::ptrdiff_t>(change.RunSuffix));
  const std::vector<TRunMark> fresh = runMarks(runs, change.RunPrefix, runs.size() - change.RunSuffix);
  const auto moved = marks.insert(middle, fresh.begin(), fresh.end()) + static_cast<std::ptrdiff_t>(fresh.size());
  const auto shift = static_cast<int32_t>(length) - static_cast<int32_t>(oldLength);
  if (shift != 0)
    for (auto it = moved; it != marks.end(); ++it) it->Offset += shift;
}

}  // namespace

TKeptLayout TakeKeptLayout(const TLayoutEnvironment& env, int32_t parNb, const ParInfo* par) {
  auto& kept = entries();
  TPending& taken = pending();
  taken.Active = false;
  const auto found = std::find_if(kept.begin(), kept.end(), [&](const TCacheEntry& e) {
    return e.Env.Host == env.Host && e.ParNb == parNb;
  });
  if (found == kept.end()) return {};
  taken.Entry = std::move(*found);
  kept.erase(found);
  TCacheEntry& entry = taken.Entry;
  taken.Change = findChange(entry, par);
  taken.Active = true;
  if (!(entry.Env == env)) return {};
  // A checkpoint's state depends on the characters up to and including its position and on
  // the runs beginning there or before.
  TKeptLayout layout;
  const int32_t valid = firstDifference(entry, taken.Change, par);
  const auto end = std::partition_point(entry.Points.begin(), entry.Points.end(),
                                        [valid](const TLayoutCheckpoint& p) { return p.Pos < valid; });
  layout.Points.assign(entry.Points.begin(), end);
  if (entry.End && moveIntoPresent(*entry.End, entry, taken.Change, par)) {
    for (auto it = end; it != entry.Points.end(); ++it)
      if (TLayoutCheckpoint point = *it; moveIntoPresent(point, entry, taken.Change, par))
        layout.Later.push_back(point);
    if (!layout.Later.empty()) layout.End = entry.End;
  }
  return layout;
}

void StoreKeptLayout(const TLayoutEnvironment& env, int32_t parNb, const ParInfo* par,
                     std::vector<TLayoutCheckpoint> points, std::optional<TLayoutCheckpoint> end) {
  auto& kept = entries();
  TPending& taken = pending();
  std::erase_if(kept, [&](const TCacheEntry& e) { return e.Env.Host == env.Host && e.ParNb == parNb; });
  const bool patchable = taken.Active && taken.Entry.Env.Host == env.Host && taken.Entry.ParNb == parNb;
  taken.Active = false;
  if (points.empty()) return;
  TCacheEntry entry;
  if (patchable) {
    entry = std::move(taken.Entry);
    patch(entry, taken.Change, par);
  } else {
    entry.Text.assign(par->ParText, static_cast<size_t>(GetParLength(par)));
    const TDynInfoArray& runs = GetDynArray(par);
    entry.Runs = runMarks(runs, 0, runs.size());
  }
  entry.Env = env;
  entry.ParNb = parNb;
  entry.Points = std::move(points);
  entry.End = end;
  kept.push_front(std::move(entry));
  if (kept.size() > kKeptParagraphs) kept.pop_back();
}

TSpaceMetricsMemo& SpaceMetricsMemo() {
  static TSpaceMetricsMemo memo;
  return memo;
}

void DiscardFormatCache() {
  entries().clear();
  pending() = {};
  SpaceMetricsMemo() = {};
}

}  // namespace zorva
