// TTextFileSink: takes the UTF-16 little-endian text a store writes (SaveToStream with Ascii
// false) and writes it to another stream in a file's format, its byte-order mark first.
#pragma once

#include <vector>

#include "platform/core/OutputStream.h"
#include "text_model/TextFileFormat.h"

namespace zorva {

class TTextFileSink : public TOutputStream {
 public:
  // Writes the format's mark at once.
  TTextFileSink(TStream& target, const TTextFormat& format);

  const char* ClassName() const override { return "TTextFileSink"; }
  // Raises EEncodingError for a character the format cannot hold (above U+00FF in 8-bit
  // text, a lone surrogate in UTF-8), so nothing is written in a changed form.
  int64_t Write(const void* buffer, int64_t count) override;
  // Writes what is buffered; call it once the store has written.
  void Flush();

 private:
  void put(char16_t unit);
  void putUtf8(uint32_t code);

  TStream& target_;
  TTextFormat format_;
  std::vector<uint8_t> out_;
  int oddByte_ = -1;         // the first byte of a unit split between two writes
  char16_t highSurrogate_ = 0;  // UTF-8: waiting for its low half
};

}  // namespace zorva
