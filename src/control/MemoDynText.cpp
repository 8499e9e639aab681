// Dynamic runs set from outside the highlighting engine: text with its runs in serialised
// form, styles applied to ranges, and clearing them.
#include <algorithm>

#include "control/DynTextForm.h"
#include "control/UpdateBatch.h"
#include "control/ZorvaMemo.h"
#include "text_model/DynRecords.h"
#include "text_model/DynStyle.h"

namespace zorva {

namespace {

// The two positions in order, within 0 .. length.
void orderWithin(int32_t& start, int32_t& stop, int32_t length) {
  if (start > stop) std::swap(start, stop);
  start = std::clamp(start, 0, length);
  stop = std::clamp(stop, 0, length);
}

}  // namespace

UnicodeString TZorvaMemo::DynText(int32_t start, int32_t stop) {
  orderWithin(start, stop, getCharCount());
  if (start == stop) return {};
  TZorvaNavigator nav(this);
  nav.setPos(start);
  // The first record is the run in force at start, so the text keeps its style even when no run
  // begins there. Positions are relative to start: with start 10, a run at 14 is stored as 4.
  std::vector<TDynTextRecord> records{{nav.getDynAttr(), 0}};
  while (nav.ForwardToDyn(stop)) {
    nav.RightOfDyn();  // the last run beginning there is the one in force
    records.push_back({nav.getDynAttr(), nav.getPos() - start});
  }
  return EncodeDynText(records, GetTextPart(start, stop));
}

void TZorvaMemo::SetDynText(int32_t start, int32_t stop, UnicodeView dText) {
  if (dText.empty()) return;
  // Decoded before the first edit, so a failure while decoding leaves the text and the selection
  // as they were.
  const TDynTextContent content = DecodeDynText(dText);
  orderWithin(start, stop, getCharCount());
  // The selection's ends follow the edit; one at the end of the replaced range stays after it.
  TZorvaNavigator selFrom(this), selTo(this);
  selFrom.Assign(*fSelStart);
  selTo.Assign(*fSelStop);
  for (TZorvaNavigator* nav : {&selFrom, &selTo}) nav->AdjustRight = nav->getPos() >= stop;
  const bool backward = fSelLen < 0;
  {
    TUpdateBatch batch(*this);
    setSelStart(start);
    setSelLength(stop - start);
    const int32_t editStart = fSelStart->getPos();
    SetSelTextBuf(content.Text);
    // Both ends are read from the selection after the edit and not worked out from the length of
    // the decoded text, so they match what the store now holds.
    const int32_t editEnd = fSelStop->getPos();
    // Each run is applied from its position to the end of the inserted text, and the next one
    // overwrites the tail. With records at 0 and 4 in 10 characters, the first covers 0 to 10,
    // then the second takes 4 to 10. This relies on the records being in ascending order.
    for (const TDynTextRecord& record : content.Records) {
      DynInfoRec run = record.Run;
      if (isDynActive(run)) {
        run.DynStyle &= static_cast<uint8_t>(~kDynContentDependent);
        run.Level = -1;
      }
      // A record position beyond the inserted text is pulled back to its end, so text after the
      // edit is not styled.
      ftmpnav1->setPos(std::min(editStart + record.Position, editEnd));
      ftmpnav2->setPos(editEnd);
      SetDynStyleP(*fParagraphs, *ftmpnav1, *ftmpnav2, run, isDynActive(run), true);
      InvalidateNavs(fNavigators, ftmpnav1->getPos(), ftmpnav2->getParNumber());
    }
  }
  const int32_t from = selFrom.getPos(), to = selTo.getPos();
  // A backward selection has its caret at the far end: 5 to 9 is restored as caret 9 with length
  // -4.
  setSelStart(backward ? to : from);
  setSelLength(backward ? from - to : to - from);
}

void TZorvaMemo::SetDynStyle(int32_t start, int32_t stop, uint8_t style, bool contentDependant, int32_t context,
                             int16_t cursor, TColor backgnd, TColor foregnd, bool collapsible) {
  ftmpnav1->setPos(start);
  ftmpnav2->setPos(stop);
  SetDynStyle(*ftmpnav1, *ftmpnav2, style, contentDependant, context, cursor, backgnd, foregnd, collapsible);
}

void TZorvaMemo::SetDynStyle(TZorvaNavigator& from, TZorvaNavigator& to, uint8_t style, bool contentDependant,
                             int32_t context, int16_t cursor, TColor backgnd, TColor foregnd, bool collapsible) {
  DynInfoRec run;
  run.DynStyle = static_cast<uint8_t>(style | (contentDependant ? kDynContentDependent : 0));
  run.Level = -1;
  run.CollpsState = collapsible ? zmdCollapsible : 0;
  run.Context = context;
  run.Cursor = cursor;
  run.Backgnd = backgnd;
  run.Foregnd = foregnd;
  SetDynStyleP(*fParagraphs, from, to, run, true, true);
  // The two navigators may come in either order, so the invalidated range is built from the
  // smaller position and the larger paragraph.
  const int32_t first = std::min(from.getPos(), to.getPos());
  InvalidateNavs(fNavigators, first, std::max(from.getParNumber(), to.getParNumber()));
  // When the control is locked, the modification pass is not run here.
  if (fLockedCount == 0) EndModifications();
}

// Clears the whole run around pos, not only the character there. With run boundaries at 5 and 12,
// pos 8 clears 5 to 12; a missing boundary is replaced by the start or end of the text. Where no
// active run is in force nothing changes.
void TZorvaMemo::ClearStyle(int32_t pos) {
  ftmpnav1->setPos(pos);
  ftmpnav1->RightOfDyn();
  if (!isDynActive(ftmpnav1->getDynAttr())) return;
  // Copied before the first navigator moves back, so both searches start from the same place.
  ftmpnav2->Assign(*ftmpnav1);
  if (!ftmpnav1->BackToDyn(0)) ftmpnav1->setPos(0);
  if (!ftmpnav2->ForwardToDyn(getCharCount())) ftmpnav2->setPos(getCharCount());
  clearRuns(*ftmpnav1, *ftmpnav2);
}

void TZorvaMemo::ClearStyleRange(int32_t fromRange, int32_t toRange) {
  ftmpnav1->setPos(std::min(fromRange, toRange));
  ftmpnav2->setPos(std::max(fromRange, toRange));
  clearRuns(*ftmpnav1, *ftmpnav2);
}

void TZorvaMemo::clearRuns(TZorvaNavigator& from, TZorvaNavigator& to) {
  TUpdateBatch batch(*this);
  // Clearing writes a default record, marked inactive, over the range, through the same routine
  // that sets styles.
  SetDynStyleP(*fParagraphs, from, to, DynInfoRec{}, false, true);
  InvalidateNavs(fNavigators, from.getPos(), to.getParNumber());
}

}  // namespace zorva
