/*
 * Re-encodes a stream of UTF-16 little-endian bytes. Write() joins bytes into units, put() turns
 * each unit into the format's bytes in out_, and out_ goes to the target in blocks of 64 KiB or
 * more. Half a unit and a high surrogate may both wait from one Write() to the next. Flush() must
 * come last: it rejects such leftovers and writes the tail of out_, which otherwise never reaches
 * the target.
 */
#include "text_model/TextFileSink.h"

#include <cstdio>

#include "platform/core/Exceptions.h"

namespace zorva {

namespace {

constexpr size_t kFlushBytes = 1 << 16;

[[noreturn]] void raiseUnwritable(char16_t unit, const char* form) {
  char code[8];
  std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(unit));
  throw EEncodingError(std::string("U+") + code + " cannot be written as " + form);
}

}  // namespace

TTextFileSink::TTextFileSink(TStream& target, const TTextFormat& format) : target_(target), format_(format) {
  // The mark is only buffered here and goes out ahead of the first text. 8-bit text has none, even
  // when the flag is set.
  if (!format.byteOrderMark) return;
  switch (format.encoding) {
    case TTextEncoding::Utf8: out_ = {0xEF, 0xBB, 0xBF}; break;
    case TTextEncoding::Utf16LE: out_ = {0xFF, 0xFE}; break;
    case TTextEncoding::Utf16BE: out_ = {0xFE, 0xFF}; break;
    case TTextEncoding::EightBit: break;
  }
}

int64_t TTextFileSink::Write(const void* buffer, int64_t count) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  for (int64_t i = 0; i < count; ++i) {
    if (oddByte_ < 0) {
      oddByte_ = bytes[i];
      continue;
    }
    // The low byte comes first: 0x41 from one call and 0x00 from the next give 0x00 << 8 | 0x41,
    // U+0041.
    put(static_cast<char16_t>(bytes[i] << 8 | oddByte_));
    oddByte_ = -1;
  }
  // Tested once per call, not per unit, so a single large write can grow out_ well past
  // kFlushBytes.
  if (out_.size() >= kFlushBytes) {
    target_.WriteBuffer(out_.data(), static_cast<int64_t>(out_.size()));
    out_.clear();
  }
  position_ += count;
  return count;
}

void TTextFileSink::put(char16_t unit) {
  switch (format_.encoding) {
    case TTextEncoding::EightBit: {
      const int byte = format_.windows1252 ? Windows1252FromUnicode(unit) : unit <= 0xFF ? unit : -1;
      if (byte < 0) raiseUnwritable(unit, "8-bit text");
      out_.push_back(static_cast<uint8_t>(byte));
      break;
    }
    case TTextEncoding::Utf16LE:
      out_.push_back(static_cast<uint8_t>(unit & 0xFF));
      out_.push_back(static_cast<uint8_t>(unit >> 8));
      break;
    case TTextEncoding::Utf16BE:
      out_.push_back(static_cast<uint8_t>(unit >> 8));
      out_.push_back(static_cast<uint8_t>(unit & 0xFF));
      break;
    case TTextEncoding::Utf8:
      if (highSurrogate_ != 0) {
        if (!isLowSurrogate(unit)) raiseUnwritable(highSurrogate_, "UTF-8");
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600, which putUtf8() writes as four
        // bytes.
        putUtf8(0x10000 + ((highSurrogate_ - 0xD800u) << 10) + (unit - 0xDC00u));
        highSurrogate_ = 0;
      } else if (isHighSurrogate(unit)) {
        highSurrogate_ = unit;
      } else if (isLowSurrogate(unit)) {
        raiseUnwritable(unit, "UTF-8");
      } else {
        putUtf8(unit);
      }
      break;
  }
}

void TTextFileSink::putUtf8(uint32_t code) {
  if (code < 0x80) {
    out_.push_back(static_cast<uint8_t>(code));
  } else if (code < 0x800) {
    out_.push_back(static_cast<uint8_t>(0xC0 | code >> 6));
    out_.push_back(static_cast<uint8_t>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    // U+20AC becomes E2 82 AC: the top 4 bits, then 6, then 6.
    out_.push_back(static_cast<uint8_t>(0xE0 | code >> 12));
    out_.push_back(static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F)));
    out_.push_back(static_cast<uint8_t>(0x80 | (code & 0x3F)));
  } else {
    out_.push_back(static_cast<uint8_t>(0xF0 | code >> 18));
    out_.push_back(static_cast<uint8_t>(0x80 | ((code >> 12) & 0x3F)));
    out_.push_back(static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F)));
    out_.push_back(static_cast<uint8_t>(0x80 | (code & 0x3F)));
  }
}

void TTextFileSink::Flush() {
  // Both checks come before the write, so text that ends in half a character raises and leaves the
  // buffered tail unwritten.
  if (highSurrogate_ != 0) raiseUnwritable(highSurrogate_, "UTF-8");
  if (oddByte_ >= 0) throw EWriteError("half a UTF-16 code unit was written");
  target_.WriteBuffer(out_.data(), static_cast<int64_t>(out_.size()));
  out_.clear();
}

}  // namespace zorva
