// The style a piece of text is measured and painted with: the static style combined with
// the dynamic run in force.
#pragma once

#include <cstdint>

#include "text_model/StyleCodes.h"

namespace zorva {

// Bit 7 of an extended style: the special (wavy) underline.
inline constexpr int32_t kExtSpecUnderline = 0x80;
// Bit 4 of an extended style: highlight colours only, no change of metrics.
inline constexpr int32_t kExtHighlight = 0x10;

// fontStyles: the style bits of the control's Font. dynAttrib: the run's DynStyle in the low
// byte. An active run (bit 7) replaces the static style: its bits 0 to 5, except that
// strikeout together with highlight asks for the special underline instead of both; the
// high byte of dynAttrib is kept. Otherwise the static style toggles the font's styles.
int32_t AttrToExtFontStyles(TZorvaFontStyles fontStyles, TZorvaFontStyles staticAttrib, int32_t dynAttrib);

}  // namespace zorva
