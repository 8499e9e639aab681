/*
 * Reads and resizes a paragraph's display lines, hiding whether the record is compact or extended.
 */
#include "text_model/LinesList.h"

#include "platform/core/Exceptions.h"
#include "text_model/ParAccessors.h"

namespace zorva {

int32_t TLinesList::getCount() const { return GetLineCount(LLPar); }

void TLinesList::setCount(int32_t n) {
  if (n <= 0) n = 1;
  if (!LLPar->extended()) {
    if (n == 1) return;
    SetParExtras(LLPar);
  }
  LLPar->ParExtra->Lines.resize(static_cast<size_t>(n - 1));
}

LineInfo* TLinesList::GetLinesPointer(int32_t i) {
  if (i < 0 || i >= getCount()) throw ERangeError(msg::ListIndexError);
  if (i > 0) return &LLPar->ParExtra->Lines[static_cast<size_t>(i - 1)];
  if (LLPar->extended()) return &LLPar->ParExtra->FirstLine;
  scratch_ = GetFirstLine(LLPar);
  return &scratch_;
}

int32_t TLinesList::Add(const LineInfo& line) {
  const int32_t index = getCount();
  setCount(index + 1);
  SetItem(index, line);
  return index;
}

}  // namespace zorva
