/*
 * Keeps a paragraph's static nesting and fold flags, and works out what the margin bar of one
 * display line shows. Level 1 fits in BlockState alone; deeper levels need the ParExtra extension,
 * which the setters make on demand. Start and end marks are stored as distances from the
 * paragraph's level, so the level must be set before them.
 */
#include "text_model/BlockLevels.h"

#include <algorithm>

#include "text_model/DynRecords.h"
#include "text_model/ParAccessors.h"
#include "text_model/RunRecords.h"

namespace zorva {

bool zmsGetParCollapsed(const ParInfo* par, int32_t level) {
  if (level == 1) return par->BlockState.contains(zmbCollapsed);
  if (level < 2 || level > 33 || !par->extended()) return false;
  return (par->ParExtra->BlocksCollapsed >> (level - 2)) & 1;
}

void SetParCollapsed(ParInfo* par, int32_t level, bool collapsed) {
  if (level == 1) {
    par->BlockState.set(zmbCollapsed, collapsed);
    return;
  }
  if (level < 2 || level > 33) return;
  // Without an extension, levels from 2 up already read as not collapsed, so clearing one need not
  // allocate it.
  if (!par->extended()) {
    if (!collapsed) return;
    SetParExtras(par);
  }
  const uint32_t bit = uint32_t{1} << (level - 2);
  uint32_t& flags = par->ParExtra->BlocksCollapsed;
  flags = collapsed ? flags | bit : flags & ~bit;
}

namespace {
// At level 3, v = 1 stores 2, and the getter returns 3 - 2 = 1. A level 1 paragraph without an
// extension stores no count, since the getters then answer 0 from the mark alone.
void setBlockMark(ParInfo* par, int32_t v, TBlockState mark, uint8_t ParExtraInfo::*count) {
  const int32_t level = zmsGetParBlockLevel(par);
  if (v < level) {
    par->BlockState.include(mark);
    if (level >= 2 || par->extended()) {
      SetParExtras(par);
      par->ParExtra->*count = static_cast<uint8_t>(level - v);
    }
  } else {
    par->BlockState.exclude(mark);
    if (par->extended()) par->ParExtra->*count = 0;
  }
}
}  // namespace

void SetParBlockStart(ParInfo* par, int32_t v) { setBlockMark(par, v, zmbStartBlock, &ParExtraInfo::StartBlockCount); }

void SetParBlockEnd(ParInfo* par, int32_t v) { setBlockMark(par, v, zmbEndBlock, &ParExtraInfo::StopBlockCount); }

bool IsParHiddenByLevels(const ParInfo* par, int32_t c) {
  for (int32_t level = 1; level <= c; ++level)
    if (zmsGetParCollapsed(par, level)) return true;
  return false;
}

bool HasCollapsedRuns(const ParInfo* par) {
  if ((GetStartDynAttrib(par)->CollpsState & zmdCollapsed) != 0) return true;
  if (!run_records::AnyCollapsedRecord()) return false;  // no scan of a long line's runs
  const TDynInfoArray& runs = GetDynArray(par);
  for (size_t k = 0; k < runs.size(); ++k)
    if ((runs[k].CollpsState & zmdCollapsed) != 0) return true;
  return false;
}

TzmLineLevels zmsGetParLevels(const ParInfo* par, const LineInfo& line) {
  TzmLineLevels r;
  const int32_t level = zmsGetParBlockLevel(par);
  if (level > 0) {
    r.StartLevel = zmsGetParBlockStartLevel(par);
    r.EndLevel = zmsGetParBlockEndLevel(par);
    r.BarLevel = level;
    for (int32_t i = 1; i <= level; ++i)
      if (zmsGetParCollapsed(par, i)) {
        // The outermost folded level wins: at level 3 with level 2 folded, BarLevel is 2 and an
        // EndLevel of 3 drops to 2.
        r.BarLevel = i;
        r.Collapsed = true;
        r.EndLevel = std::min(r.EndLevel, i);
        break;
      }
    return r;
  }
  const TDynInfoArray& runs = GetDynArray(par);
  const auto first = static_cast<size_t>(line.StartDynNb);
  // The nesting at the line's start comes from the run before its first one, or from the start
  // record.
  const int32_t atStart = DynToCollapseLevel(first == 0 ? *GetStartDynAttrib(par) : runs.Get(first - 1));
  r.StartLevel = r.EndLevel = r.BarLevel = atStart;
  for (size_t k = first; k < runs.size() && runs.Offset(k) <= line.Stop; ++k) {
    const DynInfoRec run = runs.Get(k);
    r.EndLevel = DynToCollapseLevel(run);
    if (r.EndLevel <= r.BarLevel) continue;
    r.BarLevel = r.EndLevel;
    if ((run.CollpsState & zmdCollapsed) != 0) {
      r.Collapsed = true;
      break;
    }
  }
  // A line whose levels go 1, 2, 1 has no net opening, so it falls back to its start columns.
  if (r.StartLevel >= r.EndLevel) r.BarLevel = r.StartLevel;
  return r;
}

}  // namespace zorva
