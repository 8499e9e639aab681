// Static collapsible blocks of the store: making, removing, collapsing and expanding them.
#include <algorithm>

#include "platform/core/Exceptions.h"
#include "text_model/BlockLevels.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParagraphsList.h"

namespace zorva {

namespace {
constexpr int32_t kMaxBlockLevel = 31;

// Replaces the low five bits and keeps the flags above them; a level outside 0..31 would spill
// into those flags.
void setParLevel(ParInfo* par, int32_t level) {
  par->BlockState = TBlockStates::fromBits(static_cast<uint8_t>((par->BlockState.bits() & ~0x1F) | level));
  if (level >= 2) SetParExtras(par);
}

// Inserts a not-collapsed level after level `depth` into the paragraph's collapsed flags.
void insertCollapsedLevel(ParInfo* par, int32_t depth, int32_t oldLevel) {
  // Runs from the deepest level down so that no flag is overwritten unread: depth 1 and oldLevel 3
  // move 3 to 4 and 2 to 3, then clear 2.
  for (int32_t k = oldLevel; k > depth; --k) SetParCollapsed(par, k + 1, zmsGetParCollapsed(par, k));
  SetParCollapsed(par, depth + 1, false);
}
}  // namespace

void TParagraphsList::MakeCollapsibleBlock(int32_t StartPar, int32_t StopPar) {
  if (StartPar < 0 || StopPar >= fCount || StartPar >= StopPar) return;
  // Blocks around both ends: those holding the new block; the others must lie inside it.
  int32_t around = zmsGetParBlockLevel(par(StartPar)), deepest = around;
  // An end level is the nesting that carries on into the next paragraph, so the minimum leaves the
  // blocks that span the whole range.
  for (int32_t p = StartPar; p < StopPar; ++p) {
    around = std::min(around, zmsGetParBlockEndLevel(par(p)));
    deepest = std::max(deepest, zmsGetParBlockLevel(par(p + 1)));
  }
  // With a block over paragraphs 2..5, a new one over 4..7 gives around 0 while paragraph 4 has
  // start level 1, so this throws before any record changes.
  if (zmsGetParBlockStartLevel(par(StartPar)) > around || zmsGetParBlockEndLevel(par(StopPar)) > around)
    throw Exception("A collapsible block cannot cross another block");
  if (deepest >= kMaxBlockLevel) return;
  for (int32_t p = StartPar; p <= StopPar; ++p) {
    ParInfo* record = par(p);
    const int32_t level = zmsGetParBlockLevel(record);
    // Both levels are read before setParLevel changes the level they derive from. The new block is
    // open across each gap inside the range, hence the 1 added except at its outer ends.
    const int32_t startLevel = zmsGetParBlockStartLevel(record) + (p == StartPar ? 0 : 1);
    const int32_t endLevel = zmsGetParBlockEndLevel(record) + (p == StopPar ? 0 : 1);
    setParLevel(record, level + 1);
    insertCollapsedLevel(record, around, level);
    SetParBlockStart(record, startLevel);
    SetParBlockEnd(record, endLevel);
  }
  ExtendMods(StartPar, 0, StopPar);
}

// Removes the innermost block around the paragraph. Blocks nested in it go too, since each
// paragraph from first to last ends at level - 1.
void TParagraphsList::RemoveCollapsibleBlock(int32_t ParNumber) {
  if (ParNumber < 0 || ParNumber >= fCount) return;
  const int32_t level = zmsGetParBlockLevel(par(ParNumber));
  if (level == 0) return;
  int32_t first = ParNumber;
  while (first > 0 && zmsGetParBlockStartLevel(par(first)) >= level) --first;
  int32_t last = ParNumber;
  while (last + 1 < fCount && zmsGetParBlockEndLevel(par(last)) >= level) ++last;
  // The block and the blocks nested in it open first, so that nothing stays hidden by them.
  for (int32_t p = first; p <= last; ++p)
    for (int32_t k = std::max(level, zmsGetParBlockStartLevel(par(p)) + 1); k <= zmsGetParBlockLevel(par(p)); ++k)
      if (zmsGetParCollapsed(par(p), k)) CollapseExpandBlock(p, k, false);
  // Saved before the loop rewrites both ends, which may also bound outer blocks: a first paragraph
  // at level 2 with start level 0 becomes level 1 and still starts at 0.
  const int32_t startLevel = zmsGetParBlockStartLevel(par(first));
  const int32_t endLevel = zmsGetParBlockEndLevel(par(last));
  for (int32_t p = first; p <= last; ++p) {
    ParInfo* record = par(p);
    for (int32_t k = level; k <= zmsGetParBlockLevel(record); ++k) SetParCollapsed(record, k, false);
    setParLevel(record, level - 1);
    SetParBlockStart(record, p == first ? startLevel : level - 1);
    SetParBlockEnd(record, p == last ? endLevel : level - 1);
  }
  ExtendMods(first, 0, last);
}

bool TParagraphsList::CollapseExpandBlock(int32_t StartingParNb, int32_t Level, bool Collapse) {
  if (StartingParNb < 0 || StartingParNb >= fCount) return false;
  ParInfo* head = par(StartingParNb);
  if (zmsGetParBlockStartLevel(head) >= Level) return false;
  const int32_t a = std::min(zmsGetParBlockLevel(head), Level);
  const bool changed = zmsGetParCollapsed(head, a) != Collapse;
  SetParCollapsed(head, a, Collapse);
  // The head keeps its lines; the paragraphs after it up to the block's end fold or unfold.
  int32_t line = getStartLine(StartingParNb) + (head->ParState.contains(zmpHidden) ? 0 : GetLineCount(head));
  int32_t removed = 0;
  int32_t p = StartingParNb + 1;
  for (const ParInfo* previous = head; p < fCount && zmsGetParBlockEndLevel(previous) >= a; ++p) {
    ParInfo* record = par(p);
    previous = record;
    setStartLine(p, line);
    if (a == 1) record->BlockState.set(zmbCollapsed, Collapse);
    else SetParCollapsed(record, a, Collapse);
    const bool hidden = record->ParState.contains(zmpHidden);
    // Only paragraphs whose hidden state flips are counted, so lines already hidden by a nested
    // fold are not subtracted twice.
    if (Collapse && !hidden) {
      record->ParState.include(zmpHidden);
      removed += GetLineCount(record);
    } else if (!Collapse && hidden && !IsParHiddenByLevels(record, zmsGetParBlockStartLevel(record))) {
      // The test stops at the start level because a folded block's own head stays visible: at
      // level 2 with start level 1 and level 2 folded, the paragraph shows again while the rest of
      // its block stays hidden.
      record->ParState.exclude(zmpHidden);
      removed -= GetLineCount(record);
    }
    if (!record->ParState.contains(zmpHidden)) line += GetLineCount(record);
  }
  // Only the head's line is redrawn in place; the lines below move by the count shown or hidden.
  ExtendMods(StartingParNb, 0, StartingParNb);
  // Here p is the first paragraph after the block. Unfolding 3 lines gives removed = -3, which
  // raises the visible count by 3.
  if (removed != 0) {
    UpdateLines(p, -removed);
    fVisibleLineCount -= removed;
    fModLinesOffset -= removed;
  }
  // Inside an already hidden block the flag can change without any line moving.
  return changed || removed != 0;
}

bool TParagraphsList::CollapseExpandPar(int32_t ParNb, int32_t StartLevel, int32_t EndLevel, bool Collapse) {
  if (ParNb < 0 || ParNb >= fCount) return false;
  const int32_t level = zmsGetParBlockLevel(par(ParNb));
  StartLevel = std::max(StartLevel, 1);
  EndLevel = std::min(EndLevel, level);
  bool any = false;
  for (int32_t k = StartLevel; k <= EndLevel; ++k) {
    int32_t start = ParNb;
    while (start > 0 && zmsGetParBlockStartLevel(par(start)) >= k) --start;
    // The call stands before || any so that an earlier success cannot skip it.
    any = CollapseExpandBlock(start, k, Collapse) || any;
  }
  return any;
}

}  // namespace zorva
