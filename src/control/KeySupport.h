// What the key handlers share: character boundaries that keep a surrogate pair whole, blanks
// at a line's start and end.
#pragma once

#include <cstdint>

#include "platform/core/Types.h"

namespace zorva {

class TZorvaMemo;

constexpr bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The start of the character that ends at offset (0 < offset <= size): a valid surrogate pair
// is one character.
inline int32_t PreviousCharStart(UnicodeView text, int32_t offset) {
  const auto i = static_cast<size_t>(offset);
  if (i >= 2 && IsLowSurrogate(text[i - 1]) && IsHighSurrogate(text[i - 2])) return offset - 2;
  return offset - 1;
}

// The end of the character that starts at offset (offset < size).
inline int32_t NextCharEnd(UnicodeView text, int32_t offset) {
  const auto i = static_cast<size_t>(offset);
  if (i + 1 < text.size() && IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1])) return offset + 2;
  return offset + 1;
}

// The offset after the last character that is not a blank (0 when all are blanks).
inline int32_t EndOfNonBlanks(UnicodeView text) {
  size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) --end;
  return static_cast<int32_t>(end);
}

// The number of blanks the text starts with.
inline int32_t LeadingBlanks(UnicodeView text) {
  size_t n = 0;
  while (n < text.size() && IsBlank(text[n])) ++n;
  return static_cast<int32_t>(n);
}

// Formats the paragraph unless it is formatted.
void FormatIfNeeded(TZorvaMemo& memo, int32_t par);

}  // namespace zorva
