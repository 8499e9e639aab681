#include "control/WidestLineTally.h"

#include <algorithm>

#include "text_model/ParAccessors.h"

namespace zorva {

int32_t WidestLineOf(const ParInfo* par) {
  int32_t widest = GetFirstLine(par).LineWidth;
  if (par->extended())
    for (const LineInfo& line : par->ParExtra->Lines) widest = std::max(widest, line.LineWidth);
  return widest;
}

void TWidestLineTally::remove(int32_t width, int32_t paragraphs) {
  const auto it = counts_.find(width);
  if (it == counts_.end()) return;
  it->second -= paragraphs;
  if (it->second <= 0) counts_.erase(it);
}

}  // namespace zorva
