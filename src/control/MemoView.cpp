// The view over the display lines: repainting lines, the scroll-bar ranges scaled to 16 bits,
// keeping the top line in place when lines above it change, and moving what an edit shifted.
// Pixel positions are sums of line height x line number and are computed in 64 bits.
#include <algorithm>
#include <cstdlib>

#include "control/PixelMath.h"
#include "control/ScopedFlag.h"
#include "control/ZorvaMemo.h"
#include "text_model/ParAccessors.h"

namespace zorva {

namespace {

// Scroll-bar ranges stay at or below this many steps.
constexpr int64_t kMaxScrollSteps = 32760;

// Sets range 0..max and page of a bar unless it has them already; true when it did.
bool setBarRange(IWindowHost& host, TScrollBarKind bar, int32_t max, int32_t page, bool redraw) {
  TScrollInfo present;
  // The position is left out of the mask here and below; setBarPosition writes it on its own.
  present.fMask = SIF_RANGE | SIF_PAGE;
  if (host.GetScrollInfo(bar, present) && present.nMin == 0 && present.nMax == max &&
      present.nPage == static_cast<uint32_t>(page))
    return false;
  TScrollInfo info;
  info.fMask = SIF_RANGE | SIF_PAGE;
  info.nMax = max;
  info.nPage = static_cast<uint32_t>(page);
  host.SetScrollInfo(bar, info, redraw);
  return true;
}

void setBarPosition(IWindowHost& host, TScrollBarKind bar, int32_t pos) {
  TScrollInfo info;
  info.fMask = SIF_POS;
  info.nPos = pos;
  host.SetScrollInfo(bar, info, true);
}

}  // namespace

void TZorvaMemo::InvalidateLines(int32_t a, int32_t b, bool erase) {
  if (!HandleAllocated()) return;
  const int64_t lineHeight = getLineHeightRT();
  const TRect client = getClientRect();
  const int64_t top = std::max<int64_t>(int64_t{a} * lineHeight - fTopOrigin, client.Top);
  const int64_t bottom = std::min<int64_t>((int64_t{b} + 1) * lineHeight - fTopOrigin, client.Bottom);
  if (top >= bottom) return;
  InvalidateRect({client.Left, static_cast<int32_t>(top), client.Right, static_cast<int32_t>(bottom)}, erase);
}

void TZorvaMemo::RefreshDisplay() {
  if (!HandleAllocated()) return;
  // A text that became shorter than the view is pulled down to fill it.
  const int64_t lastTop = std::max<int64_t>(int64_t{fParagraphs->fVisibleLineCount} - fDisplayLines + 1, 0);
  if (topVisibleLine() > lastTop) SetTopLeft(clampToInt32(lastTop * getLineHeightRT()), fLeftOrigin, 0);
  Invalidate();
  Update();
  UpdateCaret(false);
}

int32_t TZorvaMemo::lastLineOfPar(int32_t par) const {
  const TParagraphsList& list = *fParagraphs;
  return par + 1 < list.getCount() ? list.getStartLine(par + 1) - 1 : list.fVisibleLineCount - 1;
}

void TZorvaMemo::invalidateFormatted(int32_t firstPar, int32_t lastPar, bool linesMoved) {
  // The lines after the formatted ones move on screen only when the top line is not after
  // them: a top line below keeps its place and the view moves with it.
  const bool movedOnScreen = linesMoved && fDisplayTop->getParNumber() <= lastPar;
  InvalidateLines(fParagraphs->getStartLine(firstPar), movedOnScreen ? INT32_MAX - 1 : lastLineOfPar(lastPar), false);
}

bool TZorvaMemo::setVScrollParams() {
  if (refitLineHeight()) return true;  // the ranges were set for the new height
  const int32_t lineHeight = getLineHeightRT();
  const int64_t height = int64_t{fParagraphs->fVisibleLineCount} * lineHeight;
  fVScrollfact = static_cast<int32_t>(std::max<int64_t>(height / kMaxScrollSteps + 1, 1));
  if (!HandleAllocated()) return false;
  TFlagGuard inSetScroll(fInSetScroll);
  bool changed = false;
  bool scrollable = false;
  if (fVScrollBar) {
    const int32_t h = getClientHeight();
    int32_t max = clampToInt32(std::max<int64_t>(height / fVScrollfact, int64_t{h} - lineHeight - 1));
    const int32_t page = std::max(h - 3, 0) / fVScrollfact;
    if (!fOptions.contains(zmoAutoScrollBars) && max < h) ++max;
    scrollable = page < max;
    // Showing or hiding the bar may change the client width, which the lines follow below.
    changed = setBarRange(*getWindowHost(), TScrollBarKind::sbVertical, max, page, true);
  }
  if (followLineWidth() && fVScrollBar && !scrollable) SetTopLeft(0, fLeftOrigin, 0);
  return changed;
}

bool TZorvaMemo::followLineWidth() {
  const int32_t width = getClientWidth();
  if (width == fLineWidth) return false;
  // Stored before the layout work, so a nested call at the same width returns at once.
  fLineWidth = width;
  if (fLineBmp) fLineBmp->Resize(width, getLineHeightRT());
  if (fLockedCount > 0) return true;
  // Unwrapped, left-aligned lines do not depend on the width, so a new horizontal range is enough;
  // wrapped or otherwise aligned ones must be laid out again.
  if (!fWordWrap && fAlignment == taLeftJustify) {
    setHScrollParams();
  } else if (fCanvas == nullptr) {  // a foreign canvas keeps its own layout until FormatText ends
    Reformat();
    Invalidate();
  }
  return true;
}

bool TZorvaMemo::setHScrollParams() {
  TFlagGuard inSetScroll(fInSetScroll);
  const int64_t total = int64_t{fFormatState.MaxLineWidth} + fLeftMargin + fRightMargin;
  fHScrollFact = static_cast<int32_t>(std::max<int64_t>(total / kMaxScrollSteps + 1, 1));
  const int32_t width = lineWidth();
  bool changed = false;
  if (fHScrollBar && HandleAllocated()) {
    const int32_t excess = static_cast<int32_t>(std::max<int64_t>(0, (total - width) / fHScrollFact));
    const int32_t page = std::max(width - fLeftMargin - fRightMargin, 0) / fHScrollFact;
    // With total 1000, width 400 and no margins, excess is 600, page 400 and max 999. The last
    // position a bar usually reaches, max - page + 1, is then 600, exactly the excess.
    int32_t max = fWordWrap && fColumnWrap == 0 ? page - 1 : excess + page - 1;
    if (!fOptions.contains(zmoAutoScrollBars)) ++max;
    if (fAlignment != taLeftJustify) max = page;
    changed = setBarRange(*getWindowHost(), TScrollBarKind::sbHorizontal, max, page, false);
    if (max < page) SetTopLeft(fTopOrigin, 0, 0);
  }
  const int32_t lineHeight = getLineHeightRT();
  // The extra line stands for one shown in part: 405 pixels at line height 20 give 21.
  // setVScrollParams does not refresh this value, so a new client height needs this method too.
  fDisplayLines = getClientHeight() / lineHeight + 1;
  return changed;
}

void TZorvaMemo::setScrollPositions() {
  setVScrollPosition();
  setHScrollPosition();
}

// The bar counts in steps of fVScrollfact pixels, and vScrollRequest multiplies by the same factor
// on the way back. Origin 1003 at factor 4 shows as 250, which tracking turns into 1000.
void TZorvaMemo::setVScrollPosition() {
  if (IWindowHost* host = getWindowHost(); host != nullptr && fVScrollBar)
    setBarPosition(*host, TScrollBarKind::sbVertical, fTopOrigin / fVScrollfact);
}

void TZorvaMemo::setHScrollPosition() {
  if (IWindowHost* host = getWindowHost(); host != nullptr && fHScrollBar)
    setBarPosition(*host, TScrollBarKind::sbHorizontal, fLeftOrigin / fHScrollFact);
}

// Keeps the top line and the part of it scrolled out of view when its number changes. At line
// height 20 and origin 207, a top line that moves from 10 to 12 gives 12 * 20 + 7 = 247.
int32_t TZorvaMemo::originOfDisplayTop(int32_t lineHeight) const {
  return clampToInt32(int64_t{fDisplayTop->getVisibleLineNumber()} * lineHeight + fTopOrigin % lineHeight);
}

// dy is how far the lines after the edit have moved, positive for down. Their pixels are shifted
// instead of repainted where possible.
void TZorvaMemo::showEditedLines(int32_t firstLine, int32_t lastLine, int64_t dy) {
  const int64_t lineHeight = getLineHeightRT();
  const TRect client = getClientRect();
  // Where the lines after the edit are now.
  const int64_t below = (int64_t{lastLine} + 1) * lineHeight - fTopOrigin;
  const TBitmap& picture = fBackground.getBitmap();
  const bool pictureShown = picture.getWidth() >= 1 && picture.getHeight() >= 1;
  if (dy != 0 && std::min(below, below - dy) < client.Bottom) {
    // Scrolling would drag a background picture along with the text, and a shift of a whole view
    // height leaves no pixels to reuse, so both cases repaint from the first edited line.
    if (pictureShown || std::llabs(dy) >= client.Height()) {
      InvalidateLines(firstLine, INT32_MAX - 1, false);
      return;
    }
    TRect moved = client;
    // below - dy is where those lines were. Taking the smaller value covers both places: with
    // below at 120 and dy 20, the strip starts at 100.
    moved.Top = static_cast<int32_t>(std::max<int64_t>(std::min(below, below - dy), client.Top));
    ScrollWindow(0, static_cast<int32_t>(dy), &moved, &moved);
  }
  // Done after the scroll, which would otherwise move pixels over an area already marked.
  InvalidateLines(firstLine, lastLine, false);
}

void TZorvaMemo::tallyWidestLines(int32_t fromPar, int32_t toPar, bool add) {
  const TParagraphsList& list = *fParagraphs;
  // Neighbours mostly share a width (all 0 before they are laid out): counted a run at a time.
  int32_t width = 0, run = 0;
  const auto count = [&] {
    if (add) fWidestLines.add(width, run);
    else fWidestLines.remove(width, run);
  };
  for (int32_t p = fromPar; p <= toPar && p < list.getCount(); ++p) {
    const int32_t next = WidestLineOf(list.par(p));
    if (run > 0 && next != width) {
      count();
      run = 0;
    }
    width = next;
    ++run;
  }
  if (run > 0) count();
  fFormatState.MaxLineWidth = fWidestLines.widest();
}

void TZorvaMemo::recountWidestLines() {
  fWidestLines.clear();
  fFormatState.MaxLineNumber = -1;
  tallyWidestLines(0, fParagraphs->getCount() - 1, true);
}

int32_t TZorvaMemo::parStartingAt(int32_t line) const {
  const TParagraphsList& list = *fParagraphs;
  int32_t low = 0, high = list.getCount();  // the first paragraph starting at line or later
  while (low < high) {
    const int32_t mid = low + (high - low) / 2;
    if (list.getStartLine(mid) < line) low = mid + 1;
    else high = mid;
  }
  return low < list.getCount() && list.getStartLine(low) == line ? low : -1;
}

int32_t TZorvaMemo::getMaxLineNumber() const {
  const int32_t width = fFormatState.MaxLineWidth;
  if (width <= 0) return -1;
  const TParagraphsList& list = *fParagraphs;
  // The line the formatter noted, unless that paragraph changed or lines above it came or went.
  const int32_t noted = fFormatState.MaxLineNumber >= 0 ? parStartingAt(fFormatState.MaxLineNumber) : -1;
  if (noted >= 0 && WidestLineOf(list.par(noted)) == width) return fFormatState.MaxLineNumber;
  for (int32_t p = 0; p < list.getCount(); ++p)
    if (WidestLineOf(list.par(p)) == width) return list.getStartLine(p);
  return -1;
}

void TZorvaMemo::viewAfterFormatting(int32_t firstPar, int32_t visibleBefore, int32_t maxWidthBefore) {
  if (!HandleAllocated() || fCanvas != nullptr || fPainting) return;
  refitLineHeight();
  const int32_t topBefore = fTopOrigin;
  fTopOrigin = originOfDisplayTop(getLineHeightRT());
  const bool linesChanged = fParagraphs->fVisibleLineCount != visibleBefore;
  if (linesChanged) setVScrollParams();
  if (linesChanged || fTopOrigin != topBefore) setVScrollPosition();
  if (fFormatState.MaxLineWidth != maxWidthBefore && (!fWordWrap || fColumnWrap > 0)) setHScrollParams();
  if (fcp->getParNumber() >= firstPar) UpdateCaret(false);
}

}  // namespace zorva
