// Inline style codes: single characters in the text that toggle a static style.
#pragma once

#include <cstdint>

#include "platform/core/Set.h"
#include "platform/core/Types.h"

namespace zorva {

enum TZorvaFontStyle : uint8_t {
  zfsBold = 0,
  zfsItalic = 1,
  zfsUnderline = 2,
  zfsStrikeOut = 3,
  zfsHighlight = 4,
  zfsAltFont = 5,
};
using TZorvaFontStyles = TSet<TZorvaFontStyle, uint8_t>;

inline constexpr char16_t kCodeItalic = 1;
inline constexpr char16_t kCodeBold = 2;
inline constexpr char16_t kCodeHighlight = 3;
inline constexpr char16_t kCodeAltFont = 4;
inline constexpr char16_t kCodeUnderline = 21;

constexpr bool isStyleCode(char16_t c) { return (c >= 1 && c <= 4) || c == kCodeUnderline; }

// Toggles the style a code stands for; any other character changes nothing.
constexpr void XORStyleCode(TZorvaFontStyles& styles, char16_t c) {
  switch (c) {
    case kCodeItalic: styles.toggle(zfsItalic); break;
    case kCodeBold: styles.toggle(zfsBold); break;
    case kCodeHighlight: styles.toggle(zfsHighlight); break;
    case kCodeAltFont: styles.toggle(zfsAltFont); break;
    case kCodeUnderline: styles.toggle(zfsUnderline); break;
    default: break;
  }
}

// The text without any style code.
UnicodeString StripCodes(UnicodeView text);

// Index of the second code of a cancelling pair starting at text[i] (a code that occurs
// again within the run of codes directly behind it), or -1 when text[i] starts none.
int64_t FindCancellingCode(UnicodeView text, size_t i);

// Removes cancelling pairs in place: scanning from the start, each code that occurs again
// in the run of codes right behind it is deleted with that occurrence and the same place is
// examined again. Returns whether anything was removed.
bool StripCancellingCodes(UnicodeString& text);

}  // namespace zorva
