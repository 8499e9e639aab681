/*
 * Paints a paragraph line by line. StartParagraph must come first: it sets the paragraph, its
 * colours and the selection's offsets in it, which PaintLine then relies on. PaintLine has the
 * layout cut the line into pieces, fills the background when painting a window, and draws the
 * pieces while update keeps the current style, run and colours and opens or closes the wavy
 * underline. A selection in its own colours is filled before the text is drawn; otherwise the
 * selected range is inverted once the text is there.
 */
#include "control/LinePainter.h"

#include <algorithm>
#include <limits>

#include "control/ColumnBlock.h"
#include "control/PixelMath.h"
#include "control/ZorvaMemo.h"
#include "text_model/DynRecords.h"
#include "text_model/ExtFontStyles.h"
#include "text_model/ParAccessors.h"

namespace zorva {

namespace {

constexpr char16_t kSpaceGlyph[] = u"\u00B7";
constexpr char16_t kTabGlyph[] = u"\u00BB";
constexpr char16_t kReturnGlyph[] = u"\u00B6";
// Larger than any paragraph length, so selStop_ > length_ also tells that the break after the
// paragraph is selected.
constexpr int32_t kAfterParagraph = std::numeric_limits<int32_t>::max();

bool hasColor(TColor c) { return !isNoColor(c); }

// A run's colours count unless both are 0.
bool carriesColors(const DynInfoRec& run) { return isDynActive(run) && !(run.Foregnd == 0 && run.Backgnd == 0); }

// The offset of a selection end within paragraph parNb: -1 before it, the largest value after it.
int32_t offsetIn(TZorvaNavigator& nav, int32_t parNb) {
  // A selection from paragraph 2, offset 4, to paragraph 5, offset 1, gives 4 and kAfterParagraph
  // in paragraph 2, -1 and kAfterParagraph in paragraph 3, and -1 and 1 in paragraph 5.
  const int32_t p = nav.getParNumber();
  if (p < parNb) return -1;
  if (p > parNb) return kAfterParagraph;
  return nav.getParOffset();
}

// Used for the painter's own layout and for the one that finds an underline's start, so that both
// measure alike.
TLayoutView layoutView(const TZorvaMemo& memo, const TLinePaintSetup& setup) {
  return {setup.Canvas, setup.Width, memo.getShowNonPrintChars().contains(zmNPSpace), memo.getKeywordsUpperCase()};
}

}  // namespace

TLinePainter::TLinePainter(TZorvaMemo& memo, const TLinePaintSetup& setup)
    : memo_(memo),
      setup_(setup),
      canvas_(*setup.Canvas),
      layout_(memo, layoutView(memo, setup)) {
  // Read once here, so a painter serves one state of selection, focus and block.
  selVisible_ = memo.fSelStart->getPos() != memo.fSelStop->getPos() && (memo.Focused() || !memo.fHideSelection);
  block_ = memo.fBlockSelection;
  if (block_) {
    // Columns at the space width from the text's left edge, whatever the text there.
    const TColumnSpan span = ColumnSpanOf(memo.fBlockStartCol, memo.fBlockStopCol);
    // With Shift -20, margin 10, space width 8 and columns 4 to 9 the edges are 22 and 62. The
    // sums are 64-bit and clamped only at the end.
    const int64_t left = int64_t{setup.Shift} + memo.fLeftMargin;
    blockLeft_ = clampToInt32(left + int64_t{span.Left} * memo.fSpaceWidth);
    blockRight_ = clampToInt32(left + int64_t{span.Right} * memo.fSpaceWidth);
  }
}

void TLinePainter::StartParagraph(int32_t parNb) {
  parNb_ = parNb;
  par_ = memo_.fParagraphs->par(parNb);
  length_ = GetParLength(par_);
  const TColor fore = zmsGetParForegnd(par_);
  if (fore != parFore_) state_.Ext = -1;  // colours are computed again
  parFore_ = fore;
  parBack_ = zmsGetParBackgnd(par_);
  selStart_ = offsetIn(*memo_.fSelStart, parNb);
  selStop_ = offsetIn(*memo_.fSelStop, parNb);
  // Only selection colours need the block's offsets, which take a walk from the paragraph start.
  if (block_ && inBlock() && memo_.fOptions.contains(zmoWindowsSelColors))
    blockCut_ = ColumnSpanOffsets(par_, ColumnSpanOf(memo_.fBlockStartCol, memo_.fBlockStopCol),
                                  {memo_.fTabStops, memo_.fParagraphs->fStaticFormat});
}

void TLinePainter::fillBackground(int32_t top, int32_t clientY) {
  TBackground background = setup_.Background;
  if (hasColor(parBack_)) {
    // A paragraph colour also replaces the picture, in a copy that leaves the setup as it is.
    background.Picture = nullptr;
    background.Color = parBack_;
  }
  BackgroundFill(canvas_, {0, top, setup_.Width, top + memo_.getLineHeightRT()}, clientY, background);
}

bool TLinePainter::selectionRange(int32_t& left, int32_t& right) {
  const LineInfo& line = layout_.getLine();
  if (block_) {
    if (!selVisible_ || !inBlock()) return false;
    left = blockLeft_;
    right = blockRight_;
    return true;
  }
  if (!selVisible_ || selStop_ < line.Start) return false;
  const bool continuesAfter = selStop_ == kAfterParagraph;
  // A start before the paragraph is -1 and falls under the first case. A start at the paragraph's
  // very end counts only on the last line and only if the selection goes on, which gives the end
  // mark a range.
  if (selStart_ <= line.Start) left = clientX(0);
  else if (selStart_ < line.Stop || (lastLine_ && selStart_ == length_ && continuesAfter))
    left = clientX(layout_.XOf(selStart_));
  else return false;
  // For a line from 10 to 20 and a selection from 12 to 30 the right edge is the line's end, or
  // unbounded with zmoFullLineSelect.
  if (selStop_ < line.Stop || (selStop_ == line.Stop && lastLine_)) right = clientX(layout_.XOf(selStop_));
  else if (memo_.fOptions.contains(zmoFullLineSelect)) right = std::numeric_limits<int32_t>::max();
  else right = clientX(layout_.EndX());
  return true;
}

void TLinePainter::fillOrInvert(const TRect& rect, bool fill) {
  // The right edge of a full-line selection is the largest int32, so the sides are clamped before
  // the canvas gets them.
  const TRect r{clamp16(rect.Left), rect.Top, clamp16(rect.Right), rect.Bottom};
  if (!fill) {
    canvas_.InvertRect(r);
    return;
  }
  canvas_.getBrush().setColor(memo_.fSelBackColor);
  canvas_.FillRect(r);
}

void TLinePainter::PaintLine(int32_t line, int32_t top, int32_t clientY) {
  TLinesList lines;
  lines.LLPar = const_cast<ParInfo*>(par_);
  lastLine_ = line >= lines.getCount() - 1;
  const LineInfo& item = lines.GetItem(line);
  layout_.SetLine(par_, item);
  origin_ = setup_.Shift + layout_.Origin();
  // A long line is laid out where it shows.
  const auto layOutSpan = [&] {
    layout_.BuildSpan(par_, parNb_, item, clampToInt32(int64_t{limits().Left} - origin_),
                      clampToInt32(int64_t{setup_.RightLimit} - origin_));
  };
  layOutSpan();
  if (openWavyBeforeSpan(item)) layOutSpan();  // the canvas has measured another layout since
  if (setup_.Window) fillBackground(top, clientY);
  const int32_t lineHeight = memo_.getLineHeightRT();
  const bool selColors = memo_.fOptions.contains(zmoWindowsSelColors);
  int32_t left = 0, right = 0;
  const bool hasRange = selectionRange(left, right);
  // The fill must lie under the text, whereas the inversion further down waits until the text and
  // the end mark are drawn.
  if (hasRange && selColors) fillOrInvert({left, top, right, top + lineHeight}, true);

  // Trailing blanks of a wrapped line are not drawn.
  const LineInfo& info = layout_.getLine();
  int32_t stop = info.Stop;
  if (!lastLine_ && !memo_.fShowNonPrintChars.contains(zmNPSpace))
    while (stop > info.Start && par_->ParText[stop - 1] == u' ') --stop;
  // Both left at 0 make an empty range, so no piece takes the selection's colours.
  int32_t selFrom = 0, selTo = 0;  // offsets drawn in the selection's colours
  if (hasRange && selColors) {
    selFrom = block_ ? blockCut_.From : std::max(selStart_, info.Start);
    selTo = block_ ? blockCut_.To : std::min(selStop_, info.Stop);
  }
  drawPieces(top, stop, selFrom, selTo);
  // An underline still open ends with the drawn text, not under the blanks left out, and the next
  // line starts with none open.
  if (wavyOpen_) closeWavy(clientX(layout_.XOf(stop)), top);

  int32_t selRight = right;
  paragraphEnd(top, hasRange, selRight);
  if (!hasRange) return;
  if (!selColors) fillOrInvert({left, top, selRight, top + lineHeight}, false);
  const bool parEndSelected = !block_ && lastLine_ && selStart_ <= length_ && selStop_ > length_;
  if (memo_.fShowEndParSelected && !memo_.fOptions.contains(zmoFullLineSelect) &&
      !memo_.fShowNonPrintChars.contains(zmNPReturn) && parEndSelected) {
    // The selected break shows as a small block in the line's middle third: at line height 18 it
    // runs from top + 6 to top + 12, and it is 5 wide for a space width of 8.
    const int32_t third = lineHeight / 3;
    fillOrInvert({selRight, top + third, selRight + memo_.fSpaceWidth / 2 + 1, top + 2 * third}, selColors);
  }
}

void TLinePainter::drawPieces(int32_t top, int32_t stop, int32_t selFrom, int32_t selTo) {
  for (const TLayoutPiece& piece : layout_.getPieces()) {
    const bool codes = piece.Kind == TPieceKind::Codes;
    // Code pieces do not end the loop: they draw nothing but still pass their style and run to
    // update.
    if (!codes && piece.Start >= stop) break;
    // Pieces left of the view only change the run state.
    const bool shows = clientX(piece.X + piece.Width) > limits().Left;
    // A text piece is drawn in parts where the selection colours begin or end inside it.
    for (int32_t from = piece.Start; from == piece.Start || from < std::min(piece.Stop, stop);) {
      int32_t to = piece.Stop;
      if (piece.Kind == TPieceKind::Text) {
        // A piece from 5 to 15 with a selection from 8 to 12 is drawn as 5 to 8, 8 to 12 and 12 to
        // 15.
        if (selFrom > from && selFrom < to) to = selFrom;
        if (selTo > from && selTo < to) to = selTo;
        to = std::min(to, stop);
      }
      const int32_t x = clientX(from == piece.Start ? piece.X : layout_.XOf(from));
      update(piece.ExtStyle, piece.Run, !codes && from >= selFrom && from < selTo, x, top);
      if (shows) drawPart(piece, from, to, x, top);
      // The loop condition lets the piece's start through each time, so an empty piece would
      // repeat for ever without this.
      if (to <= from) break;
      from = to;
    }
  }
}

void TLinePainter::drawPart(const TLayoutPiece& piece, int32_t from, int32_t to, int32_t x, int32_t top) {
  if (piece.Kind == TPieceKind::Text) {
    prepareDraw();
    const int32_t baseline = top + memo_.fLineBase;
    // PutText moves point.X to the end of what it drew, and the gap after the last part is
    // measured from there.
    TPoint point{x, baseline};
    PutText(canvas_, point, layout_.DrawnText(from), to - from, memo_.fMaxOneShotChars, limits());
    if (to == piece.Stop) fillGap(point.X, clientX(piece.X + piece.Width), baseline);  // justification
  } else if (piece.Kind == TPieceKind::Space) {
    drawGlyph(kSpaceGlyph, x, top);
  } else if (piece.Kind == TPieceKind::Tab) {
    drawTab(piece, x, top);
  }
}

void TLinePainter::update(int32_t ext, int32_t run, bool inSelection, int32_t x, int32_t top) {
  // Spares the colour work when nothing has changed; StartParagraph sets Ext to -1 to get past
  // this test.
  if (ext == state_.Ext && run == state_.Run && inSelection == state_.InSelection) return;
  // The underline is opened and closed where the style changes, so a single wave runs on through
  // neighbouring runs that share it.
  if ((ext & kExtSpecUnderline) != 0 && !wavyOpen_) {
    wavyOpen_ = true;
    wavyX_ = x;
  } else if ((ext & kExtSpecUnderline) == 0 && wavyOpen_) {
    closeWavy(x, top);
  }
  state_.Ext = ext;
  state_.Run = run;
  state_.InSelection = inSelection;
  const TFont& font = (ext & (1 << zfsAltFont)) != 0 ? memo_.fAltFont : memo_.fFont;
  // Later settings win: the paragraph's or font's colour, then the highlight, then the run's
  // colours, then the selection. A run's text colour yields to a paragraph colour, but the
  // highlight does not.
  state_.Text = hasColor(parFore_) ? parFore_ : font.getColor();
  state_.Back = -1;
  if ((ext & kExtHighlight) != 0) {
    state_.Text = memo_.fHTColor;
    state_.Back = memo_.fHBColor;
  }
  const DynInfoRec& dyn = layout_.RunOf(run);
  if (carriesColors(dyn)) {
    if (!hasColor(parFore_) && hasColor(dyn.Foregnd)) state_.Text = dyn.Foregnd;
    const bool keepPar = memo_.fOptions.contains(zmoKeepParBackgnd) && hasColor(parBack_);
    if (!keepPar && hasColor(dyn.Backgnd)) state_.Back = dyn.Backgnd;
  }
  if (inSelection) {
    state_.Text = memo_.fSelTextColor;
    // The area behind selected text has been filled already, so the text is drawn without a
    // background of its own.
    state_.Back = -1;
  }
}

void TLinePainter::prepareDraw() {
  layout_.SelectFont(state_.Ext);
  canvas_.getFont().setColor(state_.Text);
  if (hasColor(state_.Back)) {
    canvas_.getBrush().setColor(state_.Back);
  } else {
    canvas_.getBrush().setStyle(bsClear);
  }
}

int32_t TLinePainter::drawGlyph(const char16_t* glyph, int32_t x, int32_t top) {
  prepareDraw();
  TPoint point{x, top + memo_.fLineBase};
  PutText(canvas_, point, glyph, 1, 1, limits());
  return point.X - x;
}

void TLinePainter::drawTab(const TLayoutPiece& piece, int32_t x, int32_t top) {
  const int32_t stopX = clientX(piece.X + piece.Width);
  int32_t gapX = x;
  // fillGap paints with the current brush, so the state is prepared even when no glyph is drawn.
  if (memo_.fShowNonPrintChars.contains(zmNPTab)) gapX += drawGlyph(kTabGlyph, x, top);
  else prepareDraw();
  fillGap(gapX, stopX, top + memo_.fLineBase);
}

void TLinePainter::fillGap(int32_t fromX, int32_t toX, int32_t baseline) {
  toX = std::min(toX, setup_.RightLimit);
  if (!canvas_.IsTextOpaque() || fromX >= toX) return;
  // Space that no glyph covers gets the text background, as a run of spaces would.
  const TTextMetric m = canvas_.GetTextMetrics();
  // Covers the font's height, not the line's: baseline 40, ascent 12 and descent 4 fill 28 to 44.
  canvas_.FillRect({fromX, baseline - m.Ascent, toX, baseline + m.Descent});
}

bool TLinePainter::openWavyBeforeSpan(const LineInfo& item) {
  const std::vector<TLayoutPiece>& pieces = layout_.getPieces();
  // Needed only when the span starts inside the line and is already underlined. The wave must then
  // begin at its true start, or its shape would depend on which part of the line is laid out.
  if (pieces.empty() || pieces.front().Start <= layout_.getLine().Start ||
      (pieces.front().ExtStyle & kExtSpecUnderline) == 0)
    return false;
  // The runs in force before the first piece, back to where the underline begins.
  const auto wavy = [this](int32_t run) {
    return (AttrToExtFontStyles({}, {}, layout_.RunOf(run).DynStyle) & kExtSpecUnderline) != 0;
  };
  const int32_t lineRun = std::min(static_cast<int32_t>(item.StartDynNb), GetDynCount(par_));
  int32_t run = pieces.front().Run;
  while (run > lineRun && wavy(run - 1)) --run;
  // Entry run - 1 holds the start of run number run. If the line starts in run 2, the first piece
  // is in run 5, run 4 is wavy and run 3 is not, the walk stops at 4 and the start is the offset
  // of entry 3.
  const int32_t start =
      run > lineRun ? GetDynArray(par_).Offset(static_cast<size_t>(run - 1)) : layout_.getLine().Start;
  // A second layout, built only up to that start, gives its x. It measures on the same canvas, so
  // the caller lays out the span again when this returns true.
  TLineLayout before(memo_, layoutView(memo_, setup_));
  before.BuildTo(par_, parNb_, item, start);
  wavyOpen_ = true;
  wavyX_ = clientX(before.XOf(start));
  return true;
}

void TLinePainter::closeWavy(int32_t x, int32_t top) {
  wavyOpen_ = false;
  canvas_.getPen().Assign(&memo_.fSpecUnderlinePen);
  WavyLine(canvas_, wavyX_, x, top + memo_.fWavyLinePos, memo_.fWavyLineAmplitude, limits());
}

void TLinePainter::paragraphEnd(int32_t top, bool hasRange, int32_t& right) {
  if (!lastLine_ || !memo_.fShowNonPrintChars.contains(zmNPReturn)) return;
  // The mark takes the style and run in force at the paragraph's end.
  update(layout_.EndExtStyle(), layout_.EndRun(), false, clientX(layout_.EndX()), top);
  const int32_t x = clientX(layout_.EndX());
  const int32_t width = drawGlyph(kReturnGlyph, x, top);
  const bool insideSelection = selVisible_ && !block_ && selStart_ <= length_ && selStop_ > length_;
  if (!insideSelection || memo_.fOptions.contains(zmoFullLineSelect)) return;
  if (memo_.fOptions.contains(zmoWindowsSelColors)) {
    // The mark's width is known only after drawing, so it is drawn plain first, then filled over
    // and drawn again in the selection's colours.
    fillOrInvert({x, top, x + width, top + memo_.getLineHeightRT()}, true);
    update(layout_.EndExtStyle(), layout_.EndRun(), true, x, top);
    drawGlyph(kReturnGlyph, x, top);
  } else if (hasRange) {
    // Widens the range so that the caller's inversion takes in the mark.
    right = std::max(right, x + width);
  }
}

}  // namespace zorva
