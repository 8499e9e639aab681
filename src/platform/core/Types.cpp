/*
 * Converts text between UTF-16 and UTF-8 and widens ASCII to UTF-16. Both conversions work through
 * single code points, with a shortcut for ASCII. Malformed input does not fail: it yields U+FFFD
 * and conversion goes on.
 */
#include "platform/core/Types.h"

namespace zorva {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Spreads the bits over one to four bytes, six in each continuation byte: U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Code points from 0x10000 become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, giving D83D
// and DE00.
void appendUtf16(UnicodeString& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}
}  // namespace

size_t AppendAsciiRun(std::string& out, UnicodeView text, size_t from) {
  size_t end = from;
  while (end < text.size() && text[end] < 0x80) ++end;
  const size_t at = out.size();
  out.resize(at + (end - from));
  char* to = out.data() + at;
  for (size_t k = from; k < end; ++k) *to++ = static_cast<char>(text[k]);
  return end;
}

void AppendUtf8(std::string& out, UnicodeView text) {
  size_t i = 0;
  // Each pass copies an ASCII run, possibly empty, then converts one other character.
  while ((i = AppendAsciiRun(out, text, i)) < text.size()) {
    char32_t c = text[i];
    // Only a complete pair takes two units. A high surrogate without its partner is replaced
    // alone, and the next unit is examined afresh.
    if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (isLowSurrogate(text[i]) || isHighSurrogate(text[i])) {
      c = kReplacement;
    }
    appendUtf8(out, c);
    ++i;
  }
}

std::string toUtf8(UnicodeView text) {
  std::string out;
  out.reserve(text.size());
  AppendUtf8(out, text);
  return out;
}

UnicodeString fromUtf8(std::string_view text) {
  // The least code point allowed for each number of continuation bytes. It rejects overlong forms:
  // C0 80 decodes to 0, below 0x80.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  UnicodeString out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    int extra;
    char32_t cp;
    if (b < 0x80) {
      out += static_cast<char16_t>(b);
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, cp = b & 0x07;
    } else {
      extra = 0, cp = kReplacement;
    }
    bool ok = extra > 0;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + k >= text.size()) {
        ok = false;
        break;
      }
      const auto cont = static_cast<unsigned char>(text[i + k]);
      if ((cont & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (cont & 0x3F);
    }
    if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      appendUtf16(out, kReplacement);
      // Only one byte is skipped, so a valid character right after a broken sequence is still
      // found. A truncated E2 82 therefore gives two U+FFFD.
      ++i;
      continue;
    }
    appendUtf16(out, cp);
    i += extra + 1;
  }
  return out;
}

UnicodeString fromAscii(std::string_view text) {
  return UnicodeString(text.begin(), text.end());
}

}  // namespace zorva
