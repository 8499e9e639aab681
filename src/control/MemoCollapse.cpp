// The control's collapsible blocks: the store's static blocks and the caret navigator's
// dynamic blocks, each call batched into one modification pass.
#include "control/UpdateBatch.h"
#include "control/ZorvaMemo.h"
#include "text_model/BlockLevels.h"
#include "text_model/DynRecords.h"

namespace zorva {


void TZorvaMemo::MakeCollapsibleBlock(int32_t startPar, int32_t stopPar) {
  TUpdateBatch update(*this);
  fParagraphs->MakeCollapsibleBlock(startPar, stopPar);
}

void TZorvaMemo::MakeSelCollapsible() { MakeCollapsibleBlock(fSelStart->getParNumber(), fSelStop->getParNumber()); }

void TZorvaMemo::RemoveCollapsibleBlock(int32_t parNumber) {
  TUpdateBatch update(*this);
  fParagraphs->RemoveCollapsibleBlock(parNumber);
}

void TZorvaMemo::RemoveSelCollapsible() { RemoveCollapsibleBlock(fcp->getParNumber()); }

bool TZorvaMemo::CollapseBlock(int32_t parNumber, int32_t level) {
  TUpdateBatch update(*this);
  // The same level as both bounds limits the change to that one level.
  return fParagraphs->CollapseExpandPar(parNumber, level, level, true);
}

bool TZorvaMemo::ExpandBlock(int32_t parNumber, int32_t level) {
  TUpdateBatch update(*this);
  return fParagraphs->CollapseExpandPar(parNumber, level, level, false);
}

// A static block at the caret's paragraph takes precedence, and its innermost level is the one
// folded. Only at level 0 does the call go to the dynamic block at the caret.
bool TZorvaMemo::CollapseSel() {
  const int32_t par = fcp->getParNumber();
  const int32_t level = zmsGetParBlockLevel(fParagraphs->par(par));
  return level > 0 ? CollapseBlock(par, level) : fcp->Collapse(true);
}

bool TZorvaMemo::ExpandSel() {
  const int32_t par = fcp->getParNumber();
  const int32_t level = zmsGetParBlockLevel(fParagraphs->par(par));
  return level > 0 ? ExpandBlock(par, level) : fcp->Expand(true);
}

void TZorvaMemo::CollapseAll(bool collapseInners, bool staticBlocks, bool dynamicBlocks) {
  foldAll(true, collapseInners, staticBlocks, dynamicBlocks);
}

void TZorvaMemo::ExpandAll(bool expandInners, bool staticBlocks, bool dynamicBlocks) {
  foldAll(false, expandInners, staticBlocks, dynamicBlocks);
}

void TZorvaMemo::foldAll(bool fold, bool inners, bool staticBlocks, bool dynamicBlocks) {
  TUpdateBatch update(*this);
  TParagraphsList& list = *fParagraphs;
  if (staticBlocks) {
    // previousEnd is the level still open after the paragraph before, so the levels above it are
    // those that begin at p. If the previous paragraph ends at level 1 and this one has level 3,
    // levels 2 and 3 are changed here. Without inners the upper bound is 1, so the same paragraph
    // changes nothing.
    for (int32_t p = 0, previousEnd = 0; p < list.getCount(); ++p) {
      const ParInfo* par = list.par(p);
      const int32_t last = inners ? zmsGetParBlockLevel(par) : std::min(zmsGetParBlockLevel(par), 1);
      for (int32_t level = previousEnd + 1; level <= last; ++level) list.CollapseExpandBlock(p, level, fold);
      previousEnd = zmsGetParBlockEndLevel(par);
    }
  }
  if (!dynamicBlocks) return;
  // Folding visits the dynamic runs of the whole text, so the parse is asked for up to the last
  // paragraph before the navigator starts. Expanding goes without it.
  if (fold) DoDynParse(0, list.getCount() - 1, true);
  TZorvaNavigator nav(this);
  for (int32_t previous = 0; nav.ForwardToDyn(list.fTextLen) && nav.AdvanceDyn();) {
    const int32_t level = DynToCollapseLevel(*nav.getpDynAttr());
    // A block is taken to begin where the level rises. For runs of levels 1, 2, 2, 1 the first and
    // second are acted on; the repeated 2 and the drop back to 1 are passed over.
    if (level > previous && (inners || level == 1)) {
      if (fold) nav.Collapse(false);
      else nav.Expand(false);
    }
    previous = level;
  }
}

void TZorvaMemo::unfoldDynBlocks(int32_t from, int32_t to) {
  TZorvaNavigator nav(this);
  // The walk below meets only runs that begin after from, so collapsed runs in the paragraphs of
  // both ends are opened first, at all their levels.
  for (const int32_t end : {from, to}) {
    nav.setPos(end);
    if (HasCollapsedRuns(nav.getPar())) nav.ExpandAllLevels();
  }
  nav.setPos(from);
  while (nav.ForwardToDyn(to) && nav.AdvanceDyn())
    if ((nav.getpDynAttr()->CollpsState & zmdCollapsed) != 0) nav.Expand(false);
}

std::vector<bool> TZorvaMemo::GetBlocksStates(int32_t parNumber) {
  const ParInfo* par = fParagraphs->getParPointers(parNumber);
  std::vector<bool> states(static_cast<size_t>(zmsGetParBlockLevel(par)));
  // Levels count from 1 and the vector from 0: entry 0 is level 1. A paragraph outside any static
  // block gives an empty vector.
  for (size_t k = 0; k < states.size(); ++k) states[k] = zmsGetParCollapsed(par, static_cast<int32_t>(k) + 1);
  return states;
}

void TZorvaMemo::revealCaretParagraph() {
  const int32_t par = fcp->getParNumber();
  if (fcp->getIsVisible()) return;
  // The batch opens only after the visibility test, so a caret already in view costs no
  // modification pass. Dynamic blocks are then opened, followed by static levels 1 up to the
  // paragraph's own.
  TUpdateBatch update(*this);
  fcp->ExpandAllLevels();
  fParagraphs->CollapseExpandPar(par, 1, zmsGetParBlockLevel(fParagraphs->par(par)), false);
}

}  // namespace zorva
