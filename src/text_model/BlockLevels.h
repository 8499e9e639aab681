// Static block levels and collapsed flags held in a paragraph's BlockState and extension.
#pragma once

#include <cstdint>

#include "text_model/ParRecords.h"

namespace zorva {

class TParagraphsList;

// L: the number of static blocks that contain the paragraph (BlockState bits 0..4). Inline:
// folding a block asks for these at every paragraph.
inline int32_t zmsGetParBlockLevel(const ParInfo* par) { return par->BlockState.bits() & 0x1F; }
inline int32_t zmsGetParBlockStartLevel(const ParInfo* par) {
  const int32_t level = zmsGetParBlockLevel(par);
  if (!par->BlockState.contains(zmbStartBlock)) return level;
  if (level == 1) return 0;
  return level - (par->extended() ? par->ParExtra->StartBlockCount : 1);
}
inline int32_t zmsGetParBlockEndLevel(const ParInfo* par) {
  const int32_t level = zmsGetParBlockLevel(par);
  if (!par->BlockState.contains(zmbEndBlock)) return level;
  if (level == 1) return 0;
  return level - (par->extended() ? par->ParExtra->StopBlockCount : 1);
}
// Collapsed state of a level: 1 in zmbCollapsed, 2..33 in BlocksCollapsed.
bool zmsGetParCollapsed(const ParInfo* par, int32_t level);
void SetParCollapsed(ParInfo* par, int32_t level, bool collapsed);
// zmbStartBlock and StartBlockCount so that the start level becomes v (cleared when v >= L).
void SetParBlockStart(ParInfo* par, int32_t v);
void SetParBlockEnd(ParInfo* par, int32_t v);
// Whether any level 1..c is collapsed for the paragraph.
bool IsParHiddenByLevels(const ParInfo* par, int32_t c);

// Whether a dynamic block folded at any level touches the paragraph (its start record or a
// run carries the collapsed flag).
bool HasCollapsedRuns(const ParInfo* par);

// Unfolds the collapsed dynamic block opened by run `opening` of paragraph parNb, as the
// navigator's Expand does, for a caller whose modification pass follows (the parser, before
// it removes or replaces that run).
void ExpandDynBlockOpenedBy(TParagraphsList& list, int32_t parNb, size_t opening);

// What a collapse bar needs of one display line: nesting depth at its start and end, the bar
// columns it needs, and whether the innermost block opening on it is collapsed. Static
// levels when the paragraph has any, else the collapse levels of its dynamic runs.
struct TzmLineLevels {
  int32_t StartLevel = 0;
  int32_t EndLevel = 0;
  int32_t BarLevel = 0;
  bool Collapsed = false;
};
TzmLineLevels zmsGetParLevels(const ParInfo* par, const LineInfo& line);

}  // namespace zorva
