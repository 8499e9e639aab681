// The paint procedure: the window, line by line through the line bitmap, or a range of lines
// onto a foreign canvas (DrawLines); the marks over the whole view.
#include <algorithm>
#include <cmath>

#include "control/LinePainter.h"
#include "control/PixelMath.h"
#include "control/ScopedFlag.h"
#include "control/ZorvaMemo.h"
#include "text_model/ParAccessors.h"

namespace zorva {

// Paints the visible lines one at a time and lays out paragraphs just before they are needed. For
// a window, Paint builds a painter, runs PaintWindow while fPainting is set, and calls
// FollowLayout once that flag is down again. For a range on another canvas, DrawLines switches
// fCanvas and calls PaintForeign; both routes go through walkLines. The constructor records the
// visible line count and widest line, so a painter must be created before any formatting and serve
// one paint.
class TMemoPainter {
 public:
  explicit TMemoPainter(TZorvaMemo& memo)
      : memo_(memo),
        list_(*memo.fParagraphs),
        visibleBefore_(list_.fVisibleLineCount),
        maxWidthBefore_(memo.fFormatState.MaxLineWidth) {}

  void PaintWindow(TCanvas& window, const TRect& rect) {
    const int32_t lineHeight = memo_.getLineHeightRT();
    const int32_t first = std::max<int64_t>(0, (int64_t{rect.Top} + memo_.fTopOrigin) / lineHeight);
    const int32_t last = std::max<int64_t>(0, (int64_t{rect.Bottom} + memo_.fTopOrigin - 1) / lineHeight);
    int32_t par = formatLines(first, last);
    const int32_t width = memo_.fLineWidth;  // the window's, also while a printer layout is set
    const TBackground background = windowBackground(width);
    window.Save();
    if (first == 0 && memo_.fTopOrigin < 0) BackgroundFill(window, {0, 0, width, -memo_.fTopOrigin}, 0, background);
    TCanvas& line = *memo_.fLineBmp;
    if (line.getSize().cx != width || line.getSize().cy != lineHeight) line.Resize(width, lineHeight);
    TLinePaintSetup setup;
    setup.Canvas = &line;
    setup.Window = true;
    setup.Width = width;
    setup.Shift = -memo_.fLeftOrigin;
    setup.RightLimit = width + kGlyphOverhang;  // glyphs just past the view reach into it
    setup.Background = background;
    TLinePainter painter(memo_, setup);
    int64_t y = int64_t{first} * lineHeight - memo_.fTopOrigin;
    walkLines(painter, par, first, last, [&](int32_t parNb, int32_t lineInPar) {
      painter.PaintLine(lineInPar, 0, static_cast<int32_t>(y));
      if (memo_.fCollpsHandler != nullptr)
        memo_.fCollpsHandler->PaintLine(&memo_, line, memo_.fLeftOrigin, lineHeight, parNb, lineInPar);
      // Copied after the folding handler has drawn, so its marks reach the window together with
      // the text.
      window.CopyRect(0, static_cast<int32_t>(y), line, {0, 0, width, lineHeight});
      y += lineHeight;
    });
    if (y < rect.Bottom)
      BackgroundFill(window, {rect.Left, static_cast<int32_t>(y), rect.Right, rect.Bottom}, static_cast<int32_t>(y),
                     background);
    endOfText(window, rect, first, last);
    rightLine(window, rect);
    window.Restore();
    // Formatting may have changed how many lines a paragraph takes, which shifts lines outside the
    // painted rectangle too.
    if (list_.fVisibleLineCount != visibleBefore_) memo_.Invalidate();  // lines moved under the rest
  }

  // Once the paint is over, the scroll ranges, the top origin and the caret follow what it
  // laid out, as after any formatting.
  void FollowLayout() {
    if (firstFormatted_ >= 0) memo_.viewAfterFormatting(firstFormatted_, visibleBefore_, maxWidthBefore_);
  }

  void PaintForeign(int32_t startLine, int32_t stopLine, TCanvas& canvas, TPoint pos, float vertSpacing) {
    canvas.setFont(memo_.fFont);
    const int32_t width = memo_.fW > 0 ? memo_.fW : memo_.getClientWidth();
    TLinePaintSetup setup;
    setup.Canvas = &canvas;
    setup.Width = width;
    setup.Shift = pos.X;
    setup.RightLimit = width + pos.X;
    TLinePainter painter(memo_, setup);
    TZorvaNavigator nav(&memo_);
    nav.setVisibleLineNumber(std::max(startLine, 0));
    int32_t k = 0;
    walkLines(painter, nav.getParNumber(), std::max(startLine, 0), stopLine, [&](int32_t, int32_t lineInPar) {
      // Multiplied from the line index rather than summed, so rounding does not build up: a
      // spacing of 12.4 gives tops 0, 12, 25, 37.
      const int32_t top = pos.Y + static_cast<int32_t>(std::lrint(static_cast<double>(k++) * vertSpacing));
      painter.PaintLine(lineInPar, top, top);
    });
  }

 private:
  // Formats what the lines first..last need and returns the paragraph holding line first.
  int32_t formatLines(int32_t first, int32_t last) {
    const int32_t count = list_.getCount();
    int32_t p = memo_.fDisplayTop->getParNumber();
    memo_.ParseStartStopNow(p);
    format(p);
    while (p > 0 && list_.getStartLine(p) > first) --p;
    for (;;) {
      if (!hidden(p)) {
        format(p);
        if (list_.getStartLine(p) + GetLineCount(list_.par(p)) > first) break;
      }
      if (p + 1 >= count) break;
      ++p;
    }
    // The start line is read anew at each step because formatting one paragraph moves those after
    // it.
    for (int32_t q = p + 1; q < count && list_.getStartLine(q) <= last; ++q)
      if (!hidden(q)) format(q);
    while (p < count - 1 && hidden(p)) ++p;
    return p;
  }

  bool hidden(int32_t p) const { return list_.par(p)->ParState.contains(zmpHidden); }

  void format(int32_t p) {
    // Must be tested before formatForPaint, which leaves the paragraph formatted; FollowLayout
    // needs the lowest one laid out here.
    if (p >= 0 && p < list_.getCount() && !list_.par(p)->ParState.contains(zmpFormatted))
      firstFormatted_ = firstFormatted_ < 0 ? p : std::min(firstFormatted_, p);
    memo_.formatForPaint(p);
  }

  // Calls paint(par, line in par) for each visible line first..last from paragraph par on.
  template <typename F>
  void walkLines(TLinePainter& painter, int32_t par, int32_t first, int32_t last, F paint) {
    const int32_t count = list_.getCount();
    if (par >= count || first >= list_.fVisibleLineCount) return;
    int32_t lineInPar = std::max(0, first - list_.getStartLine(par));
    painter.StartParagraph(par);
    for (int32_t j = first; j <= last && j < list_.fVisibleLineCount; ++j) {
      const int32_t lines = GetLineCount(list_.par(par));
      if (lineInPar < lines) paint(par, lineInPar);
      if (++lineInPar < lines) continue;
      // Steps past folded paragraphs without advancing j, because they take up no visible lines.
      do ++par;
      while (par < count && hidden(par));
      if (par >= count) return;
      painter.StartParagraph(par);
      lineInPar = 0;
    }
  }

  TBackground windowBackground(int32_t width) const {
    TBackground background;
    const TBitmap& picture = memo_.fBackground.getBitmap();
    if (picture.getWidth() >= 1 && picture.getHeight() >= 1) background.Picture = &picture;
    background.Fixed = memo_.fFixedBMPBackground;
    background.Color = memo_.fColor;
    background.LeftOrigin = memo_.fLeftOrigin;
    background.TopOrigin = memo_.fTopOrigin;
    background.ViewWidth = width;
    background.ViewHeight = memo_.getClientHeight();
    return background;
  }

  void endOfText(TCanvas& window, const TRect& rect, int32_t first, int32_t last) {
    const TPen& pen = memo_.fEndOfTextPen;
    const int32_t lines = list_.fVisibleLineCount;
    // The mark sits just below the last line, so it is drawn only if line number `lines` falls
    // within first..last.
    if (isNoColor(pen.getColor()) || first > lines || lines > last) return;
    window.getPen().Assign(&memo_.fEndOfTextPen);
    const int32_t y =
        static_cast<int32_t>(int64_t{lines} * memo_.getLineHeightRT() + pen.getWidth() / 2 - memo_.fTopOrigin);
    window.MoveTo(0, y);
    window.LineTo(rect.Right, y);
  }

  void rightLine(TCanvas& window, const TRect& rect) {
    const int32_t pos = memo_.fRightLinePos;
    if (pos == 0) return;
    // A positive position counts space widths, a negative one pixels. With margin 4, no scrolling
    // and spaces 8 wide, 80 gives x = 644 and -300 gives x = 304.
    const int64_t x = int64_t{memo_.fLeftMargin} - memo_.fLeftOrigin +
                      (pos > 0 ? int64_t{pos} * memo_.fSpaceWidth : -int64_t{pos});
    const TPen& pen = memo_.fRightLinePen;
    if (!(rect.Left < x + pen.getWidth() && x - pen.getWidth() < rect.Right)) return;
    window.getPen().Assign(&memo_.fRightLinePen);
    // Dashes keep their place in the document while it scrolls.
    const int32_t y0 = rect.Top - positiveMod(int64_t{rect.Top} + memo_.fTopOrigin, DashPeriod(pen.getStyle()));
    window.MoveTo(static_cast<int32_t>(x), y0);
    window.LineTo(static_cast<int32_t>(x), rect.Bottom);
  }

  TZorvaMemo& memo_;
  TParagraphsList& list_;
  const int32_t visibleBefore_;
  const int32_t maxWidthBefore_;
  int32_t firstFormatted_ = -1;  // the first paragraph laid out for the paint
};

void TZorvaMemo::Paint() {
  TCanvas* window = getCanvas();
  if (window == nullptr) return;
  if (fNoPaint || fLockedCount > 0) {
    fPaintPending = true;  // released with the lock
    return;
  }
  fPaintPending = false;
  if (!fLineBmp) return;
  TMemoPainter painter(*this);
  {
    // While this is set, FormatNow does not invalidate the paragraphs it formats, which would
    // request another paint from within this one.
    TFlagGuard painting(fPainting);
    // Paragraphs formatted for this paint are laid out for the window, not a foreign canvas.
    TCanvas* const foreign = fCanvas;
    fCanvas = nullptr;
    // Puts the canvas back also when painting throws.
    struct TRestore {
      TCanvas*& slot;
      TCanvas* value;
      ~TRestore() { slot = value; }
    } restore{fCanvas, foreign};
    painter.PaintWindow(*window, getPaintRect());
  }
  painter.FollowLayout();
}

void TZorvaMemo::DrawLines(int32_t startLine, int32_t stopLine, TCanvas& canvas, TPoint pos, float vertSpacing) {
  TCanvas* const before = fCanvas;
  // Set before the painter exists, so everything done during the drawing sees this canvas; the
  // previous one returns on exit, even after an exception.
  fCanvas = &canvas;
  struct TRestore {
    TCanvas*& slot;
    TCanvas* value;
    ~TRestore() { slot = value; }
  } restore{fCanvas, before};
  TMemoPainter(*this).PaintForeign(startLine, stopLine, canvas, pos, vertSpacing);
}

void TZorvaMemo::formatForPaint(int32_t par) {
  if (par < 0 || par >= getParagraphCount() || fParagraphs->par(par)->ParState.contains(zmpFormatted)) return;
  // Passing true for all lets a paragraph ahead of the pending range be formatted; otherwise
  // FormatNow would skip it. No progress is reported, so OnProgress does not run in the middle of
  // a paint.
  FormatNow(par, par, true, false);
}

}  // namespace zorva
