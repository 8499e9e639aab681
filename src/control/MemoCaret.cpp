// The caret: its place in client pixels, the system caret while the control has the focus,
// the caret settings, and the reports of caret and selection moves.
#include <algorithm>

#include "control/ColumnBlock.h"
#include "control/PixelMath.h"
#include "control/ZorvaMemo.h"
#include "text_model/ExtFontStyles.h"
#include "text_model/ParAccessors.h"

namespace zorva {

int32_t TZorvaMemo::GetCaretWidth() {
  if (fSelLen == 0 && fOverWrite && fOptions.contains(zmoWideOverwriteCaret)) return fcp->getDisplayWidth();
  // The automatic width grows with the line height in whole steps: 20 / 14 + 1 gives 2 pixels, 28
  // / 14 + 1 gives 3.
  return fAutoCaretWidth ? getLineHeightRT() / 14 + 1 : fCaretWidth;
}

void TZorvaMemo::setCaretWidth(int32_t value) {
  fCaretWidth = value;
  // Zero selects the automatic width, so it cannot be set as a fixed one.
  fAutoCaretWidth = value == 0;
  if (fFocused && !fDisplayOnly) createSystemCaret();
}

void TZorvaMemo::setDisplayOnly(bool value) {
  if (value == fDisplayOnly) return;
  fDisplayOnly = value;
  if (!fFocused || !HandleAllocated()) return;
  if (value) getWindowHost()->DestroyCaret();
  else createSystemCaret();
}

void TZorvaMemo::setOverwrite(bool value) {
  if (value == fOverWrite) return;
  fOverWrite = value;
  if (fFocused && !fDisplayOnly) createSystemCaret();  // its width may change
}

void TZorvaMemo::createSystemCaret() {
  IWindowHost* host = getWindowHost();
  if (host == nullptr || fDisplayOnly) return;
  host->DestroyCaret();
  // A width of 0 is raised to 1 before it reaches the window host.
  host->CreateCaret(std::max(1, GetCaretWidth()), getLineHeightRT());
  PlaceCaret();
  host->ShowCaret();
}

void TZorvaMemo::PlaceCaret() {
  IWindowHost* host = getWindowHost();
  if (host == nullptr) return;
  const int32_t width = lineWidth();
  // With word wrap a caret at or past the line width is held on the last pixel column: x 305 in a
  // width of 300 is placed at 299. fCaretX itself keeps 305.
  host->SetCaretPos(fWordWrap && fCaretX >= width ? width - 1 : fCaretX, fCaretY);
}

void TZorvaMemo::focusChanged(bool focused) {
  fFocused = focused;
  if (!fDisplayOnly) {
    if (focused) createSystemCaret();
    else if (HandleAllocated()) getWindowHost()->DestroyCaret();
  }
  // With fHideSelection set, focus decides how the selection looks, so its lines are repainted on
  // both gain and loss.
  if (fHideSelection && fSelLen != 0 && fLockedCount == 0) invalidateSelection();
}

TZorvaFontStyles TZorvaMemo::getSelStyle() {
  ParseStartStopNow(fcp->getParNumber());
  const int32_t style = AttrToExtFontStyles(getFontStyles(), fcp->getStyle(), fcp->getpDynAttr()->DynStyle);
  return TZorvaFontStyles::fromBits(static_cast<uint8_t>(style & 0x3F));
}

// Without a window handle only the pixel placement is skipped; moves and style changes are still
// reported. A report compares against the values kept from the previous call, so calling again
// without a change notifies nobody.
void TZorvaMemo::UpdateCaret(bool recreate) {
  // While locked or while an edit waits for its modification pass, the pass places the caret.
  if (fLockedCount > 0 || fParagraphs->fModStopPar >= 0) return;
  if (HandleAllocated()) {
    const int32_t par = fcp->getParNumber();
    if (!fParagraphs->par(par)->ParState.contains(zmpFormatted)) FormatNow(par, par, true, false);
    fCaretX = withVirtualColumns(fcp->getDisplayX());
    const int64_t y = int64_t{fcp->getVisibleLineNumber()} * getLineHeightRT() - fTopOrigin;
    fCaretY = clampToInt32(y);
    if (fFocused && !fDisplayOnly) {
      // The wide overwrite caret takes its width from the navigator, so each move may need a new
      // system caret and not just a new position.
      if (recreate || (fOverWrite && fOptions.contains(zmoWideOverwriteCaret))) createSystemCaret();
      else PlaceCaret();
    }
  }
  const TZorvaFontStyles styleBefore = fsStyle;
  fsStyle = getSelStyle();
  TzmEvents noted;
  if (fcp->getPos() != fsPos || fExtraCols != fsExtraCols) {
    fsPos = fcp->getPos();
    fsExtraCols = fExtraCols;
    fsPosDirty = true;
    noted.include(zmeSelMove);
  }
  DoSelMove();
  if (fsStyle != styleBefore) {
    noted.include(zmeStyleChange);
    if (OnStyleChange) OnStyleChange(this);
  }
  // The walk comes last because a listener may destroy this control; no member is touched after
  // it.
  if (!noted.empty()) fNotifyList.Walk(this, noted);
}

int32_t TZorvaMemo::withVirtualColumns(int32_t x) const {
  if (fExtraCols.empty()) return x;
  return VirtualColumnsX(x, fExtraCols, {fSpaceWidth, fTabStops, fLeftMargin, fLeftOrigin});
}

// While fSelMoveUpdateCount is held the dirty flags stay set, so the change is reported by a later
// call. They are cleared before OnSelMove runs, so a move made inside the handler marks them again
// and is not lost.
void TZorvaMemo::DoSelMove() {
  if (fSelMoveUpdateCount > 0 || (!fsPosDirty && !fsSelLenDirty)) return;
  const bool selectionChanged = fsSelLenDirty;
  fsPosDirty = fsSelLenDirty = false;
  if (selectionChanged) publishSelectionBuffer();
  if (OnSelMove) OnSelMove(this);
}

// ---- the selection

void TZorvaMemo::setSelStart(int32_t pos) {
  if (fSelLen != 0) invalidateSelection();  // the old selection is painted no more
  fSelLen = 0;
  fExtraCols.clear();
  fXCaretRunningPos = kNoCaretX;
  fSelStart->setPos(std::clamp(pos, 0, getCharCount()));
  fSelStop->Assign(*fSelStart);
  fcp = fSelStart;
  setUndoBreak(true);
  if (HandleAllocated()) UpdateCaret(false);
}

// The caret stays put and the other end moves, clamped to the text. A positive length puts the
// caret at fSelStart, a negative one at fSelStop: caret 10 with length -4 selects 6 to 10. In a
// text of 12 characters, caret 10 with length 5 stores a length of 2.
void TZorvaMemo::setSelLength(int32_t length) {
  if (fBlockSelection) {
    fBlockSelection = false;
    invalidateSelection();  // painted as a stream selection now
  }
  if (length == fSelLen) return;
  fsSelLenDirty = true;
  setUndoBreak(true);
  const int32_t caret = (fSelLen < 0 ? fSelStop : fSelStart)->getPos();
  const int64_t anchor = std::clamp<int64_t>(int64_t{caret} + length, 0, getCharCount());
  // Invalidated here with the old ends and again below with the new ones, so lines that leave the
  // selection are repainted too.
  invalidateSelection();
  fSelLen = static_cast<int32_t>(anchor - caret);
  if (fSelLen <= 0) {
    fSelStart->setPos(static_cast<int32_t>(anchor));
    fSelStop->setPos(caret);
    fcp = fSelStop;
  } else {
    fSelStart->setPos(caret);
    fSelStop->setPos(static_cast<int32_t>(anchor));
    fcp = fSelStart;
  }
  invalidateSelection();
  DoSelMove();
}

void TZorvaMemo::invalidateSelection() {
  if (fNoPaint || !HandleAllocated()) return;
  InvalidateLines(fSelStart->getVisibleLineNumber(), fSelStop->getVisibleLineNumber(), false);
}

void TZorvaMemo::SelectAll() {
  {
    TSelMoveBatch hold(*this);  // released without firing: setSelLength reports both
    setSelStart(getCharCount());
  }
  // The caret is at the end, so the negative length stretches the selection back to 0 and leaves
  // the caret there.
  setSelLength(-getCharCount());
}

}  // namespace zorva
