/*
 * Converts between UTF-16 text and bytes with three kinds of converter: UTF-8, UTF-16 in either
 * byte order, and one byte per character up to a limit. Each shared instance is a function-local
 * static, built on first use, so an encoding can be recognised by its address. GetBufferEncoding
 * links them to raw input by comparing the start of a buffer with their preambles.
 */
#include "platform/core/Encoding.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/core/Exceptions.h"

namespace zorva {

namespace {


// The flag changes GetPreamble alone; GetBytes gives the same bytes either way and does not add
// the mark itself.
class TUTF8Encoding final : public TEncoding {
 public:
  explicit TUTF8Encoding(bool withPreamble) : withPreamble_(withPreamble) {}

  std::vector<uint8_t> GetBytes(UnicodeView chars) const override {
    const std::string bytes = toUtf8(chars);
    return {bytes.begin(), bytes.end()};
  }
  UnicodeString GetChars(const uint8_t* bytes, size_t count) const override {
    return fromUtf8(std::string_view(reinterpret_cast<const char*>(bytes), count));
  }
  std::vector<uint8_t> GetPreamble() const override {
    if (!withPreamble_) return {};
    return {0xEF, 0xBB, 0xBF};
  }
  uint32_t CodePage() const override { return 65001; }
  UnicodeString EncodingName() const override { return u"UTF-8"; }
  bool IsSingleByte() const override { return false; }

 private:
  bool withPreamble_;
};

// Works one UTF-16 unit at a time, so surrogates, paired or not, pass through unchanged in both
// directions.
class TUTF16Encoding final : public TEncoding {
 public:
  explicit TUTF16Encoding(bool bigEndian) : bigEndian_(bigEndian) {}

  std::vector<uint8_t> GetBytes(UnicodeView chars) const override {
    std::vector<uint8_t> out;
    out.reserve(chars.size() * 2);
    for (char16_t c : chars) {
      const auto low = static_cast<uint8_t>(c & 0xFF);
      const auto high = static_cast<uint8_t>(c >> 8);
      // U+20AC goes out as 20 AC in big-endian order and as AC 20 in little-endian order.
      out.push_back(bigEndian_ ? high : low);
      out.push_back(bigEndian_ ? low : high);
    }
    return out;
  }
  // An odd trailing byte is ignored.
  UnicodeString GetChars(const uint8_t* bytes, size_t count) const override {
    UnicodeString out;
    out.reserve(count / 2);
    // Written as i + 1 < count because count - 1 would wrap to a huge value for an empty buffer.
    for (size_t i = 0; i + 1 < count; i += 2) {
      const unsigned first = bytes[i];
      const unsigned second = bytes[i + 1];
      out += static_cast<char16_t>(bigEndian_ ? (first << 8) | second : (second << 8) | first);
    }
    return out;
  }
  std::vector<uint8_t> GetPreamble() const override {
    if (bigEndian_) return {0xFE, 0xFF};
    return {0xFF, 0xFE};
  }
  uint32_t CodePage() const override { return bigEndian_ ? 1201 : 1200; }
  UnicodeString EncodingName() const override { return bigEndian_ ? u"UTF-16BE" : u"UTF-16LE"; }
  bool IsSingleByte() const override { return false; }

 private:
  bool bigEndian_;
};

// One byte per character for the characters 0..maxChar; others become '?'.
class TSingleByteEncoding final : public TEncoding {
 public:
  TSingleByteEncoding(char16_t maxChar, uint32_t codePage, UnicodeView name)
      : maxChar_(maxChar), codePage_(codePage), name_(name) {}

  // A character outside the range, a surrogate pair included, becomes one '?'.
  std::vector<uint8_t> GetBytes(UnicodeView chars) const override {
    std::vector<uint8_t> out;
    out.reserve(chars.size());
    for (size_t i = 0; i < chars.size(); ++i) {
      const char16_t c = chars[i];
      // With the limit 0x7F, U+00E9 fails here and becomes '?'; with 0xFF it goes out as the byte
      // E9. Both limits in use fit in a byte, so the cast loses nothing.
      if (c <= maxChar_) {
        out.push_back(static_cast<uint8_t>(c));
        continue;
      }
      // Steps over the low half, so the pair D83D DE00 gives one '?' instead of two.
      if (isHighSurrogate(c) && i + 1 < chars.size() && isLowSurrogate(chars[i + 1])) ++i;
      out.push_back('?');
    }
    return out;
  }
  UnicodeString GetChars(const uint8_t* bytes, size_t count) const override {
    // Sized in advance because std::transform overwrites existing elements; each byte gives
    // exactly one character.
    UnicodeString out(count, u'?');
    std::transform(bytes, bytes + count, out.begin(),
                   [this](uint8_t b) { return b <= maxChar_ ? static_cast<char16_t>(b) : u'?'; });
    return out;
  }
  std::vector<uint8_t> GetPreamble() const override { return {}; }
  uint32_t CodePage() const override { return codePage_; }
  UnicodeString EncodingName() const override { return name_; }
  bool IsSingleByte() const override { return true; }

 private:
  char16_t maxChar_;
  uint32_t codePage_;
  UnicodeString name_;
};

// TEncoding has no accessor for this one; callers get it through GetEncoding(28591).
TEncoding* latin1() {
  static TSingleByteEncoding instance(0xFF, 28591, u"ISO-8859-1");
  return &instance;
}

// The length test comes before the comparison, so a buffer shorter than the mark is not read past
// its end. An empty prefix counts as no match.
bool startsWith(const uint8_t* buf, size_t len, const std::vector<uint8_t>& prefix) {
  return !prefix.empty() && len >= prefix.size() && std::equal(prefix.begin(), prefix.end(), buf);
}

}  // namespace

// Encodes the whole text just to measure it, so a caller that also needs the bytes should take the
// size from GetBytes.
size_t TEncoding::GetByteCount(UnicodeView chars) const { return GetBytes(chars).size(); }

size_t TEncoding::GetCharCount(const uint8_t* bytes, size_t count) const {
  return GetChars(bytes, count).size();
}

TEncoding* TEncoding::UTF8() {
  static TUTF8Encoding instance(true);
  return &instance;
}

TEncoding* TEncoding::Unicode() {
  static TUTF16Encoding instance(false);
  return &instance;
}

TEncoding* TEncoding::BigEndianUnicode() {
  static TUTF16Encoding instance(true);
  return &instance;
}

TEncoding* TEncoding::ASCII() {
  static TSingleByteEncoding instance(0x7F, 20127, u"US-ASCII");
  return &instance;
}

// A different object from UTF8(), though both report code page 65001: looking that number up with
// GetEncoding returns the instance that has a mark.
TEncoding* TEncoding::ANSI() {
  static TUTF8Encoding instance(false);
  return &instance;
}

TEncoding* TEncoding::GetEncoding(uint32_t codePage) {
  switch (codePage) {
    case 65001: return UTF8();
    case 1200: return Unicode();
    case 1201: return BigEndianUnicode();
    case 20127: return ASCII();
    case 28591: return latin1();
    default: throw EEncodingError("Invalid code page (" + std::to_string(codePage) + ")");
  }
}

// Compares addresses, so a separate encoding object with a standard code page still gives false.
bool TEncoding::IsStandardEncoding(const TEncoding* encoding) {
  return encoding != nullptr && (encoding == UTF8() || encoding == Unicode() ||
                                 encoding == BigEndianUnicode() || encoding == ASCII() ||
                                 encoding == ANSI() || encoding == latin1());
}

size_t TEncoding::GetBufferEncoding(const uint8_t* buf, size_t len, TEncoding*& encoding,
                                    TEncoding* defaultEncoding) {
  // A given encoding is kept even when the buffer starts with another one's mark: UTF-16LE with a
  // buffer starting EF BB BF returns 0.
  if (encoding != nullptr) {
    const std::vector<uint8_t> preamble = encoding->GetPreamble();
    return startsWith(buf, len, preamble) ? preamble.size() : 0;
  }
  // No mark here is the start of another, so the order of candidates does not matter. A buffer FF
  // FE 41 00 selects UTF-16LE and returns 2, the offset of the text.
  for (TEncoding* candidate : {UTF8(), Unicode(), BigEndianUnicode()}) {
    const std::vector<uint8_t> preamble = candidate->GetPreamble();
    if (startsWith(buf, len, preamble)) {
      encoding = candidate;
      return preamble.size();
    }
  }
  // A null defaultEncoding falls back to Default(), so encoding is not null on return.
  encoding = defaultEncoding != nullptr ? defaultEncoding : Default();
  return 0;
}

}  // namespace zorva
