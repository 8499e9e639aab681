// The RTF exporter's 8-bit form: 7-bit characters as they are, the other characters of
// Windows-1252 below U+20AC as \'hh escapes, every other character as a \u escape.
#pragma once

#include "output/ExportSinks.h"

namespace zorva {

class TRtfLinesSink : public TByteLinesSink {
 public:
  using TByteLinesSink::TByteLinesSink;

 protected:
  void encode(UnicodeView text, std::string& out) override;
};

// The code page the 8-bit form declares.
inline constexpr int kRtfCodePage = 1252;

}  // namespace zorva
