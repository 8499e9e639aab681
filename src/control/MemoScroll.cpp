// Moving the view: the origins, smooth scrolling, the scroll-bar requests, the mouse wheel,
// bringing the caret into view and following a new size. Pixel positions are computed in
// 64 bits and stored clamped to 32.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "control/PixelMath.h"
#include "control/ScopedFlag.h"
#include "control/ZorvaMemo.h"
#include "platform/core/Clock.h"

namespace zorva {

namespace {

// Scrolls that follow an internal one this soon are never animated (auto-repeat, dragging).
constexpr int64_t kRapidScrollMs = 200;
// Lines per wheel notch; the platform has no setting for it.
constexpr int32_t kWheelLines = 3;

bool fitsInt16(int64_t v) { return v >= INT16_MIN && v <= INT16_MAX; }

// a × b / c truncated towards zero, without overflow for any 64-bit a and b.
int64_t mulDiv(int64_t a, int64_t b, int64_t c) { return static_cast<int64_t>(__int128{a} * b / c); }

// a / b rounded to the nearest integer, halves to the even one (b > 0).
int64_t roundHalfEven(int64_t a, int64_t b) {
  if (a < 0) return -roundHalfEven(-a, b);
  const int64_t q = a / b;
  const int64_t twice = 2 * (a % b);
  return twice > b || (twice == b && q % 2 != 0) ? q + 1 : q;
}

// Every animation step moves at least one pixel towards the target and never past it.
// distance: the whole move (old - new origin); left: what remains of it.
int64_t stepTowards(int64_t step, int64_t distance, int64_t left) {
  return distance > 0 ? std::min(step + 1, left) : std::max(step - 1, left);
}

}  // namespace

// ---- the origins

void TZorvaMemo::SetTopLeft(int32_t newTop, int32_t newLeft, int32_t scTime) {
  const bool window = HandleAllocated();
  const int32_t oldTop = fTopOrigin;
  const int32_t oldLeft = fLeftOrigin;
  const int64_t dx = int64_t{oldLeft} - newLeft;
  const int64_t dy = int64_t{oldTop} - newTop;
  TzmEvents changed;
  if (dx != 0) {
    // The remembered caret x is a document position: scrolling leaves it.
    fCaretX = clampToInt32(fCaretX + dx);
    fLeftOrigin = newLeft;
    if (window) setHScrollPosition();
    changed.include(zmeHScroll);
  }
  if (dy != 0) {
    fTopOrigin = newTop;
    if (window) moveDisplayTopToOrigin();
    fCaretY = clampToInt32(fCaretY + dy);
    if (window) setVScrollPosition();
    changed.include(zmeVScroll);
  }
  if (!window || changed.empty()) return;

  const int64_t sinceLast = static_cast<int64_t>(GetTickCount64() - fLastScrollTime);
  const bool immediate = scTime == 0 || fLockedCount > 0 || (fInternalScroll && sinceLast <= kRapidScrollMs);
  if (immediate) scrollContents(dx, dy);
  else scrollSmoothly(oldTop, oldLeft, newTop, newLeft, scTime);

  if (fInternalScroll) fLastScrollTime = GetTickCount64();
  if (dy != 0) moveDisplayTopToOrigin();
  if (fFocused && !fDisplayOnly) PlaceCaret();
  const std::shared_ptr<bool> alive = fAlive;
  if (dx != 0 && OnHScroll) OnHScroll(this);
  if (*alive && dy != 0 && OnVScroll) OnVScroll(this);
  if (*alive) fNotifyList.Walk(this, changed);
}

void TZorvaMemo::moveDisplayTopToOrigin() { fDisplayTop->setVisibleLineNumber(topVisibleLine()); }

int32_t TZorvaMemo::topVisibleLine() const { return std::max(fTopOrigin / getLineHeightRT(), 0); }

int64_t TZorvaMemo::originShowingEnd(int32_t slack) const {
  return int64_t{fParagraphs->fVisibleLineCount} * getLineHeightRT() - getEditRect().Bottom + slack;
}

void TZorvaMemo::scrollTopTo(int64_t top) { SetTopLeft(clampToInt32(top), fLeftOrigin, fScrollTime); }

void TZorvaMemo::scrollLeftTo(int64_t left) { SetTopLeft(fTopOrigin, clampToInt32(left), fScrollTime); }

void TZorvaMemo::scrollContents(int64_t dx, int64_t dy) {
  if (fFixedBMPBackground || !fitsInt16(dx) || !fitsInt16(dy)) {
    Invalidate();
    return;
  }
  const TRect edit = getEditRect();
  ScrollWindow(static_cast<int32_t>(dx), static_cast<int32_t>(dy), &edit, &edit);
}

void TZorvaMemo::scrollSmoothly(int32_t fromTop, int32_t fromLeft, int32_t toTop, int32_t toLeft, int32_t scTime) {
  fTopOrigin = fromTop;
  fLeftOrigin = fromLeft;
  const int64_t dx = int64_t{fromLeft} - toLeft;
  const int64_t dy = int64_t{fromTop} - toTop;
  const int64_t duration = std::llabs(int64_t{scTime});
  const uint64_t start = GetTickCount64();
  fLastScrollTime = start + static_cast<uint64_t>(duration);  // the planned end
  int64_t leftX = dx;
  int64_t leftY = dy;
  uint64_t previous = start;
  while (fTopOrigin != toTop || fLeftOrigin != toLeft) {
    // The next tick, for a few milliseconds at most: a clock that stands still (a test's
    // virtual one) ends the animation at once instead of holding the window thread.
    uint64_t now;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(3);
    while ((now = GetTickCount64()) == previous && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    int64_t stepX, stepY;
    if (now == previous) {
      stepX = int64_t{fLeftOrigin} - toLeft;
      stepY = int64_t{fTopOrigin} - toTop;
    } else if (scTime > 0) {
      // A growing share of what is left: eases out towards the target.
      const int64_t elapsed = static_cast<int64_t>(std::min<uint64_t>(now - start, 2 * duration));
      stepX = mulDiv(elapsed, leftX, 2 * duration);
      stepY = mulDiv(elapsed, leftY, 2 * duration);
    } else {
      const int64_t tick = static_cast<int64_t>(std::min<uint64_t>(now - previous, duration));
      stepX = mulDiv(tick, dx, duration);
      stepY = mulDiv(tick, dy, duration);
    }
    previous = now;
    stepX = stepTowards(stepX, dx, int64_t{fLeftOrigin} - toLeft);
    stepY = stepTowards(stepY, dy, int64_t{fTopOrigin} - toTop);
    fLeftOrigin = static_cast<int32_t>(fLeftOrigin - stepX);
    fTopOrigin = static_cast<int32_t>(fTopOrigin - stepY);
    if (stepY != 0) moveDisplayTopToOrigin();
    scrollContents(stepX, stepY);
    Update();
    if (scTime > 0) {
      leftX -= stepX;
      leftY -= stepY;
    }
  }
}

int32_t TZorvaMemo::getFirstVisibleLine() { return fDisplayTop->getTrueLineNumber(); }

void TZorvaMemo::setFirstVisibleLine(int32_t line) {
  fDisplayTop->setTrueLineNumber(std::max(line, 0));
  scrollTopTo(int64_t{fDisplayTop->getVisibleLineNumber()} * getLineHeightRT());
}

// ---- scroll-bar requests

void TZorvaMemo::vScrollRequest(uint16_t code, int32_t pos) {
  if (fLockedCount > 0) return;
  TLiveFlagGuard internal(fInternalScroll, fAlive);  // a scroll handler may destroy the control
  const int64_t lh = getLineHeightRT();
  const int64_t lines = fParagraphs->fVisibleLineCount;
  const int64_t t = topVisibleLine();
  switch (code) {
    case SB_LINEUP:
      // A partly shown top line comes fully into view first.
      if (fTopOrigin > 0) scrollTopTo(fTopOrigin % lh != 0 ? t * lh : (t - 1) * lh);
      break;
    case SB_LINEDOWN:
      if (t < lines - 1 && t < lines - fDisplayLines + 2) scrollTopTo((t + 1) * lh);
      break;
    case SB_PAGEUP: {
      // The lines above are laid out first, so that the page is measured in real lines.
      ftmpnav1->setVisibleLineNumber(static_cast<int32_t>(std::max<int64_t>(t - fDisplayLines + 2, 0)));
      FormatNow(ftmpnav1->getParNumber(), fDisplayTop->getParNumber() - 1, false, false);
      scrollTopTo(std::max<int64_t>(topVisibleLine() - fDisplayLines + 2, 0) * lh);
      break;
    }
    case SB_PAGEDOWN:
      scrollTopTo(std::min(lh * (t + fDisplayLines - 1), std::max<int64_t>(0, originShowingEnd(3))));
      break;
    case SB_THUMBTRACK: {
      const int64_t top = int64_t{pos} * fVScrollfact;
      scrollTopTo(fOptions.contains(zmoNoFineScroll) ? lh * roundHalfEven(top, lh) : top);
      break;
    }
    case SB_TOP: scrollTopTo(0); break;
    // Hidden lines are not scrolled to: the end of the visible text is the bottom.
    case SB_BOTTOM: scrollTopTo(std::max<int64_t>(lines - fDisplayLines + 2, 0) * lh); break;
    default: break;  // SB_THUMBPOSITION, SB_ENDSCROLL: the view is where tracking left it
  }
  if (*internal.alive) Update();
}

void TZorvaMemo::hScrollRequest(uint16_t code, int32_t pos) {
  if (fLockedCount > 0) return;
  TLiveFlagGuard internal(fInternalScroll, fAlive);  // a scroll handler may destroy the control
  const int64_t w = getClientWidth();
  const int64_t step = w / 20;
  const int64_t left = fLeftOrigin;
  switch (code) {
    case SB_LINELEFT: scrollLeftTo(std::max<int64_t>(left - step - 1, 0)); break;
    case SB_LINERIGHT: scrollLeftTo(left + step + 1); break;
    case SB_PAGELEFT: scrollLeftTo(std::max<int64_t>(left + step - w, 0)); break;
    case SB_PAGERIGHT: scrollLeftTo(w + left - step); break;
    case SB_THUMBTRACK: SetTopLeft(fTopOrigin, clampToInt32(int64_t{pos} * fHScrollFact), 0); break;
    case SB_LEFT: scrollLeftTo(0); break;
    case SB_RIGHT:
      scrollLeftTo(std::max<int64_t>(
          int64_t{fFormatState.MaxLineWidth} + fLeftMargin + fRightMargin - getClientWidth() + 2, 0));
      break;
    default: break;
  }
  if (*internal.alive) Update();
}

// ---- the mouse wheel

bool TZorvaMemo::DoMouseWheel(TShiftState shift, int32_t wheelDelta, TPoint mousePos) {
  const int64_t linesPerNotch = fMouseWheelFact >= 0 ? fMouseWheelFact : kWheelLines;
  // Whole notches scroll; what is left of one waits for the next event.
  const int64_t acc = fMouseWheelAcc + int64_t{wheelDelta} * linesPerNotch;
  const int64_t notches = acc / WHEEL_DELTA;
  fMouseWheelAcc = static_cast<int32_t>(acc - notches * WHEEL_DELTA);
  const int64_t lines = fParagraphs->fVisibleLineCount;
  const int64_t t = std::max<int64_t>(std::min(topVisibleLine() - notches, lines - fDisplayLines + 1), 0);
  const int64_t lh = getLineHeightRT();
  const int64_t top =
      fOptions.contains(zmoNoFineScroll) ? t * lh : std::min(t * lh, std::max<int64_t>(originShowingEnd(3), 0));
  SetTopLeft(clampToInt32(top), fLeftOrigin, 0);
  TCustomControl::DoMouseWheel(shift, wheelDelta, mousePos);
  return true;
}

// ---- the caret into view

void TZorvaMemo::ScrollInView() {
  if (fLockedCount > 0 || !HandleAllocated()) return;
  const int32_t par = fcp->getParNumber();
  if (!fParagraphs->par(par)->ParState.contains(zmpFormatted)) FormatNow(par, par, true, false);
  revealCaretParagraph();
  const int32_t left = scrollInViewLeft();
  SetTopLeft(scrollInViewTop(), left, fScrollTime);
}

int32_t TZorvaMemo::scrollInViewLeft() {
  if ((fWordWrap && fColumnWrap <= 0) || (fAlignment != taLeftJustify && fLeftOrigin == 0)) return 0;
  // Steps of five spaces, five spaces beyond the caret.
  const int64_t s = std::max(fSpaceWidth, 1);
  const int64_t width = getClientWidth();
  int64_t left = fLeftOrigin;
  if (fCaretX >= width) left += s * (((fCaretX - width) / (5 * s)) * 5 + 5);
  if (fCaretX < 0) left = std::max<int64_t>(left + s * ((fCaretX / (5 * s)) * 5 - 5), 0);
  return clampToInt32(left);
}

int32_t TZorvaMemo::scrollInViewTop() {
  const int64_t lh = getLineHeightRT();
  const int64_t bottom = getEditRect().Bottom;
  const int64_t caretY = int64_t{fcp->getVisibleLineNumber()} * lh - fTopOrigin;
  if (caretY < 0) return clampToInt32(int64_t{fcp->getVisibleLineNumber()} * lh);
  if (caretY <= bottom - lh - 3) return fTopOrigin;
  // The lines above the caret that come on screen are laid out first. An animation lays out
  // the lines it passes, which under word wrap would move the caret's line: there everything
  // from the top is laid out before. Without word wrap a paragraph is one line however it is
  // laid out.
  const int32_t par = fcp->getParNumber();
  const bool nearCaret = fScrollTime == 0 || fInternalScroll || !fWordWrap;
  const int32_t from = nearCaret ? std::max(0, par - fDisplayLines - 1) : fDisplayTop->getParNumber();
  FormatNow(from, par, false, false);
  const int64_t line = fcp->getVisibleLineNumber();
  const int64_t candidate =
      fOptions.contains(zmoNoFineScroll)
          ? std::max<int64_t>(line - fDisplayLines + 2, 0) * lh
          : line * lh + lh + (line == fParagraphs->fVisibleLineCount - 1 ? 2 : 0) - bottom + 1;
  return clampToInt32(std::min(candidate, line * lh));
}

void TZorvaMemo::revealCaretParagraph() {
  // No paragraph is hidden until blocks can collapse; expanding the caret's blocks goes here.
}

// ---- lines, pages and sideways steps

int32_t TZorvaMemo::getLastTopLine() const { return std::max(fParagraphs->fVisibleLineCount - fDisplayLines + 1, 0); }

int32_t TZorvaMemo::getMaxLeftOrigin() const {
  return clampToInt32(std::max<int64_t>(int64_t{fFormatState.MaxLineWidth} + fRightMargin - getClientWidth(), 0));
}

void TZorvaMemo::ScrollToTopLine(int32_t visibleLine) {
  scrollTopTo(int64_t{std::clamp(visibleLine, 0, getLastTopLine())} * getLineHeightRT());
}

void TZorvaMemo::ScrollLines(int32_t delta) { ScrollToTopLine(clampToInt32(int64_t{topVisibleLine()} + delta)); }

void TZorvaMemo::ScrollPages(int32_t delta) { ScrollLines(clampToInt32(int64_t{delta} * (fDisplayLines - 1))); }

void TZorvaMemo::ScrollSideways(int32_t steps) {
  const int64_t left = int64_t{fLeftOrigin} + int64_t{steps} * (getClientWidth() / 5 + 1);
  // A view beyond the widest line is not pulled back by a step to the left.
  scrollLeftTo(steps < 0 ? std::max<int64_t>(left, 0) : std::min<int64_t>(left, getMaxLeftOrigin()));
}

// ---- a new size

void TZorvaMemo::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  const bool window = HandleAllocated();
  const bool endInReach = window && fTopOrigin < originShowingEnd(5);
  TCustomControl::SetBounds(left, top, width, height);  // the view follows in WM_SIZE
  if (!window || !HandleAllocated() || fInSetScroll || !endInReach) return;
  const int64_t showingEnd = originShowingEnd(3);
  if (showingEnd < fTopOrigin) SetTopLeft(clampToInt32(std::max<int64_t>(showingEnd, 0)), fLeftOrigin, 0);
}

void TZorvaMemo::viewResized() {
  if (!HandleAllocated() || fInSetScroll) return;
  setHScrollParams();
  setVScrollParams();
  setScrollPositions();
}

}  // namespace zorva
