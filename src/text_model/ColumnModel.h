// Columns of a paragraph for column (block) selection: every character is one column, a tab
// advances to the next multiple of tabStops (one column when tabStops <= 0) and, with
// staticFormat, style codes take no column.
#pragma once

#include <cstdint>

#include "text_model/ParRecords.h"

namespace zorva {

// The column of the character at offset (clamped to the paragraph).
int32_t OffsetToCol(const ParInfo* par, int32_t offset, int32_t tabStops, bool staticFormat);
// The offset of the character at column col: where the column reaches col, the tab that
// spans col, or the paragraph length when col lies beyond the end.
int32_t ColToOffset(const ParInfo* par, int32_t col, int32_t tabStops, bool staticFormat);
// How far col lies beyond the character boundary ColToOffset finds (inside a tab, or past
// the paragraph end).
int32_t ColToExtra(const ParInfo* par, int32_t col, int32_t tabStops, bool staticFormat);

}  // namespace zorva
