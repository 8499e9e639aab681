// Basic string and character types shared by the whole library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorva {

using UnicodeString = std::u16string;      // UTF-16 code units
using AnsiString = std::string;            // 8-bit text (UTF-8 where it is text)
using UnicodeView = std::u16string_view;

// UTF-8 <-> UTF-16. Unpaired surrogates and invalid UTF-8 become U+FFFD.
std::string toUtf8(UnicodeView text);
UnicodeString fromUtf8(std::string_view text);

// Plain ASCII literal to UTF-16, for messages and names.
UnicodeString fromAscii(std::string_view text);

}  // namespace zorva
