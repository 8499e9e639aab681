#include "text_model/FormatCache.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <list>
#include <utility>

#include "text_model/DynRecords.h"
#include "text_model/ParAccessors.h"

namespace zorva {

namespace {

constexpr size_t kKeptParagraphs = 4;

struct TRunMark {
  int32_t Offset = 0;
  uint8_t Style = 0;
  bool operator==(const TRunMark&) const = default;
};

// A paragraph's checkpoints with the text and runs they were recorded on.
struct TCacheEntry {
  TLayoutEnvironment Env;
  int32_t ParNb = 0;
  UnicodeString Text;
  std::vector<TRunMark> Runs;
  std::vector<TLayoutCheckpoint> Points;
};

std::list<TCacheEntry>& entries() {
  static std::list<TCacheEntry> kept;
  return kept;
}

std::vector<TRunMark> runMarks(const ParInfo* par) {
  std::vector<TRunMark> marks;
  for (const DynInfoRec& run : GetDynArray(par)) marks.push_back({run.DynOffset, run.DynStyle});
  return marks;
}

// The first offset whose character differs between the recorded text and par's.
int32_t firstTextDifference(const UnicodeString& recorded, const ParInfo* par) {
  const char16_t* text = par->ParText;
  const auto n = static_cast<size_t>(std::min<int64_t>(GetParLength(par), static_cast<int64_t>(recorded.size())));
  if (n == 0) return 0;
  return static_cast<int32_t>(std::mismatch(recorded.begin(), recorded.begin() + static_cast<std::ptrdiff_t>(n), text).first -
                              recorded.begin());
}

// The lowest offset at which a run begins in one list and not (or with another style) in
// the other; the largest offset when the lists agree.
int32_t firstRunDifference(const std::vector<TRunMark>& recorded, const std::vector<TRunMark>& now) {
  const auto [a, b] = std::mismatch(recorded.begin(), recorded.end(), now.begin(), now.end());
  int32_t at = std::numeric_limits<int32_t>::max();
  if (a != recorded.end()) at = a->Offset;
  if (b != now.end()) at = std::min(at, b->Offset);
  return at;
}

}  // namespace

std::vector<TLayoutCheckpoint> TakeValidCheckpoints(const TLayoutEnvironment& env, int32_t parNb,
                                                    const ParInfo* par) {
  auto& kept = entries();
  const auto found = std::find_if(kept.begin(), kept.end(), [&](const TCacheEntry& e) {
    return e.Env.Host == env.Host && e.ParNb == parNb;
  });
  if (found == kept.end()) return {};
  TCacheEntry entry = std::move(*found);
  kept.erase(found);
  if (!(entry.Env == env)) return {};
  // A checkpoint's state depends on the characters up to and including its position and on
  // the runs beginning there or before.
  const int32_t valid = std::min(firstTextDifference(entry.Text, par), firstRunDifference(entry.Runs, runMarks(par)));
  const auto end = std::partition_point(entry.Points.begin(), entry.Points.end(),
                                        [valid](const TLayoutCheckpoint& p) { return p.Pos < valid; });
  entry.Points.erase(end, entry.Points.end());
  return std::move(entry.Points);
}

void StoreCheckpoints(const TLayoutEnvironment& env, int32_t parNb, const ParInfo* par,
                      std::vector<TLayoutCheckpoint> points) {
  auto& kept = entries();
  std::erase_if(kept, [&](const TCacheEntry& e) { return e.Env.Host == env.Host && e.ParNb == parNb; });
  if (points.empty()) return;
  const auto length = static_cast<size_t>(GetParLength(par));
  kept.push_front({env, parNb, UnicodeString(par->ParText, length), runMarks(par), std::move(points)});
  if (kept.size() > kKeptParagraphs) kept.pop_back();
}

TSpaceMetricsMemo& SpaceMetricsMemo() {
  static TSpaceMetricsMemo memo;
  return memo;
}

void DiscardFormatCache() {
  entries().clear();
  SpaceMetricsMemo() = {};
}

}  // namespace zorva
