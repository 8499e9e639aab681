#include "highlighting/UpperCase.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <string>

namespace zorva {

TzmUpperCaseProc UserUpperCaseProc;

void zmAsciiUpper(char16_t* t) {
  if (t == nullptr) return;
  for (; *t != 0; ++t) {
    if (*t >= u'a' && *t <= u'z') *t = static_cast<char16_t>(*t - (u'a' - u'A'));
  }
}

void MapCodePointsInPlace(char16_t* t, char32_t (*map)(char32_t)) {
  if (t == nullptr) return;
  const auto length = static_cast<int32_t>(std::char_traits<char16_t>::length(t));
  for (int32_t i = 0; i < length;) {
    const int32_t start = i;
    UChar32 c = 0;
    U16_NEXT(t, i, length, c);
    const auto mapped = static_cast<UChar32>(map(static_cast<char32_t>(c)));
    if (mapped == c || mapped < 0 || mapped > 0x10FFFF || U16_LENGTH(mapped) != i - start) continue;
    int32_t at = start;
    [[maybe_unused]] UBool error = false;
    U16_APPEND(t, at, length, mapped, error);
  }
}

void zmCharUpper(char16_t* t) {
  MapCodePointsInPlace(t, [](char32_t c) { return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))); });
}

TzmUpperCaseProc UpperCaseProcFor(TzmUpperCase type) {
  if (type == zmuAnsi) return zmCharUpper;
  if (type == zmuUserDefined && UserUpperCaseProc) return UserUpperCaseProc;
  return zmAsciiUpper;
}

UnicodeString UpperCased(UnicodeView text, const TzmUpperCaseProc& proc) {
  UnicodeString copy(text);
  UpperCaseInPlace(copy, proc);
  return copy;
}

namespace {
// Unit by unit, NUL characters included: one loop the compiler vectorises.
void asciiUpperInPlace(UnicodeString& text) {
  for (char16_t& c : text) c = static_cast<char16_t>(c - (c >= u'a' && c <= u'z' ? u'a' - u'A' : 0));
}
}  // namespace

void UpperCaseInPlace(UnicodeString& text, TzmUpperCase type) {
  if (type == zmuAscii || (type == zmuUserDefined && !UserUpperCaseProc)) asciiUpperInPlace(text);
  else UpperCaseInPlace(text, UpperCaseProcFor(type));
}

void UpperCaseInPlace(UnicodeString& text, const TzmUpperCaseProc& proc) {
  if (const auto* target = proc.target<void (*)(char16_t*)>(); target != nullptr && *target == zmAsciiUpper) {
    asciiUpperInPlace(text);
    return;
  }
  // The string's own terminator ends the last piece.
  for (size_t start = 0; start < text.size();) {
    const size_t nul = text.find(u'\0', start);
    const size_t end = nul == UnicodeString::npos ? text.size() : nul;
    if (end > start) proc(text.data() + start);
    start = end + 1;
  }
}

}  // namespace zorva
