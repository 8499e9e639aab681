// Upper-casing for case-insensitive matching: ASCII, Unicode simple case mapping, or the
// application's own procedure. Every rule keeps the text's length in UTF-16 units.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Types.h"

namespace zorva {

enum TzmUpperCase : uint8_t { zmuAscii = 0, zmuAnsi = 1, zmuUserDefined = 2 };

// Upper-cases the null-terminated string t in place without changing its length.
using TzmUpperCaseProc = std::function<void(char16_t* t)>;

// The application's upper-casing for zmuUserDefined; empty at start, read at each use.
extern TzmUpperCaseProc UserUpperCaseProc;

// Changes only the letters a to z. A null t is ignored.
void zmAsciiUpper(char16_t* t);
// Unicode simple (one-to-one) upper-case mapping per code point; a character whose upper
// case takes another number of UTF-16 units stays as it is. A null t is ignored.
void zmCharUpper(char16_t* t);
// Replaces each code point c of the null-terminated t by map(c) when both take the same
// number of UTF-16 units; unpaired surrogates are passed to map as they are.
void MapCodePointsInPlace(char16_t* t, char32_t (*map)(char32_t));

// Whether upper-cased text holds key exactly where the text as it stands does, whatever the
// type: key has only ASCII units that are not letters, which the ASCII and the Unicode rules
// map only themselves to, and the application has no procedure of its own.
bool UpperCasingKeeps(UnicodeView key);
// Whether type upper-cases by the ASCII rule at this moment: zmuUserDefined without
// UserUpperCaseProc does.
bool UsesAsciiRule(TzmUpperCase type);
// The procedure for type at this moment.
TzmUpperCaseProc UpperCaseProcFor(TzmUpperCase type);
// A copy of text upper-cased by proc. Text holding NUL characters is handed to proc piece
// by piece between them, so that all of it is upper-cased.
UnicodeString UpperCased(UnicodeView text, const TzmUpperCaseProc& proc);
// The same in place: text is changed to its upper-cased copy.
void UpperCaseInPlace(UnicodeString& text, const TzmUpperCaseProc& proc);
// The same with the procedure for type at this moment.
void UpperCaseInPlace(UnicodeString& text, TzmUpperCase type);

}  // namespace zorva
