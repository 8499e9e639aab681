// Basic string and character types shared by the whole library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorva {

using UnicodeString = std::u16string;      // UTF-16 code units
using AnsiString = std::string;            // 8-bit text (UTF-8 where it is text)
using UnicodeView = std::u16string_view;

// Colours are 32-bit signed; -1 and clNone both mean that no colour is set, values with
// high byte 0xFF are system colours.
using TColor = int32_t;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr bool isNoColor(TColor c) { return c == -1 || c == clNone; }

inline constexpr bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline constexpr bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// UTF-8 <-> UTF-16. Unpaired surrogates and invalid UTF-8 become U+FFFD.
std::string toUtf8(UnicodeView text);
// toUtf8 appended to out.
void AppendUtf8(std::string& out, UnicodeView text);
// Appends the 7-bit units of text from `from` up to the first other one, as bytes; returns
// the index after them.
size_t AppendAsciiRun(std::string& out, UnicodeView text, size_t from);
UnicodeString fromUtf8(std::string_view text);

// Plain ASCII literal to UTF-16, for messages and names.
UnicodeString fromAscii(std::string_view text);

}  // namespace zorva
