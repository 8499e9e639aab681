/*
 * Draws a strip beside a memo with line or paragraph numbers, bookmark icons or items supplied by
 * the application. paintLines maps the memo's scroll position to lines and records the top, word
 * wrap and counts it painted with. Notify compares the memo with that record after each of its
 * paints and repaints the gutter when they differ. The bookmarks are navigators in the memo's
 * text, so they must go before the gutter lets go of the memo. Automatic width depends on a
 * measured font, where a font width of 0 means not measured yet.
 */
#include "adornments/Gutter.h"

#include <algorithm>

#include "adornments/BookmarkIcons.h"
#include "platform/graphics/Canvas.h"
#include "platform/window/Messages.h"
#include "platform/core/SysUtils.h"
#include "platform/window/WinControl.h"
#include "text_model/ParAccessors.h"

namespace zorva {

namespace {
// The digits a line count needs.
int32_t digitsFor(int32_t lineCount) {
  // The limits lie a little below the powers of ten, so the gutter widens shortly before the extra
  // digit is needed: 97 lines give 2 digits, 98 give 3.
  if (lineCount < 98) return 2;
  if (lineCount < 990) return 3;
  if (lineCount < 9950) return 4;
  if (lineCount < 99950) return 5;
  if (lineCount < 999950) return 6;
  return 7;
}

uint32_t toPixel(TColor color) {
  // Swaps red and blue, as bitmaps hold red in the high byte: 0xF0CAA6 becomes 0xA6CAF0.
  const auto rgb = static_cast<uint32_t>(ColorToRGB(color));
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

int32_t alignedX(TGutterAlignment alignment, int32_t width, int32_t used) {
  switch (alignment) {
    case gaLeftJustify: return 0;
    case gaRightJustify: return width - used;
    default: return (width - used) / 2;
  }
}
}  // namespace

TZorvaGutter::TZorvaGutter(TComponent* owner)
    : TGraphicControl(owner), fTrackNav(std::make_unique<TZorvaNavigator>(nullptr)) {
  // OnMouseDown, OnMouseUp, OnClick and OnDblClick for the application.
  setControlStyle(TControlStyle{TControlStyleE::csCaptureMouse, TControlStyleE::csClickEvents,
                                TControlStyleE::csDoubleClicks});
  SetBounds(0, 0, 30, 50);
  fBookmarkValues.fill(-1);
  // The old measurement is void with a new font. If there is no canvas to measure on now, the
  // width stays 0 and Paint measures later.
  fFont.OnChange = [this](TObject*) {
    fFontWidth = 0;
    if (fAutoWidth && measureFont()) SetWidth();
    Invalidate();
  };
}

TZorvaGutter::~TZorvaGutter() {
  setZorvaMemo(nullptr);
  emptySlots();
}

// ---- linking

void TZorvaGutter::setZorvaMemo(TZorvaMemo* memo) {
  if (memo == fZorvaMemo) return;
  // Done while fZorvaMemo is still the old memo, whose text the bookmarks point into.
  for (TBookmarkRange i = 0; i < kBookmarkCount; ++i) freeBookmark(i);
  if (fZorvaMemo != nullptr) {
    fZorvaMemo->getMsgList().Remove(this);
    fZorvaMemo->getNotifyList().Remove(this);
    fZorvaMemo->RemoveFreeNotification(this);
  }
  fZorvaMemo = memo;
  fCounts = {};
  if (memo != nullptr) {
    memo->getMsgList().Add(this);
    memo->getNotifyList().Add(this);
    memo->FreeNotification(this);
    fCounts = memoCounts();
  }
  Invalidate();
}

void TZorvaGutter::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation != TOperation::opRemove || component != fZorvaMemo) return;
  emptySlots();  // the memo frees its navigators
  fZorvaMemo->getMsgList().Remove(this);
  fZorvaMemo->getNotifyList().Remove(this);
  fZorvaMemo = nullptr;
  Invalidate();
}

TZorvaGutter::TCounts TZorvaGutter::memoCounts() const {
  // Needs a linked memo. The test for more than one paragraph keeps the number 1 in an empty
  // document, while a text ending in a line break loses the number of its empty last paragraph.
  const TParagraphsList& list = fZorvaMemo->getIParList();
  TCounts counts{list.fVisibleLineCount, list.getCount()};
  // Without a number for an empty last paragraph.
  if (fIgnoreLast && list.getCount() > 1 && GetParLength(list.par(list.getCount() - 1)) == 0) {
    --counts.Lines;
    --counts.Pars;
  }
  return counts;
}

int32_t TZorvaGutter::memoOffset() const {
  // A host's own offset wins. Otherwise siblings are compared by their tops: a memo at 40 beside a
  // gutter at 30 gives 10. With different parents the tops can't be compared, and the offset is 0.
  if (HostMemoOffset) return HostMemoOffset();
  return fZorvaMemo->getParent() == getParent() && getParent() != nullptr ? fZorvaMemo->getTop() - getTop() : 0;
}

// ---- properties

void TZorvaGutter::setAlignment(TGutterAlignment value) {
  fAlignment = value;
  Invalidate();
}

void TZorvaGutter::setLineNumbers(bool value) {
  fLineNumbers = value;
  Invalidate();
}

void TZorvaGutter::setParagraphNumbers(bool value) {
  fParNumbers = value;
  Invalidate();
}

void TZorvaGutter::setIgnoreLastLineIfEmpty(bool value) {
  // fCounts keeps the old count until the next paint or text change works it out again.
  fIgnoreLast = value;
  Invalidate();
}

void TZorvaGutter::setRightBorder(bool value) {
  fRightBorder = value;
  Invalidate();
}

void TZorvaGutter::setColor(TColor value) {
  fColor = value;
  Invalidate();
}

void TZorvaGutter::setAutoWidth(bool value) {
  fAutoWidth = value;
  if (value && (fFontWidth > 0 || measureFont())) SetWidth();
}

void TZorvaGutter::setOnDrawItem(TzgDrawItemEvent handler) {
  fOnDrawItem = std::move(handler);
  if (fZorvaMemo != nullptr) Invalidate();
}

bool TZorvaGutter::measureFont() {
  TCanvas* canvas = getCanvas();
  if (canvas == nullptr) return false;
  canvas->setFont(fFont);
  TSize size;
  canvas->TextExtent(u"0", 1, size);
  fFontWidth = size.cx;
  return fFontWidth > 0;
}

// One spare digit and 3 pixels: 120 lines with a digit width of 8 give (3 + 1) * 8 + 3 = 35.
void TZorvaGutter::SetWidth() { setWidth((digitsFor(fCounts.Lines) + 1) * fFontWidth + 3); }

void TZorvaGutter::InvalidateRect(const TRect& rect, bool erase) {
  if (HostInvalidate) HostInvalidate();
  else TGraphicControl::InvalidateRect(rect, erase);
}

// ---- painting

void TZorvaGutter::Paint() {
  TCanvas* canvas = getCanvas();
  if (canvas == nullptr) return;
  // The first paint with automatic width may be the first time a canvas is there to measure the
  // font on.
  if (fAutoWidth && fFontWidth == 0 && measureFont()) {
    SetWidth();  // the resize repaints
    return;
  }
  const TRect bounds = getBoundsRect();
  // The two columns taken off at the right hold the border's light and dark lines; numbers and
  // icons are aligned in what is left.
  const int32_t width = getWidth() - (fRightBorder ? 2 : 0);
  canvas->Save();
  canvas->getBrush().setColor(fColor);
  canvas->getBrush().setStyle(bsSolid);
  canvas->FillRect(bounds);
  if (fRightBorder) {
    canvas->getPen().setColor(clBtnHighlight);
    canvas->MoveTo(bounds.Left + width, bounds.Top);
    canvas->LineTo(bounds.Left + width, bounds.Bottom);
    canvas->getPen().setColor(clBtnShadow);
    canvas->MoveTo(bounds.Left + width + 1, bounds.Top);
    canvas->LineTo(bounds.Left + width + 1, bounds.Bottom);
  }
  if (fZorvaMemo != nullptr && fZorvaMemo->HandleAllocated()) paintLines(*canvas, width);
  canvas->Restore();
}

void TZorvaGutter::paintLines(TCanvas& canvas, int32_t width) {
  TZorvaMemo& memo = *fZorvaMemo;
  const TRect bounds = getBoundsRect();
  // Bound until the end of this method, so a return added in between would have to unbind it too.
  fTrackNav->Bind(&memo);
  // fTopY, fCounts and fWordWrap describe what is about to be painted; Notify checks them against
  // the memo to find out whether the gutter is out of date.
  fTopY = memo.getTopOrigin();
  const int32_t lh = memo.getLineHeightRT();
  for (TBookmarkRange i = 0; i < kBookmarkCount; ++i) fBookmarkValues[static_cast<size_t>(i)] = getBookmarkLine(i);
  fCounts = memoCounts();
  fWordWrap = memo.getWordWrap();
  const int32_t offset = memoOffset();
  int32_t j = std::max<int32_t>(0, (fTopY - offset) / lh);
  const bool text = fLineNumbers || fParNumbers || fOnDrawItem;
  int32_t digitWidth = 0;
  if (text) {
    canvas.setFont(fFont);
    TSize size;
    // Left alignment ignores the used width, so digitWidth may stay 0 there.
    if (fAlignment != gaLeftJustify && canvas.TextExtent(u"0", 1, size)) digitWidth = size.cx;
  }
  const int32_t base = memo.getLineBase();
  // The icon is centred in the line unless it would end above the baseline, in which case it
  // stands on it. Line height 20 and base 16: centred it would end at 15, so it starts at 6
  // instead of 5.
  const int32_t iconTop = (lh - kBookmarkIconSize) / 2 + kBookmarkIconSize < base ? base - kBookmarkIconSize
                                                                                   : (lh - kBookmarkIconSize) / 2;
  UnicodeString itemText;
  const TBitmap* graphic = nullptr;
  // y is 64 bits wide because line times height can pass the 32-bit range in a long text; within
  // the loop it is small enough to narrow.
  for (int64_t y = int64_t{j} * lh + offset - fTopY; y < getHeight() && j < fCounts.Lines; ++j, y += lh) {
    const int32_t top = bounds.Top + static_cast<int32_t>(y);
    // A draw handler replaces both bookmarks and numbers for each line.
    if (fOnDrawItem) {
      fOnDrawItem(this, j, itemText, graphic);
      TSize size;
      canvas.TextExtent(itemText.data(), static_cast<int32_t>(itemText.size()), size);
      canvas.MoveTo(bounds.Left + alignedX(fAlignment, width, size.cx), top + base);
      canvas.TextOutAtPen(itemText.data(), static_cast<int32_t>(itemText.size()));
      if (graphic != nullptr)
        canvas.DrawBitmap(bounds.Left, top, *graphic, {0, 0, graphic->getWidth(), graphic->getHeight()});
      continue;
    }
    // A bookmark's icon takes the place of the line's number.
    if (const int16_t mark = GetBookmarkFromLine(j); mark >= 0) {
      const int32_t x = fAlignment == gaLeftJustify    ? 2
                        : fAlignment == gaRightJustify ? width - kBookmarkIconSize
                                                       : (width - kBookmarkIconSize) / 2;
      const TBitmap icon = BookmarkIconOn(mark, toPixel(fColor));
      canvas.DrawBitmap(bounds.Left + x, top + iconTop, icon, {0, 0, kBookmarkIconSize, kBookmarkIconSize});
      continue;
    }
    if (!fLineNumbers && !fParNumbers) continue;
    fTrackNav->setVisibleLineNumber(j);
    UnicodeString number;
    // Paragraph numbers win when both kinds are on. Only a paragraph's first line gets one, so its
    // wrapped lines stay blank.
    if (!fParNumbers) number = IntToStr(fTrackNav->getTrueLineNumber() + 1);
    else if (fTrackNav->getParLine() == 0) number = IntToStr(fTrackNav->getParNumber() + 1);
    const auto used = static_cast<int32_t>(number.size()) * digitWidth;
    canvas.MoveTo(bounds.Left + alignedX(fAlignment, width, used), top + base);
    canvas.TextOutAtPen(number.data(), static_cast<int32_t>(number.size()));
  }
  fTrackNav->Bind(nullptr);
}

// ---- following the memo

void TZorvaGutter::Notify(TComponent*, TzmEvents events) {
  if (fZorvaMemo == nullptr) return;
  TZorvaMemo& memo = *fZorvaMemo;
  if (events.contains(zmeAfterMessage)) {
    const TMessage& message = memo.WinMsg;
    // Scrolling, a switch of word wrap or a new line count shows up here at the latest, once the
    // memo has painted itself.
    if (message.Msg == WM_PAINT && (memo.getWordWrap() != fWordWrap || memo.getTopOrigin() != fTopY ||
                                    memoCounts().Lines != fCounts.Lines))
      Invalidate();
    else if (message.Msg == WM_KEYDOWN)
      keyDown(message);
  }
  if (events.contains(zmeFontChanged) || events.contains(zmeVScroll)) Invalidate();
  if (events.contains(zmeChange)) changed();
  if (events.contains(zmeNewContent)) ClearBookmarks();
}

void TZorvaGutter::changed() {
  for (TZorvaNavigator* nav : fBookmarkList) {
    if (nav == nullptr) continue;
    if (!fKeepBookmarks) nav->setCol(0);
    // Read after setCol(0), which may just have moved the bookmark to the start of its paragraph.
    nav->AdjustRight = nav->getParOffset() == 0;
  }
  const TCounts counts = memoCounts();
  // Compared before fCounts is overwritten, while SetWidth below needs the new count already
  // stored there.
  const bool linesChanged = counts.Lines != fCounts.Lines;
  fCounts = counts;
  if (linesChanged && fAutoWidth && fFontWidth > 0) SetWidth();
  Invalidate();  // numbers and bookmarks may have moved with the text
}

void TZorvaGutter::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  fMouseMemoLine = -1;
  if (fZorvaMemo != nullptr && fZorvaMemo->HandleAllocated()) {
    const int64_t memoY = int64_t{y} - memoOffset() + fZorvaMemo->getTopOrigin();
    if (memoY >= 0) fMouseMemoLine = static_cast<int32_t>(memoY / fZorvaMemo->getLineHeightRT());
  }
  // Called last, so that whatever it triggers finds fMouseMemoLine up to date.
  TGraphicControl::MouseMove(shift, x, y);
}

}  // namespace zorva
