// What a paragraph's recent changes left as it was, for results kept from its text and runs
// (layout checkpoints): a reader takes a stamp and later asks what is still the same since.
// "The same" covers the text and the runs' offsets, styles, levels and key indexes (what
// formatting and layout read); key lengths kept in runs for the parser are not followed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace zorva {

struct ParInfo;

struct TParStamp {
  uint64_t Log = 0;  // 0: no log
  uint64_t Version = 0;
};

// The units before Prefix and the last Tail units (Tail -1: not even a run beginning at the
// very end) are what they were, and so are the runs beginning among them, moved with them.
struct TUnchangedSpan {
  int32_t Prefix = 0;
  int32_t Tail = 0;
};

class TParChangeLog {
 public:
  TParChangeLog();

  // Changes between two stamps share one entry: only what stayed the same since a stamp is
  // ever asked.
  void Note(const TUnchangedSpan& span);
  TParStamp Stamp() const {
    fStamped = fVersion;
    return {fId, fVersion};
  }
  // What stayed the same since stamp; nothing when the stamp is another log's or older than
  // the stamped changes kept.
  std::optional<TUnchangedSpan> Since(const TParStamp& stamp) const;

 private:
  static constexpr uint64_t kKept = 32;
  uint64_t fId;
  uint64_t fVersion = 0;
  mutable uint64_t fStamped = UINT64_MAX;  // the version stamped last
  std::array<TUnchangedSpan, kKept> fRecent{};
};

// Records a change of par's text or runs that left span as it was; nothing when no reader
// took a stamp of the paragraph.
void NoteParChange(ParInfo* par, const TUnchangedSpan& span);
// A change of runs beginning at offsets first..last (the text unchanged).
void NoteRunChange(ParInfo* par, int32_t first, int32_t last);
// Everything may have changed.
void NoteParRewrite(ParInfo* par);
// The paragraph's stamp; starts its log (giving it an extension record) when it has none.
TParStamp TakeParStamp(ParInfo* par);
// What stayed the same since stamp, when the paragraph's log still knows.
std::optional<TUnchangedSpan> ParUnchangedSince(const ParInfo* par, const TParStamp& stamp);

}  // namespace zorva
