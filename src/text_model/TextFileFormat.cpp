/*
 * Converts between bytes and UTF-16 units for 8-bit text through one 32-entry table, and tallies
 * line breaks. TLineBreakCounts takes units in order and holds back a CR or LF until the next unit
 * shows whether the two form a pair. Its queries count that held break in a copy, so they may be
 * asked between two calls of Feed().
 */
#include "text_model/TextFileFormat.h"

namespace zorva {

namespace {

// 0x80–0x9F; 0 where Windows-1252 leaves the byte undefined.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

TzmsLineBreak singleBreak(char16_t c) { return c == 10 ? zsbLF : zsbCR; }

}  // namespace

char16_t Windows1252ToUnicode(uint8_t byte) {
  if (byte < 0x80 || byte > 0x9F) return byte;
  const char16_t mapped = kWindows1252High[byte - 0x80];
  return mapped != 0 ? mapped : byte;
}

int Windows1252FromUnicode(char16_t unit) {
  for (int i = 0; i < 32; ++i)
    if (kWindows1252High[i] == unit) return 0x80 + i;
  // Of the units 0x80–0x9F only those with a 0 in the table have a byte: 0x81 gives 0x81, but 0x80
  // gives -1, since that byte reads as U+20AC.
  if (unit >= 0x80 && unit <= 0x9F) return kWindows1252High[unit - 0x80] == 0 ? unit : -1;
  return unit <= 0xFF ? unit : -1;
}

void TLineBreakCounts::Feed(const char16_t* units, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const char16_t c = units[i];
    const bool isBreak = c == 10 || c == 13;
    // For CR LF LF the CR waits, the first LF completes zsbCRLF and clears pending_, and the
    // second LF waits as a new break.
    if (pending_ != 0) {
      if (isBreak && c != pending_) {
        record(c == 10 ? zsbCRLF : zsbLFCR);
        pending_ = 0;
        continue;
      }
      record(singleBreak(pending_));
    }
    pending_ = isBreak ? c : 0;
  }
}

void TLineBreakCounts::record(TzmsLineBreak kind) {
  // Ranks start at 1 in order of appearance; MostFrequent() gives a tie to the lower rank.
  if (counts_[kind]++ == 0) firstSeen_[kind] = ++kindsSeen_;
}

TLineBreakCounts TLineBreakCounts::settled() const {
  TLineBreakCounts counts = *this;
  if (counts.pending_ != 0) counts.record(singleBreak(counts.pending_));
  counts.pending_ = 0;
  return counts;
}

int64_t TLineBreakCounts::Count(TzmsLineBreak kind) const { return settled().counts_[kind]; }

int TLineBreakCounts::KindsSeen() const { return static_cast<int>(settled().kindsSeen_); }

TzmsLineBreak TLineBreakCounts::MostFrequent(TzmsLineBreak fallback) const {
  const TLineBreakCounts counts = settled();
  int best = -1;
  for (int kind = 0; kind < 4; ++kind) {
    if (counts.counts_[kind] == 0) continue;
    if (best < 0 || counts.counts_[kind] > counts.counts_[best] ||
        (counts.counts_[kind] == counts.counts_[best] && counts.firstSeen_[kind] < counts.firstSeen_[best]))
      best = kind;
  }
  return best < 0 ? fallback : static_cast<TzmsLineBreak>(best);
}

const char* LineBreakName(TzmsLineBreak kind) {
  // Indexed by the enum's value, so the order here must follow it.
  static constexpr const char* kNames[] = {"CR LF", "LF CR", "CR", "LF"};
  return kNames[kind];
}

}  // namespace zorva
