// The navigator's block members: folding and unfolding the dynamic block around it, and the
// levels a collapse bar needs for its display line.
#include "text_model/BlockLevels.h"
#include "text_model/DynRecords.h"
#include "text_model/Navigator.h"
#include "text_model/ParAccessors.h"

namespace zorva {

namespace {
int32_t levelInForce(TZorvaNavigator& nav) { return DynToCollapseLevel(*nav.getpDynAttr()); }

bool opensOpenBlock(const DynInfoRec& run, bool collapsed) {
  return (run.CollpsState & zmdCollapsible) != 0 && ((run.CollpsState & zmdCollapsed) != 0) == collapsed;
}

// A navigator of the same control that is not in its list: it lives only while no edit runs.
class TScratchNav {
 public:
  explicit TScratchNav(IzmModelHost* memo) { nav.fPMemo = memo; }
  ~TScratchNav() { nav.Detach(); }
  TZorvaNavigator nav{nullptr};
};

// Leaves nav just past the run that opens the level-a block around it; false when no run
// of the paragraph opens it.
bool toOpeningRun(TZorvaNavigator& nav, int32_t a) {
  while (levelInForce(nav) >= a && nav.PreviousDyn()) {
  }
  while (levelInForce(nav) < a && nav.NextDyn()) {
  }
  return nav.getDynNb() > 0 && levelInForce(nav) == a;
}

void setCollapsedFlag(uint8_t& state, bool collapsed) {
  state = collapsed ? state | zmdCollapsed : state & static_cast<uint8_t>(~zmdCollapsed);
}

// Sets the collapsed flag of level a on the paragraph's runs from index `from` until a run
// of a lower level closes the block; returns whether one did. hiddenBy follows the
// outermost inner block that stays collapsed (0: none).
bool markRuns(ParInfo* par, size_t from, int32_t a, bool collapse, int32_t& hiddenBy) {
  const size_t count = static_cast<size_t>(GetDynCount(par));
  if (count == 0) return false;  // no room made for runs it does not have
  TDynInfoArray& runs = DynRunsToChange(par);
  for (size_t k = from; k < count; ++k) {
    const DynInfoRec& run = runs[k];
    const int32_t level = DynToCollapseLevel(run);
    if (level < a) return true;
    if (hiddenBy != 0 && level < hiddenBy) hiddenBy = 0;
    if (level == a && ((run.CollpsState & zmdCollapsed) != 0) != collapse) {
      DynInfoRec marked = run;
      setCollapsedFlag(marked.CollpsState, collapse);
      runs.SetAttributes(k, marked);
    } else if (level > a && hiddenBy == 0 && opensOpenBlock(run, true)) {
      hiddenBy = level;
    }
  }
  return false;
}

void markStartRecord(ParInfo* par, int32_t a, bool collapse) {
  const DynInfoRec* start = GetStartDynAttrib(par);
  if (DynToCollapseLevel(*start) != a || ((start->CollpsState & zmdCollapsed) != 0) == collapse) return;
  DynInfoRec copy = *start;
  setCollapsedFlag(copy.CollpsState, collapse);
  SetStartDynAttrib(par, &copy, true);
}

// Folds or unfolds the level-a block opened by run `opening` of paragraph first: the
// paragraphs after it up to the one where the block closes.
void foldDynBlock(TParagraphsList& list, int32_t first, size_t opening, int32_t a, bool collapse) {
  int32_t hiddenBy = 0;
  bool closed = markRuns(list.par(first), opening, a, collapse, hiddenBy);
  const ParInfo* head = list.par(first);
  int32_t line = list.getStartLine(first) + (head->ParState.contains(zmpHidden) ? 0 : GetLineCount(head));
  int32_t removed = 0;
  int32_t p = first + 1;
  for (; !closed && p < list.getCount(); ++p) {
    ParInfo* par = list.par(p);
    list.setStartLine(p, line);
    const bool hide = collapse || hiddenBy != 0 || IsParHiddenByLevels(par, zmsGetParBlockStartLevel(par));
    if (hide != par->ParState.contains(zmpHidden)) {
      par->ParState.set(zmpHidden, hide);
      removed += hide ? GetLineCount(par) : -GetLineCount(par);
    }
    if (!hide) line += GetLineCount(par);
    markStartRecord(par, a, collapse);
    closed = markRuns(par, 0, a, collapse, hiddenBy);
  }
  // Only the head's line is redrawn in place; the lines below move by the count shown or hidden.
  list.ExtendMods(first, 0, first);
  if (removed == 0) return;
  list.UpdateLines(p, -removed);
  list.fVisibleLineCount -= removed;
  list.fModLinesOffset -= removed;
}

// Brings section parsing as far as the level-a block opened at nav reaches.
void parseBlock(IzmModelHost& memo, const TZorvaNavigator& opening, int32_t a) {
  TParagraphsList& list = memo.getStore();
  TScratchNav scratch(&memo);
  TZorvaNavigator& end = scratch.nav;
  end.Assign(opening);
  while (end.NextDyn()) {
    const int32_t p = end.getParNumber();
    const int32_t parsed = list.fLastStartStopParsed;
    if (p > parsed) {
      memo.ParseSectionsTo(p);
      if (list.fLastStartStopParsed > parsed) {
        end.setParNumber(parsed + 1);
        continue;
      }
    }
    if (levelInForce(end) < a) return;
  }
  memo.ParseSectionsTo(list.getCount() - 1);
}

bool foldable(const IzmModelHost& memo) { return !memo.getWordWrap() && memo.getAlignment() == taLeftJustify; }
}  // namespace

void ExpandDynBlockOpenedBy(TParagraphsList& list, int32_t parNb, size_t opening) {
  const DynInfoRec run = GetDynArray(list.par(parNb)).Get(opening);
  if (opensOpenBlock(run, true)) foldDynBlock(list, parNb, opening, DynToCollapseLevel(run), false);
}

bool TZorvaNavigator::Collapse(bool DoOuterSection) {
  if (fPMemo == nullptr || !foldable(*fPMemo)) return false;
  fPMemo->ParseSectionsTo(getParNumber());
  const DynInfoRec* run = getpDynAttr();
  const int32_t a = DynToCollapseLevel(*run);
  if (a == 0 || (!DoOuterSection && !opensOpenBlock(*run, false))) return false;
  TScratchNav scratch(fPMemo);
  TZorvaNavigator& opening = scratch.nav;
  opening.Assign(*this);
  if (!toOpeningRun(opening, a)) return false;
  parseBlock(*fPMemo, opening, a);
  fPMemo->BeginFold();
  foldDynBlock(store(), opening.getParNumber(), static_cast<size_t>(opening.getDynNb() - 1), a, true);
  fPMemo->EndFold();
  return true;
}

bool TZorvaNavigator::Expand(bool DoOuterSection) {
  if (fPMemo == nullptr) return false;
  const DynInfoRec* run = getpDynAttr();
  const int32_t a = DynToCollapseLevel(*run);
  if (a == 0 || (!DoOuterSection && (run->CollpsState & zmdCollapsible) == 0)) return false;
  TScratchNav scratch(fPMemo);
  TZorvaNavigator& opening = scratch.nav;
  opening.Assign(*this);
  if (!toOpeningRun(opening, a) || !opensOpenBlock(*opening.getpDynAttr(), true)) return false;
  fPMemo->BeginFold();
  foldDynBlock(store(), opening.getParNumber(), static_cast<size_t>(opening.getDynNb() - 1), a, false);
  fPMemo->EndFold();
  return true;
}

bool TZorvaNavigator::ExpandAllLevels() {
  if (fPMemo == nullptr || levelInForce(*this) == 0) return false;
  TScratchNav scratch(fPMemo);
  TZorvaNavigator& nav = scratch.nav;
  nav.Assign(*this);
  bool any = false;
  fPMemo->BeginFold();
  for (int32_t a = levelInForce(nav); a > 0; a = levelInForce(nav)) {
    if (!toOpeningRun(nav, a)) break;
    any = nav.Expand(false) || any;
    nav.setDynNb(nav.getDynNb() - 1);  // before the opening run: the level around the block
  }
  fPMemo->EndFold();
  return any;
}

bool TZorvaNavigator::GetCollapseLevels(int32_t& StartLevel, int32_t& EndLevel, int32_t& BarLevel) {
  const int32_t line = getParLine();
  const TzmLineLevels levels = zmsGetParLevels(fPar, *getNavLines().GetLinesPointer(line));
  StartLevel = levels.StartLevel;
  EndLevel = levels.EndLevel;
  BarLevel = levels.BarLevel;
  return levels.Collapsed;
}

}  // namespace zorva
