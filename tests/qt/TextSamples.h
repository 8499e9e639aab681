// Real text for the tests that hold the measuring and layout shortcuts to full shaping:
// this machine's C++ headers, the GPL, and a sample of many scripts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "control/ZorvaMemo.h"

namespace zorva::qt::test {

// About `bytes` bytes of the headers below /usr/include (in path order), one byte a unit.
std::u16string HeadersSample(size_t bytes);
// /usr/share/common-licenses/GPL-3.
std::u16string GplText();
// Arabic, Devanagari, combining marks, emoji, Greek, Cyrillic, ligatures, fractions, format
// characters and Turkish and Dutch letters, in a few lines.
std::u16string MixedScriptSample();

// Gives memo text in font at 10 points, wrapped, with style codes on and keywords in bold,
// italic, underlined and struck-out fonts and colours.
void ShowInStyledMemo(TZorvaMemo& memo, const std::u16string& text, const char16_t* font);

// The lines of text (split at CR and LF), empty ones left out.
std::vector<std::u16string> LinesOf(const std::u16string& text);

}  // namespace zorva::qt::test
