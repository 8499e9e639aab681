// How a text file's bytes map to the store's UTF-16 code units, and the line breaks it uses.
#pragma once

#include <array>
#include <cstdint>

#include "text_model/ParagraphsList.h"

namespace zorva {

enum class TTextEncoding : uint8_t {
  EightBit,  // one code unit per byte
  Utf8,
  Utf16LE,
  Utf16BE,
};

struct TTextFormat {
  TTextEncoding encoding = TTextEncoding::EightBit;
  bool byteOrderMark = false;  // the file starts with one and is written back with it
  // 8-bit bytes 0x80–0x9F stand for their Windows-1252 characters (both ways).
  bool windows1252 = false;
};

// The Windows-1252 character of an 8-bit byte (the byte itself outside 0x80–0x9F and where
// Windows-1252 defines none).
char16_t Windows1252ToUnicode(uint8_t byte);
// The inverse; -1 for a character no byte stands for.
int Windows1252FromUnicode(char16_t unit);

// Counts line breaks by the store reader's pairing rule: CR LF and LF CR are one break each,
// CR CR and LF LF two. Feed it the code units in order.
class TLineBreakCounts {
 public:
  void Feed(const char16_t* units, size_t count);
  int64_t Count(TzmsLineBreak kind) const;
  // How many different kinds were seen.
  int KindsSeen() const;
  // The most frequent kind, ties going to the one seen first; fallback when there is none.
  TzmsLineBreak MostFrequent(TzmsLineBreak fallback) const;

 private:
  void record(TzmsLineBreak kind);
  // The counts with a pending single break counted.
  TLineBreakCounts settled() const;

  std::array<int64_t, 4> counts_{};
  std::array<int64_t, 4> firstSeen_{};  // order of first occurrence
  int64_t kindsSeen_ = 0;
  char16_t pending_ = 0;  // a single break that the next unit may turn into a pair
};

// "CR LF", "LF CR", "CR" or "LF".
const char* LineBreakName(TzmsLineBreak kind);

}  // namespace zorva
