/*
 * Removes inline style codes from text, either all of them or only the pairs that cancel within
 * one unbroken run of codes.
 */
#include "text_model/StyleCodes.h"

namespace zorva {

UnicodeString StripCodes(UnicodeView text) {
  UnicodeString out;
  out.reserve(text.size());
  for (char16_t c : text)
    if (!isStyleCode(c)) out += c;
  return out;
}

int64_t FindCancellingCode(UnicodeView text, size_t i) {
  const char16_t code = text[i];
  if (!isStyleCode(code)) return -1;
  for (size_t j = i + 1; j < text.size() && isStyleCode(text[j]); ++j)
    if (text[j] == code) return static_cast<int64_t>(j);
  return -1;
}

bool StripCancellingCodes(UnicodeString& text) {
  bool removed = false;
  size_t i = 0;
  while (i < text.size()) {
    const int64_t j = FindCancellingCode(text, i);
    if (j < 0) {
      ++i;
      continue;
    }
    // The later one goes first, so i stays valid. With codes 2 1 2 1, the 2s go, then the 1s at
    // the same i.
    text.erase(static_cast<size_t>(j), 1);
    text.erase(i, 1);
    removed = true;
  }
  return removed;
}

}  // namespace zorva
