// The mouse: hit testing under the pointer, hover cursors, clicks and their selections, line
// selection in the margin, dragging the selection, automatic scrolling and context clicks.
#include <algorithm>

#include "control/MouseState.h"
#include "control/PixelMath.h"
#include "control/ZorvaMemo.h"
#include "text_model/DynRecords.h"
#include "text_model/ParAccessors.h"

namespace zorva {

namespace {

// Turns mouse events into caret moves, selections, drags and scrolling. Each event first goes
// through locate, which puts fMouseNav at the text position under the pointer; the other methods
// read the position from there. pressLeft decides what a press means and leaves that in
// fMouseDown, fDblClick, fDragging and the control's fStartLineSelection, and Move chooses by
// these flags until Up clears them. While a selection is dragged, the caret pointer fcp stands on
// a navigator of its own, and endDrag must put it back before the text is edited.
bool formatted(const ParInfo* par) { return par->ParState.contains(zmpFormatted); }

}  // namespace

uint32_t AutoScrollInterval(int32_t speed) {
  // Higher speeds give shorter intervals, so 3 gives 200 and 7 gives 30; a speed outside 1 to 7
  // gives 0.
  static constexpr uint32_t kIntervals[] = {0, 400, 300, 200, 130, 78, 48, 30};
  return speed >= 1 && speed <= 7 ? kIntervals[speed] : 0;
}

// ---- the control's handlers

void TZorvaMemo::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  fMouse->Down(button, shift, x, y);
}

void TZorvaMemo::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  fMouse->Up(button, shift, x, y);
}

void TZorvaMemo::MouseMove(TShiftState shift, int32_t x, int32_t y) { fMouse->Move(shift, x, y); }

void TZorvaMemo::DblClick() { fMouse->DoubleClick(); }

bool TZorvaMemo::getMouseIsDown() const { return fMouse->IsDown(); }

bool TZorvaMemo::getDraggingSelection() const { return fMouse->Dragging(); }

// ---- where the mouse is

bool TzmMouse::locate(int32_t x, int32_t y, bool format) {
  TZorvaNavigator& nav = *m.fMouseNav;
  const int64_t lh = std::max(m.getLineHeightRT(), 1);
  const int64_t visible = m.fParagraphs->fVisibleLineCount;
  int64_t line = std::max<int64_t>((int64_t{y} + m.fTopOrigin) / lh, 0);
  line = std::min<int64_t>(line, int64_t{m.topVisibleLine()} + std::max(m.fDisplayLines - 1, 0));
  line = std::min<int64_t>(line, visible - 1);
  nav.setVisibleLineNumber(static_cast<int32_t>(line));
  // Moves and releases pass format as false and give up here; presses and drops need a position
  // and format the paragraph first.
  if (!formatted(nav.getPar())) {
    if (!format) return false;
    const int32_t par = nav.getParNumber();
    m.FormatNow(par, par, false, false);
    // Formatting can change the number of lines, so the line is limited again and the navigator
    // set anew.
    nav.setVisibleLineNumber(static_cast<int32_t>(std::min<int64_t>(line, m.fParagraphs->fVisibleLineCount - 1)));
  }
  // Below the last line the position is the end of the text, whatever x is.
  if (int64_t{m.fParagraphs->fVisibleLineCount} * lh - m.fTopOrigin < y) nav.setPos(m.getCharCount());
  else nav.setDisplayX(x);
  nav.RightOfDyn();
  return true;
}

// The margin scrolls away with the text: with a margin of 20 the zone is x < 18, and after
// scrolling by 15 it is x < 3.
bool TzmMouse::inMarginZone(int32_t x) const { return x < m.fLeftMargin - m.fLeftOrigin - 2; }

int32_t TzmMouse::lineStart(int32_t line) {
  // Moves ftmpnav2, so a caller must not keep a position of its own in it across this call.
  m.ftmpnav2->setVisibleLineNumber(line);
  return m.ftmpnav2->getPos();
}

int32_t TzmMouse::nextLineStart(int32_t line) {
  // The last line has no successor; the end of the text stands in for it.
  if (line + 1 >= m.fParagraphs->fVisibleLineCount) return m.getCharCount();
  return lineStart(line + 1);
}

// ---- cursors

void TzmMouse::saveCursor() { fCursor = m.getCursor(); }

void TzmMouse::restoreCursor() {
  m.setCursor(fCursor);
  if (IWindowHost* host = m.getWindowHost()) host->SetCursor(m.getCursor());  // also over the right arrow
}

void TzmMouse::hover(int32_t x) {
  TZorvaNavigator& nav = *m.fMouseNav;
  // The margin, the selection and a run with its own cursor are tried in this order, and their
  // states exclude each other. The resting cursor is saved only on entering the first of them, so
  // that restoreCursor brings back neither an arrow nor a run's cursor.
  if (!inMarginZone(x) || m.fOptions.contains(zmoNoLineSelection)) {
    if (m.fStartLineSelection >= 0) {
      m.fStartLineSelection = -1;
      restoreCursor();
    }
    if (!m.fOptions.contains(zmoNoDragnDrop)) {
      const int32_t pos = nav.getPos();
      const bool over = !m.fBlockSelection && m.fSelLen != 0 && pos >= m.fSelStart->getPos() &&
                        pos < m.fSelStop->getPos() && m.canEdit();
      if (over && !fMouseInSel) {
        // Coming from a run's cursor, fCursor already holds the resting one; saving now would
        // overwrite it with the run's.
        if (!fMouseInContext) saveCursor();
        fMouseInContext = false;
        fMouseInSel = true;
        m.setCursor(crArrow);
      } else if (!over && fMouseInSel) {
        fMouseInSel = false;
        restoreCursor();
      }
    }
  } else {
    if (m.fStartLineSelection < 0 && !fMouseInSel && !fMouseInContext) saveCursor();
    m.fStartLineSelection = nav.getVisibleLineNumber();
    fMouseInSel = fMouseInContext = false;
    if (IWindowHost* host = m.getWindowHost()) host->SetCursor(crRightArrow);
  }
  if (fMouseInSel || m.fStartLineSelection >= 0) return;
  // The cursor of the run under the mouse.
  const DynInfoRec* run = nav.getPos() < m.getCharCount() ? nav.getpDynAttr() : nullptr;
  const TCursor cursor = run && isDynActive(*run) ? run->Cursor : 0;
  if (cursor != 0) {
    if (!fMouseInContext) saveCursor();
    fMouseInContext = true;
    m.setCursor(cursor);
  } else if (fMouseInContext) {
    fMouseInContext = false;
    restoreCursor();
  }
}

bool TzmMouse::SetCursor() {
  // False tells the caller that no cursor was set here.
  if (m.fStartLineSelection < 0) return false;
  m.getWindowHost()->SetCursor(crRightArrow);
  return true;
}

// ---- moves

void TzmMouse::Move(TShiftState shift, int32_t x, int32_t y) {
  // Kept even when the move is not handled further, because AutoScrollStep reuses the coordinate
  // it does not scroll along.
  fLastX = x;
  fLastY = y;
  if (m.fLockedCount > 0 || !locate(x, y, false)) {
    m.TCustomControl::MouseMove(shift, x, y);
    return;
  }
  TZorvaMemo::TSelMoveBatch batch(m);
  // The button was released where no Up reached the control, so the press ends now.
  if (fMouseDown && !shift.contains(TShiftStateE::ssLeft)) buttonLost();
  if (!fMouseDown) {
    hover(x);
  } else {
    // The bottom pixel row of the text. Five lines of 17 from origin 0 end at row 84, so a pointer
    // below a short text does not start scrolling down.
    const int64_t lastRow = int64_t{m.fParagraphs->fVisibleLineCount} * m.getLineHeightRT() - m.fTopOrigin - 1;
    const int32_t clampedY = clampToInt32(std::min<int64_t>(y, lastRow));
    // True means that a scroll step has just run and sent its own move, so this one must not
    // extend the selection again.
    if (!followEdges(x, clampedY, shift)) {
      if (m.fStartLineSelection >= 0) extendLineSelection();
      else if (fDragging) followDrag(shift, x, clampedY);
      else if (fDblClick) dragWords();
      else extendSelection(x);
    }
  }
  m.TCustomControl::MouseMove(shift, x, y);
  batch.End();
}

void TzmMouse::extendLineSelection() {
  const int32_t anchorLine = m.fStartLineSelection;
  const int32_t line = m.fMouseNav->getVisibleLineNumber();
  int32_t anchor = 0;
  int32_t caret = 0;
  if (line < anchorLine) {
    caret = lineStart(line);
    anchor = nextLineStart(anchorLine);
  } else if (line > anchorLine) {
    anchor = lineStart(anchorLine);
    caret = nextLineStart(line);
  } else {
    caret = lineStart(line);
    anchor = nextLineStart(line);
  }
  // fSelLen is signed, positive when the caret stands before the anchor, so the difference matches
  // it in both directions.
  if (caret == m.fcp->getPos() && anchor - caret == m.fSelLen) return;
  m.invalidateSelection();
  m.fExtraCols.clear();
  // ftmpnav2 is free only now, as lineStart used it for the positions above.
  m.ftmpnav2->setPos(caret);
  m.selectFromAnchor(anchor, *m.ftmpnav2);
  m.invalidateSelection();
  m.UpdateCaret(false);
}

void TzmMouse::extendSelection(int32_t x) {
  TZorvaNavigator& mouse = *m.fMouseNav;
  UnicodeString extra;
  // A block can reach past the end of a line. The distance is counted in spaces: x at 130, text
  // ending at 100 and a space width of 7 give 4 extra columns.
  if (m.fBlockSelection)
    extra.assign(static_cast<size_t>(std::max(x - mouse.getDisplayX(), 0) / std::max(m.fSpaceWidth, 1)), u' ');
  if (mouse.getPos() != m.fcp->getPos() || extra != m.fExtraCols) {
    m.selectFromAnchor(m.selectionAnchor(), mouse);
    m.fExtraCols = extra;
  }
  if (m.fcp->getPos() == m.fsPos && m.fExtraCols == m.fsExtraCols) return;
  m.UpdateCaret(false);
  if (!m.fBlockSelection) return;
  m.fBlockStopCol = m.caretBlockColumn();
  m.invalidateSelection();  // the block's new right or left edge
}

void TzmMouse::dragWords() {
  TZorvaNavigator& mouse = *m.fMouseNav;
  // Picks which end of the word is the anchor. With a word from 10 to 15 pressed at 12, a mouse at
  // 30 selects from 10, and a mouse at 4 selects from 15.
  const bool forward = mouse.getPos() > fMouseDownPos;
  // The double-clicked word stays selected whichever way the mouse goes.
  m.selectFromAnchor(forward ? fWordStart : fWordStop, mouse);
  m.SelectWords(forward);
}

void TzmMouse::followDrag(TShiftState shift, int32_t x, int32_t y) {
  if (x >= 1 && x < m.getClientWidth() && y >= 1 && y < m.getClientHeight()) {
    // Only the caret moves to this navigator; the selection's own ends stay put, since they still
    // mark the text to be moved.
    m.fIndependantCpNav->Assign(*m.fMouseNav);
    m.fcp = m.fIndependantCpNav;  // the caret shows where the text would go
    m.UpdateCaret(false);
    if (fDraggingOutside) {
      fDraggingOutside = false;
      m.setCursor(shift.contains(TShiftStateE::ssCtrl) ? crDragCopy : crDrag);
    }
    return;
  }
  // While the edge band scrolls, the drag still belongs to the control, and once outside it must
  // not be handed over a second time.
  if (fMouseScroll != msNoScroll || fDraggingOutside) return;
  m.setCursor(crNoDrop);
  fDraggingOutside = true;
  dragOut();
}

void TzmMouse::dragOut() {
  // The control may be destroyed during the drag. This copy of the pointer outlives it and must be
  // checked before any member is touched.
  const std::shared_ptr<bool> alive = m.fAlive;
  const TDragResult result = m.getWindowHost()->DragText(m.clipboardText());
  // If no drag started, the press goes on, and coming back into the window resumes the drag inside
  // the control.
  if (!*alive || result == TDragResult::NotStarted) return;
  // The window system's drag is over, and with it the button press.
  if (fDragging) endDrag();
  fMouseDown = false;
  StopAutoScroll();
  m.setMouseCapture(false);
  m.UpdateCaret(true);
}

// ---- automatic scrolling

bool TzmMouse::followEdges(int32_t x, int32_t y, TShiftState shift) {
  const int32_t w = m.getClientWidth();
  const int32_t h = m.getClientHeight();
  // One unit of speed for every 3 pixels beyond the edge: 15 pixels below give 5. Later tests
  // overwrite earlier ones, so at a corner vertical scrolling wins.
  TMouseScrollType direction = msNoScroll;
  int32_t speed = 0;
  // A dragged selection may leave the window to another application beyond a band at the edges.
  if (x < 0 && (x >= -23 || !fDragging)) direction = msLeft, speed = -x / 3;
  if (x > w && (x <= w + 24 || !fDragging)) direction = msRight, speed = (x - w) / 3;
  if (y < -3 && (y >= -26 || !fDragging)) direction = msUp, speed = -y / 3;
  if (y > h && (y <= h + 24 || !fDragging)) direction = msDown, speed = (y - h) / 3;
  // A drag that has also left sideways is on its way out, so it does not scroll.
  if (fDragging && (direction == msUp || direction == msDown) && (x < -3 || x > w + 3)) direction = msNoScroll;
  // Stored before the returns below, since a step already running reads its speed from here.
  fScrollRate = speed;
  fScrollShift = shift;
  if (direction == msNoScroll) {
    StopAutoScroll();
    return false;
  }
  if (direction == fMouseScroll) return false;  // the running steps take the new speed
  // Must be set before the step: the move it sends comes back here, finds the same direction and
  // returns false, which lets Move extend the selection.
  fMouseScroll = direction;
  AutoScrollStep();
  return true;
}

void TzmMouse::AutoScrollStep() {
  if (fMouseScroll == msNoScroll) return;
  // A timer step can still arrive after the press has ended.
  if (!fMouseDown || !m.HandleAllocated()) {
    StopAutoScroll();
    return;
  }
  // The timer is set again on each step, so a changed speed takes effect with the next one.
  m.getWindowHost()->SetTimer(kAutoScrollTimer, AutoScrollInterval(fScrollRate));
  const int32_t w = m.getClientWidth();
  const int32_t h = m.getClientHeight();
  // The move that follows stands as far beyond the edge as the speed asks, so that it keeps
  // the direction and the speed and the selection reaches the revealed line.
  const int32_t beyond = 3 * fScrollRate + 1;
  // At speed 4 the move stands 13 pixels beyond the edge, and followEdges again gets 13 / 3 = 4.
  int32_t x = fLastX;
  int32_t y = fLastY;
  switch (fMouseScroll) {
    case msUp:
      m.Perform(WM_VSCROLL, ScrollWParam(SB_LINEUP), 0);
      y = -beyond;
      break;
    case msDown:
      m.Perform(WM_VSCROLL, ScrollWParam(SB_LINEDOWN), 0);
      y = h + beyond;
      break;
    case msLeft:
      // At the left end nothing scrolls, but the move is still sent.
      if (m.fLeftOrigin > 0) m.Perform(WM_HSCROLL, ScrollWParam(SB_LINELEFT), 0);
      x = -beyond;
      break;
    case msRight:
      if (m.fLeftOrigin < m.getMaxLineWidth() - w) m.Perform(WM_HSCROLL, ScrollWParam(SB_LINERIGHT), 0);
      x = w + beyond;
      break;
    case msNoScroll: break;
  }
  // Without the left button in the keys, Move would take the press as lost.
  uint16_t keys = MK_LBUTTON;
  if (fScrollShift.contains(TShiftStateE::ssShift)) keys |= MK_SHIFT;
  if (fScrollShift.contains(TShiftStateE::ssCtrl)) keys |= MK_CONTROL;
  m.Perform(WM_MOUSEMOVE, keys, PointToLParam(x, y));
}

void TzmMouse::buttonLost() {
  fMouseDown = false;
  fDblClick = false;
  StopAutoScroll();
  // A drag that loses its button ends without a drop, so the text stays as it is.
  if (!fDragging) return;
  endDrag();
  m.UpdateCaret(true);  // back at the selection
}

void TzmMouse::StopAutoScroll() {
  if (fMouseScroll == msNoScroll) return;
  fMouseScroll = msNoScroll;
  if (IWindowHost* host = m.getWindowHost()) host->KillTimer(kAutoScrollTimer);
}

// ---- presses

void TzmMouse::Down(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  m.TCustomControl::MouseDown(button, shift, x, y);
  TZorvaMemo::TSelMoveBatch batch(m);
  if (button == TMouseButton::mbLeft) pressLeft(shift, x, y);
  if (button == TMouseButton::mbMiddle && m.canEdit()) {
    locate(x, y, true);
    m.PasteSelectionBuffer(m.fMouseNav->getPos());
    m.ScrollInView();
  }
  if (!m.Focused() && m.CanFocus()) m.SetFocus();
  if (m.OnAfterMouseDown) m.OnAfterMouseDown(&m, button, shift, x, y);
  batch.End();
}

void TzmMouse::pressLeft(TShiftState shift, int32_t x, int32_t y) {
  if (m.fBlockSelection) {
    m.fBlockSelection = false;
    m.invalidateSelection();
  }
  locate(x, y, true);
  // Sets fMouseInSel and fStartLineSelection, on which the choice below depends.
  if (!fDblClick) hover(x);  // the window system sends no move before a press where the mouse stood still
  TZorvaNavigator& target = *m.fMouseNav;
  // Up compares with this to tell a click from a drag, and dragWords to find the direction.
  fMouseDownPos = target.getPos();
  m.fXCaretRunningPos = TZorvaMemo::kNoCaretX;
  // Without fMouseDown, later moves only hover and select nothing.
  if (m.fDisplayOnly) return;
  fMouseDown = true;
  // DoubleClick has already selected the word; going on would collapse that selection.
  if (fDblClick) return;
  m.fExtraCols.clear();
  // A press inside the selection keeps it and starts a drag; the text changes only on the drop.
  if (fMouseInSel && !m.fReadOnly) {
    fDragging = true;
    fDraggingOutside = false;
    m.fIndependantCpNav->Assign(target);
    m.fcp = m.fIndependantCpNav;
    m.setCursor(crDrag);
    m.UpdateCaret(true);
    return;
  }
  if (m.fStartLineSelection >= 0 && inMarginZone(x)) {
    clickInMargin();
  } else {
    m.fStartLineSelection = -1;
    const bool extend = shift.contains(TShiftStateE::ssShift);
    // With Shift the old selection stays, because its anchor is needed for the extension below.
    if (!extend) m.setSelLength(0);
    // The whole set is compared, so Alt together with Shift or Ctrl starts no block.
    const bool block = shift == TShiftState{TShiftStateE::ssAlt, TShiftStateE::ssLeft} &&
                       m.fOptions.contains(zmoBlockSelection) && !m.fWordWrap;
    UnicodeString extra;
    // Only past the paragraph's end or at a tab can a click stand for columns that hold no
    // characters.
    const bool pastText = target.getParOffset() >= GetParLength(target.getPar()) || target.getText() == u'\t';
    if ((m.fOptions.contains(zmoKeepColumnPos) || block) && pastText)
      extra.assign(static_cast<size_t>(std::max(x - target.getDisplayX(), 0) / std::max(m.fSpaceWidth, 1)), u' ');
    if (extend) m.selectFromAnchor(m.selectionAnchor(), target);
    else m.setSelStart(target.getPos());
    m.fExtraCols = extra;
    m.fBlockSelection = block;
  }
  m.setUndoBreak(true);
  m.UpdateCaret(false);
  // Both edges start at the same column; extendSelection then moves only the stop column.
  if (m.fBlockSelection) m.fBlockStartCol = m.fBlockStopCol = m.caretBlockColumn();
}

void TzmMouse::clickInMargin() {
  const int32_t line = m.fMouseNav->getVisibleLineNumber();
  const int32_t start = lineStart(line);
  // Ends at the next line's start, so the line's break is selected with it.
  const int32_t stop = nextLineStart(line);
  m.setSelStart(start);
  m.setSelLength(stop - start);
}

void TzmMouse::DoubleClick() {
  if (!m.fDisplayOnly) {
    // Tells the press that follows to leave the word selected, and later moves to select by words.
    fDblClick = true;
    m.SelectWords(true);
    // Both ends are kept because dragWords anchors at either, depending on the direction.
    fWordStart = m.fSelStart->getPos();
    fWordStop = m.fSelStop->getPos();
    m.UpdateCaret(false);
  }
  m.TCustomControl::DblClick();
}

// ---- releases

void TzmMouse::Up(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (fDblClick) {
    m.fExtraCols.clear();
    m.UpdateCaret(false);
  }
  // Cleared before the drop, so that the Move after it hovers instead of extending a selection.
  fMouseDown = false;
  fDblClick = false;
  StopAutoScroll();
  if (button == TMouseButton::mbRight && fMouseInSel) {
    fMouseInSel = false;
    restoreCursor();
  }
  fLastX = x;
  fLastY = y;
  const bool located = m.fLockedCount == 0 && locate(x, y, false);
  if (fDragging) {
    drop(shift.contains(TShiftStateE::ssCtrl));
    m.UpdateCaret(true);
    m.ScrollInView();
    fMouseInSel = false;
    Move(shift, x, y);  // the cursors for where the mouse is now
    m.TCustomControl::MouseUp(button, shift, x, y);
    return;
  }
  bool popupAllowed = true;
  // A left release counts as a click only at the text position of the press.
  const bool click = button == TMouseButton::mbLeft && m.fMouseNav->getPos() == fMouseDownPos;
  if (located && (click || button == TMouseButton::mbRight)) popupAllowed = contextClick(button == TMouseButton::mbRight);
  // The handler called next may destroy the control, so the flag is held outside it.
  const std::shared_ptr<bool> alive = m.fAlive;
  m.TCustomControl::MouseUp(button, shift, x, y);
  if (!*alive) return;
  if (button == TMouseButton::mbRight && popupAllowed) m.showContextMenu({x, y});
  if (button == TMouseButton::mbLeft && !m.fDisplayOnly) m.ScrollInView();
}

bool TzmMouse::contextClick(bool right) {
  TZorvaNavigator& nav = *m.fMouseNav;
  // The result says whether the context menu may appear; text without an active context run always
  // allows it.
  if (nav.getPos() >= m.getCharCount()) return true;
  // A copy, because the handlers below may change the text and its runs.
  const DynInfoRec run = *nav.getpDynAttr();
  if (!isDynActive(run) || run.Context == 0) return true;
  // Set before the listeners and OnContext run: either can set it to 0 to suppress the menu.
  m.LastContext = run.Context;
  m.fNotifyList.Walk(&m, TzmEvents{right ? zmeRightContext : zmeContext});
  if (m.OnContext) {
    TZorvaNavigator& from = *m.ftmpnav1;
    TZorvaNavigator& to = *m.ftmpnav2;
    from.Assign(nav);
    to.Assign(nav);
    // Where no run boundary is found, the range reaches to the start or the end of the text.
    const int32_t start = from.BackToDyn(0) ? from.getPos() : 0;
    const int32_t stop = to.ForwardToDyn(m.getCharCount()) ? to.getPos() : m.getCharCount();
    m.OnContext(&m, run.Context, start, stop);
  }
  return m.LastContext != 0;
}

// ---- dragging the selection

void TzmMouse::endDrag() {
  fDragging = false;
  m.setCursor(fCursor);
  fMouseInSel = false;
  // A positive fSelLen means that the caret belongs at the selection's start, otherwise at its
  // stop.
  m.fcp = m.fSelLen > 0 ? m.fSelStart : m.fSelStop;  // the caret rejoins the selection
}

void TzmMouse::drop(bool copy) {
  // Comes first so that the edits below work with the caret back on the selection.
  endDrag();
  if (fDraggingOutside) return;  // dropped outside the control: nothing changes
  const int32_t at = m.fMouseNav->getPos();
  // Dropping on the selection itself, its two ends included, acts like a click and only places the
  // caret.
  if (at >= m.fSelStart->getPos() && at <= m.fSelStop->getPos()) {
    m.setSelStart(at);
    return;
  }
  // Read before the selection is deleted or collapsed.
  const UnicodeString text = m.getSelText();
  m.BeginUpdate();  // one undo step
  try {
    // A copy only collapses the selection, while a move deletes it before inserting. Moving 10 to
    // 15 to position 40 therefore inserts at 35.
    if (copy) m.setSelLength(0);
    else m.setSelText(u"");
    insertAtMouse(text);
  } catch (...) {
    // BeginUpdate must be matched on failure too.
    m.EndUpdate();
    throw;
  }
  m.EndUpdate();
}

void TzmMouse::insertAtMouse(UnicodeView text) {
  const int32_t at = m.fMouseNav->getPos();  // it moved with the deletion before it
  m.setSelStart(at);
  m.setSelText(text);
  // The end is taken from the caret after the insertion, not computed from the text's length; the
  // inserted text is then left selected.
  const int32_t end = m.fcp->getPos();
  m.setSelStart(at);
  m.setSelLength(end - at);
}

bool TzmMouse::CancelDrag() {
  if (!fDragging) return false;
  endDrag();
  // Leaves the text alone, collapses the selection and puts the caret where the mouse was.
  m.setSelStart(m.fMouseNav->getPos());
  return true;
}

void TzmMouse::DragModifierChanged(bool ctrl) {
  // Outside the window the no-drop cursor stays, whatever the key does.
  if (fDragging && !fDraggingOutside) m.setCursor(ctrl ? crDragCopy : crDrag);
}

bool TzmMouse::DropText(const TDropText& dropped) {
  if (dropped.FromSelf) {
    if (!fDragging) return false;
    // With Drop false this is only a question whether a drop would be accepted, and nothing
    // changes.
    if (!dropped.Drop) return true;
    locate(dropped.Point.X, dropped.Point.Y, true);
    // dragOut had set this flag; left set, it would make drop return without moving the text.
    fDraggingOutside = false;
    drop(dropped.Copy);
    return true;
  }
  if (!m.canEdit()) return false;
  if (!dropped.Drop) return true;
  locate(dropped.Point.X, dropped.Point.Y, true);
  m.setUndoBreak(true);
  insertAtMouse(dropped.Text);
  m.setUndoBreak(true);
  m.ScrollInView();
  return true;
}

void TzmMouse::Reset() {
  StopAutoScroll();
  // With the flags cleared, the next move is a plain hover.
  fMouseDown = fDblClick = fDragging = fDraggingOutside = fMouseInContext = fMouseInSel = false;
}

}  // namespace zorva
