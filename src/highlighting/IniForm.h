// The line form the lists share in ini text: "key=n1,n2,...,n8," with decimal integers.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/core/Strings.h"
#include "platform/core/Types.h"

namespace zorva {

struct IniLine {
  UnicodeView Key;
  UnicodeView Numbers;
};

// Splits line at its last "=": the numbers never hold one, so keys may. A line whose only
// "=" is its first character, or that has none, is not an entry (a comment, a blank line).
std::optional<IniLine> SplitIniLine(UnicodeView line);

// The first count numbers of text, each up to the next "," or the end, converted with
// StrToInt (signed 32-bit decimal, or hexadecimal after "$" or "0x"). A missing, empty or
// malformed number raises EConvertError.
std::vector<int32_t> ReadIniNumbers(UnicodeView text, int count);

// Calls add(key, numbers) for every entry line of iniStrings (null: none), with the first
// count numbers of the line.
void ForEachIniEntry(const TStrings* iniStrings, int count,
                     const std::function<void(UnicodeView key, const std::vector<int32_t>& numbers)>& add);

// Each value in decimal followed by ",".
UnicodeString IniNumbers(std::initializer_list<int64_t> values);

}  // namespace zorva
