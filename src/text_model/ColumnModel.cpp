/*
 * Converts between character offsets and columns by walking the paragraph from its start. Both
 * directions step through columnAfter, so they agree on tabs and style codes; ColToExtra combines
 * them.
 */
#include "text_model/ColumnModel.h"

#include <algorithm>

#include "text_model/ParAccessors.h"
#include "text_model/StyleCodes.h"

namespace zorva {

namespace {

int32_t columnAfter(int32_t col, char16_t c, int32_t tabStops, bool staticFormat) {
  // With tabStops 8, a tab at column 3 leads to 8 and one at column 8 leads to 16.
  if (c == u'\t') return tabStops > 0 ? (col / tabStops + 1) * tabStops : col + 1;
  if (staticFormat && isStyleCode(c)) return col;
  return col + 1;
}

}  // namespace

int32_t OffsetToCol(const ParInfo* par, int32_t offset, int32_t tabStops, bool staticFormat) {
  const char16_t* text = par->ParText;
  const int32_t end = std::clamp(offset, 0, GetParLength(par));
  int32_t col = 0;
  for (int32_t i = 0; i < end; ++i) col = columnAfter(col, text[i], tabStops, staticFormat);
  return col;
}

int32_t ColToOffset(const ParInfo* par, int32_t col, int32_t tabStops, bool staticFormat) {
  const char16_t* text = par->ParText;
  const int32_t length = GetParLength(par);
  int32_t current = 0;
  for (int32_t i = 0; i < length; ++i) {
    if (current >= col) return i;
    const int32_t next = columnAfter(current, text[i], tabStops, staticFormat);
    // Only a tab can jump past col. For "a", tab, "b" with tabStops 8, column 5 gives offset 1,
    // and ColToExtra returns 5 - 1 = 4.
    if (next > col) return i;
    current = next;
  }
  return length;
}

int32_t ColToExtra(const ParInfo* par, int32_t col, int32_t tabStops, bool staticFormat) {
  return col - OffsetToCol(par, ColToOffset(par, col, tabStops, staticFormat), tabStops, staticFormat);
}

}  // namespace zorva
