/*
 * Picks the style bits for a piece of text from the active run or, without one, the static style.
 */
#include "text_model/ExtFontStyles.h"

#include "text_model/ParRecords.h"

namespace zorva {

int32_t AttrToExtFontStyles(TZorvaFontStyles fontStyles, TZorvaFontStyles staticAttrib, int32_t dynAttrib) {
  if ((dynAttrib & kDynActive) == 0) return (staticAttrib.bits() ^ fontStyles.bits()) & 0x3F;
  constexpr int32_t kStrikeAndHighlight = 0x18;
  const int32_t high = dynAttrib & ~0xFF;
  // For 0x9B both bits are set: 0x9B & 0x27 is 0x03, and the result is 0x83.
  if ((dynAttrib & kStrikeAndHighlight) == kStrikeAndHighlight) return high | (dynAttrib & 0x27) | kExtSpecUnderline;
  return high | (dynAttrib & 0x3F);
}

}  // namespace zorva
