// A view of one paragraph's display lines; owns nothing.
#pragma once

#include <cstdint>

#include "text_model/ParRecords.h"

namespace zorva {

class TLinesList {
 public:
  ParInfo* LLPar = nullptr;  // the paragraph viewed, set by the user of the view

  int32_t getCount() const;
  // n <= 0 counts as 1; a compact paragraph is extended for two lines or more.
  void setCount(int32_t n);
  // Line i; ERangeError "List index out of bounds" outside 0..Count-1. Line 0 of a compact
  // paragraph is a scratch copy refilled on every call.
  LineInfo* GetLinesPointer(int32_t i);
  LineInfo GetItem(int32_t i) { return *GetLinesPointer(i); }
  void SetItem(int32_t i, const LineInfo& line) { *GetLinesPointer(i) = line; }
  int32_t Add(const LineInfo& line);

 private:
  LineInfo scratch_;
};

}  // namespace zorva
