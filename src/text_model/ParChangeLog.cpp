/*
 * Keeps a ring of recent change entries per paragraph, each saying how much of the beginning and
 * end survived. TakeParStamp creates the log on demand and returns its current version; edits then
 * report through the Note functions, and ParUnchangedSince takes the minimum over the entries made
 * after the stamp.
 */
#include "text_model/ParChangeLog.h"

#include <algorithm>
#include <atomic>

#include "text_model/ParAccessors.h"
#include "text_model/ParRecords.h"

namespace zorva {

namespace {

uint64_t newLogId() {
  static std::atomic<uint64_t> last{0};
  // Numbering starts at 1, so a default stamp with log 0 matches no log.
  return ++last;
}

}  // namespace

TParChangeLog::TParChangeLog() : fId(newLogId()) {}

void TParChangeLog::Note(const TUnchangedSpan& span) {
  const TUnchangedSpan same{std::max(span.Prefix, 0), std::max(span.Tail, -1)};
  if (fVersion > 0 && fStamped != fVersion) {
    TUnchangedSpan& last = fRecent[(fVersion - 1) % kKept];
    last = {std::min(last.Prefix, same.Prefix), std::min(last.Tail, same.Tail)};
    return;
  }
  fRecent[fVersion % kKept] = same;
  ++fVersion;
}

std::optional<TUnchangedSpan> TParChangeLog::Since(const TParStamp& stamp) const {
  if (stamp.Log != fId || stamp.Version > fVersion || fVersion - stamp.Version > kKept) return std::nullopt;
  TUnchangedSpan same{INT32_MAX, INT32_MAX};
  // Entry v describes the step from version v to v + 1; a stamp of the current version skips the
  // loop and keeps both maxima.
  for (uint64_t v = stamp.Version; v < fVersion; ++v) {
    same.Prefix = std::min(same.Prefix, fRecent[v % kKept].Prefix);
    same.Tail = std::min(same.Tail, fRecent[v % kKept].Tail);
  }
  return same;
}

void NoteParChange(ParInfo* par, const TUnchangedSpan& span) {
  if (par->extended() && par->ParExtra->Changes) par->ParExtra->Changes->Note(span);
}

void NoteRunChange(ParInfo* par, int32_t first, int32_t last) {
  // With length 10 and runs at 3 to 5 changed, the prefix is 3 and the tail 10 - 5 - 1 = 4; a run
  // at the very end gives -1.
  NoteParChange(par, {first, GetParLength(par) - last - 1});
}

void NoteParRewrite(ParInfo* par) { NoteParChange(par, {0, -1}); }

TParStamp TakeParStamp(ParInfo* par) {
  SetParExtras(par);
  auto& log = par->ParExtra->Changes;
  if (!log) log = std::make_unique<TParChangeLog>();
  return log->Stamp();
}

std::optional<TUnchangedSpan> ParUnchangedSince(const ParInfo* par, const TParStamp& stamp) {
  if (!par->extended() || !par->ParExtra->Changes) return std::nullopt;
  return par->ParExtra->Changes->Since(stamp);
}

}  // namespace zorva
