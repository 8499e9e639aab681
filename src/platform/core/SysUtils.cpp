/*
 * Converts between UTF-16 text and integers, trims text and folds ASCII case, keeping no state
 * between calls. The functions that read numbers share parseInteger, which handles both widths in
 * unsigned 64-bit arithmetic; its callers differ in whether a failure becomes false, an exception
 * or a default. In the other direction, the IntToHex overloads reduce their argument to unsigned
 * bits of its own width before hexOf turns them into digits.
 */
#include "platform/core/SysUtils.h"

#include <algorithm>
#include <string>

#include "platform/core/Exceptions.h"

namespace zorva {

namespace {

// Narrower than isTrimmed: a line feed before a number makes the conversion fail, although Trim
// would remove it.
bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool isTrimmed(char16_t c) { return c <= u' '; }

// Skips "$", "0x" or "0X" at position i; true when one was there.
bool skipHexPrefix(UnicodeView text, size_t& i) {
  if (i < text.size() && text[i] == u'$') {
    ++i;
    return true;
  }
  if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    i += 2;
    return true;
  }
  return false;
}

// The final test against base rejects letters in decimal text: 'a' gives 10, which is not below
// 10, so the result is -1.
int digitValue(char16_t c, unsigned base) {
  int digit = -1;
  if (c >= u'0' && c <= u'9') digit = c - u'0';
  else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
  else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
  return digit < static_cast<int>(base) ? digit : -1;
}

// Reads an integer of the given bit width (32 or 64) and returns it sign-extended.
bool parseInteger(UnicodeView text, unsigned width, int64_t& value) {
  size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  const bool hex = skipHexPrefix(text, i);
  // Rejects empty text, a lone sign and a bare prefix such as "0x", which the loop below would
  // otherwise accept as 0.
  if (i == text.size()) return false;

  // Width 64 is a separate case because shifting a 64-bit value by 64 is undefined.
  const uint64_t widthMask = width == 64 ? ~uint64_t{0} : (uint64_t{1} << width) - 1;
  // At width 32 a decimal may reach 2147483647, or 2147483648 after a minus so that the lowest
  // value can be read.
  const uint64_t limit = hex ? widthMask : (widthMask >> 1) + (negative ? 1 : 0);
  const unsigned base = hex ? 16 : 10;
  uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = digitValue(text[i], base);
    // Tests before multiplying, so magnitude cannot overflow. With limit 2147483647 and magnitude
    // 214748364, digit 7 passes because 2147483640 / 10 is 214748364; digit 8 fails because
    // 2147483639 / 10 is 214748363.
    if (digit < 0 || magnitude > (limit - static_cast<uint64_t>(digit)) / base) return false;
    magnitude = magnitude * base + static_cast<uint64_t>(digit);
  }
  // Unsigned negation wraps, and the mask cuts the result to the width: "-1" at width 32 gives
  // 0xFFFFFFFF. A sign before a hexadecimal form works the same way.
  uint64_t bits = (negative ? 0 - magnitude : magnitude) & widthMask;
  // Copies the sign bit into the upper half, so 0xFFFFFFFF at width 32 becomes 64 one bits, which
  // is -1.
  if (width < 64 && ((bits >> (width - 1)) & 1) != 0) bits |= ~widthMask;
  // Reached only on success, so a failed parse leaves the caller's value as it was.
  value = static_cast<int64_t>(bits);
  return true;
}

[[noreturn]] void raiseConvertError(UnicodeView text) {
  throw EConvertError(u"'" + UnicodeString(text) + u"' is not a valid integer value");
}

UnicodeString hexOf(uint64_t bits, int digits) {
  UnicodeString out;
  // Digits are collected lowest first and reversed at the end. Testing after the body lets zero
  // give "0".
  do {
    out += u"0123456789ABCDEF"[bits & 0xF];
    bits >>= 4;
  } while (bits != 0);
  // Padding goes on before the reversal to end up in front: 0x1F with digits 4 goes from "F1" to
  // "F100" to "001F". Comparing as int keeps a negative digits from padding.
  if (digits > static_cast<int>(out.size())) out.append(static_cast<size_t>(digits) - out.size(), u'0');
  std::reverse(out.begin(), out.end());
  return out;
}

char16_t upperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }
char16_t lowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

template <typename Map>
UnicodeString mapped(UnicodeView text, Map map) {
  UnicodeString out(text);
  std::transform(out.begin(), out.end(), out.begin(), map);
  return out;
}

}  // namespace

bool TryStrToInt(UnicodeView text, int32_t& value) {
  int64_t wide = 0;
  if (!parseInteger(text, 32, wide)) return false;
  value = static_cast<int32_t>(wide);
  return true;
}

bool TryStrToInt64(UnicodeView text, int64_t& value) { return parseInteger(text, 64, value); }

int32_t StrToInt(UnicodeView text) {
  int32_t value = 0;
  if (!TryStrToInt(text, value)) raiseConvertError(text);
  return value;
}

int64_t StrToInt64(UnicodeView text) {
  int64_t value = 0;
  if (!TryStrToInt64(text, value)) raiseConvertError(text);
  return value;
}

int32_t StrToIntDef(UnicodeView text, int32_t defaultValue) {
  int32_t value = 0;
  return TryStrToInt(text, value) ? value : defaultValue;
}

UnicodeString IntToStr(int64_t value) { return fromAscii(std::to_string(value)); }
UnicodeString UIntToStr(uint64_t value) { return fromAscii(std::to_string(value)); }

// Without the cast to 32 bits first, -1 would widen to 64 one bits and give sixteen digits instead
// of eight.
UnicodeString IntToHex(int32_t value, int digits) { return hexOf(static_cast<uint32_t>(value), digits); }
UnicodeString IntToHex(uint32_t value, int digits) { return hexOf(value, digits); }
UnicodeString IntToHex(int64_t value, int digits) { return hexOf(static_cast<uint64_t>(value), digits); }
UnicodeString IntToHex(uint64_t value, int digits) { return hexOf(value, digits); }

UnicodeString TrimLeft(UnicodeView text) {
  const auto first = std::find_if_not(text.begin(), text.end(), isTrimmed);
  return UnicodeString(first, text.end());
}

UnicodeString TrimRight(UnicodeView text) {
  // base() of the reverse iterator points just past the last kept character. If nothing is kept it
  // equals begin(), which gives an empty string.
  const auto last = std::find_if_not(text.rbegin(), text.rend(), isTrimmed);
  return UnicodeString(text.begin(), last.base());
}

UnicodeString Trim(UnicodeView text) { return TrimRight(TrimLeft(text)); }

UnicodeString UpperCase(UnicodeView text) { return mapped(text, upperAscii); }
UnicodeString LowerCase(UnicodeView text) { return mapped(text, lowerAscii); }

int CompareText(UnicodeView a, UnicodeView b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    // Folding to upper case decides the order against the characters between the two alphabets:
    // "_" (0x5F) sorts after every letter.
    const int diff = upperAscii(a[i]) - upperAscii(b[i]);
    if (diff != 0) return diff;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int CompareStr(UnicodeView a, UnicodeView b) { return a.compare(b); }

bool SameText(UnicodeView a, UnicodeView b) { return a.size() == b.size() && CompareText(a, b) == 0; }

}  // namespace zorva
