// The widest display line of a document, kept as a count of paragraphs per width: an edit
// or a layout changes a few counts, and the widest is the largest width counted.
#pragma once

#include <cstdint>
#include <map>

#include "text_model/ParRecords.h"

namespace zorva {

// The width of the widest display line a paragraph has stored (laid out or not).
int32_t WidestLineOf(const ParInfo* par);

class TWidestLineTally {
 public:
  void clear() { counts_.clear(); }
  void add(int32_t width, int32_t paragraphs) { counts_[width] += paragraphs; }
  // Takes back paragraphs added with that width before.
  void remove(int32_t width, int32_t paragraphs);
  // 0 when nothing is counted.
  int32_t widest() const { return counts_.empty() ? 0 : counts_.rbegin()->first; }

 private:
  std::map<int32_t, int32_t> counts_;  // width -> paragraphs of that width
};

}  // namespace zorva
