// String and number conversions, trimming and ASCII case handling.
#pragma once

#include <cstdint>

#include "platform/core/Types.h"

namespace zorva {

// Integers from text: optional leading blanks, an optional sign, then decimal digits or a
// hexadecimal form after "$", "0x" or "0X". Decimal values must fit the result type;
// hexadecimal ones may use the whole unsigned range of its width and give the signed value of
// the same bits ("$FFFFFFFF" is -1). Anything else raises EConvertError
// "'TEXT' is not a valid integer value".
int32_t StrToInt(UnicodeView text);
int64_t StrToInt64(UnicodeView text);
int32_t StrToIntDef(UnicodeView text, int32_t defaultValue);
bool TryStrToInt(UnicodeView text, int32_t& value);
bool TryStrToInt64(UnicodeView text, int64_t& value);

UnicodeString IntToStr(int64_t value);
UnicodeString UIntToStr(uint64_t value);
// Upper-case hexadecimal of the value's bits at its own width, padded with zeros to at
// least digits characters: IntToHex(-1, 2) is "FFFFFFFF".
UnicodeString IntToHex(int32_t value, int digits);
UnicodeString IntToHex(uint32_t value, int digits);
UnicodeString IntToHex(int64_t value, int digits);
UnicodeString IntToHex(uint64_t value, int digits);

// Remove blanks and control characters (code units up to 32) from the ends.
UnicodeString Trim(UnicodeView text);
UnicodeString TrimLeft(UnicodeView text);
UnicodeString TrimRight(UnicodeView text);

// Case conversion and comparison of the ASCII letters only; other characters stay as they are.
UnicodeString UpperCase(UnicodeView text);
UnicodeString LowerCase(UnicodeView text);
// Negative, zero or positive as a sorts before, equal to or after b.
int CompareText(UnicodeView a, UnicodeView b);
int CompareStr(UnicodeView a, UnicodeView b);
bool SameText(UnicodeView a, UnicodeView b);

}  // namespace zorva
