#include "text_model/LayoutMarks.h"

#include <algorithm>
#include <list>
#include <optional>

#include "text_model/ParChangeLog.h"

namespace zorva {

namespace {

constexpr size_t kKeptLines = 4;

struct TMarkEntry {
  TLayoutMarkEnvironment Env;
  TParStamp Stamp;
  TLineMarks Marks;
};

std::list<TMarkEntry>& entries() {
  static thread_local std::list<TMarkEntry> kept;  // each thread lays out its own controls
  return kept;
}

}  // namespace

const TLayoutMark* TLineMarks::AtOrBefore(int32_t offset) const {
  const auto it = std::partition_point(fMarks.begin(), fMarks.end(), [offset](const TLayoutMark& m) { return m.Pos <= offset; });
  return it == fMarks.begin() ? nullptr : &*(it - 1);
}

const TLayoutMark* TLineMarks::EndingBefore(int32_t x) const {
  const auto it = std::partition_point(fMarks.begin(), fMarks.end(), [x](const TLayoutMark& m) { return m.EndsBefore <= x; });
  return it == fMarks.begin() ? nullptr : &*(it - 1);
}

TLineMarks* LineMarksFor(const TLayoutMarkEnvironment& env, const ParInfo* par) {
  auto& kept = entries();
  auto found = std::find_if(kept.begin(), kept.end(), [&](const TMarkEntry& e) {
    // Painting measures on its own canvas: its marks and the caret's are kept apart.
    return e.Env.Host == env.Host && e.Env.Canvas == env.Canvas && e.Env.ParNb == env.ParNb &&
           e.Env.LineStart == env.LineStart;
  });
  if (found == kept.end()) {
    kept.emplace_front();
    if (kept.size() > kKeptLines) kept.pop_back();
    found = kept.begin();
  } else {
    kept.splice(kept.begin(), kept, found);
  }
  TMarkEntry& entry = *found;
  std::vector<TLayoutMark>& marks = entry.Marks.fMarks;
  const std::optional<TUnchangedSpan> same = ParUnchangedSince(par, entry.Stamp);
  if (!same || !(entry.Env == env)) {
    marks.clear();
  } else {
    // A mark's state depends on the text before it and the runs beginning up to it.
    const int32_t valid = same->Prefix;
    std::erase_if(marks, [valid](const TLayoutMark& m) { return m.Pos >= valid; });
  }
  entry.Env = env;
  // Starting a change log changes nothing a reader of the paragraph sees.
  entry.Stamp = TakeParStamp(const_cast<ParInfo*>(par));
  return &entry.Marks;
}

void DiscardLayoutMarks() { entries().clear(); }

}  // namespace zorva
