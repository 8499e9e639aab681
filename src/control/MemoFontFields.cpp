// Fonts and the metrics that follow from them: line height, baseline, space width, the wavy
// underline; the canvas text is laid out for; the resources painting reads.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "control/ZorvaMemo.h"
#include "text_model/FormatCache.h"
#include "text_model/LayoutMarks.h"

namespace zorva {

// Measures the control's font and derives the line height, baseline and underline position that
// layout and painting use. UpdateFontDependantFields does the measuring and keeps the metrics in
// fFontMetrics, so that refitLineHeight can later derive the fields again without a canvas. Both
// go through fittedLineHeight and then lineHeightFields, in that order, because the second divides
// by the height the first has set. FontChanged and FormatText start the measuring, and the change
// handlers of the pens and the background ask for repainting.
void TZorvaMemo::SetupFont(TCanvas& canvas, int32_t extStyle) {
  canvas.getFont().AssignStyled((extStyle & (1 << zfsAltFont)) != 0 ? fAltFont : fFont,
                                TFontStyles::fromBits(static_cast<uint8_t>(extStyle & 0x0F)));
}

void TZorvaMemo::UpdateFontDependantFields() {
  // A canvas given to FormatText takes precedence over the control's own.
  TCanvas* canvas = fCanvas != nullptr ? fCanvas : getCanvas();
  if (canvas == nullptr) return;
  // Another device may measure the same font differently.
  DiscardFormatCache();
  DiscardLayoutMarks();
  canvas->setFont(fFont);
  const TTextMetric m = canvas->GetTextMetrics();
  fFontMetrics = m;
  if (fAutoLineHeight) fWantedLineHeight = m.Height + 1;
  fLineHeight = fittedLineHeight();
  lineHeightFields();
  TSize space;
  // A failed measurement still leaves a usable width of 1.
  fSpaceWidth = canvas->TextExtent(u" ", 1, space) ? space.cx : 1;
  // One call never measures or draws more than 16384 pixels.
  fMaxOneShotChars = m.MaxCharWidth > 0 ? std::max(16384 / m.MaxCharWidth, 1) : 256;
}

int32_t TZorvaMemo::fittedLineHeight() const {
  const int32_t lines = std::max(fParagraphs->fVisibleLineCount, 1);
  // Caps the height so that all visible lines together stay within int32: with 1,000,000 lines it
  // is at most 2147 pixels.
  return std::clamp(fWantedLineHeight, 1, std::max(1, std::numeric_limits<int32_t>::max() / lines));
}

bool TZorvaMemo::refitLineHeight() {
  const int32_t before = fLineHeight;
  if (!HandleAllocated() || fittedLineHeight() == before) return false;
  fLineHeight = fittedLineHeight();
  lineHeightFields();
  // The old height is handed on because fLineHeight already holds the new one.
  followLineHeight(before);
  return true;
}

void TZorvaMemo::lineHeightFields() {
  const TTextMetric& m = fFontMetrics;
  const int32_t leading = std::max(m.InternalLeading, 0);
  // Half the spare height goes below the text. With Height 16, Descent 3 and a line of 17, the
  // baseline is 17 - 3 - 1 = 13.
  fLineBase = fLineHeight - m.Descent - (fLineHeight - m.Height + 1) / 2;
  if (fLineBase < m.Height - leading - m.Descent) {
    fLineBase = fLineHeight - leading;
    // In a line too low even without the leading, the baseline drops to the line's bottom edge.
    if (fLineBase < m.Height - m.Descent - leading) fLineBase = fLineHeight;
  }
  fLineDescent = fLineBase + m.Descent;
  if (HandleAllocated()) {
    // One more than the full lines, for a line cut off at the bottom.
    fDisplayLines = getClientHeight() / fLineHeight + 1;
    if (fLineBmp) fLineBmp->Resize(fLineWidth, fLineHeight);
  }
  fWavyLinePos = fLineDescent;
  fWavyLineAmplitude = fSpecUnderlinePen.getWidth() * 3 / 2 + 1;
  // Keeps the wave inside the line: with height 17, position 16 and amplitude 2, it moves up to
  // 14.
  if (fWavyLinePos >= fLineHeight - fWavyLineAmplitude) fWavyLinePos = fLineHeight - fWavyLineAmplitude - 1;
}

void TZorvaMemo::FontChanged() {
  // An estimate that needs no canvas; with a window, the measured height replaces it below.
  if (fAutoLineHeight) fLineHeight = fWantedLineHeight = std::abs(fFont.getHeight()) + 1;
  if (HandleAllocated()) {
    UpdateFontDependantFields();
    Invalidate();
    restartView();
  }
  fNotifyList.Walk(this, TzmEvents{zmeFontChanged});
}

void TZorvaMemo::FormatText(TCanvas* canvas, int32_t width) {
  fCanvas = canvas;
  fW = width;
  // Without canvas or window nothing can be measured, so only the two settings are kept.
  if (canvas == nullptr && !HandleAllocated()) return;
  UpdateFontDependantFields();
  Reformat();
}

void TZorvaMemo::hookPaintResources() {
  const auto repaint = [this](TObject*) {
    if (HandleAllocated()) Invalidate();
  };
  fEndOfTextPen.OnChange = repaint;
  fRightLinePen.OnChange = repaint;
  fSpecUnderlinePen.OnChange = repaint;
  fBackground.OnChange = [this](TObject*) {
    backgroundChanged();
    if (HandleAllocated()) Invalidate();
  };
  fFont.OnChange = [this](TObject*) { Perform(CM_FONTCHANGED); };
}

void TZorvaMemo::backgroundChanged() {
  // An empty image never counts as a fixed background, whatever the option says.
  fFixedBMPBackground = fOptions.contains(zmoFixedBackground) && fBackground.getWidth() >= 1 &&
                        fBackground.getHeight() >= 1;
}

void TZorvaMemo::setColor(TColor value) {
  if (value == fColor) return;
  fColor = value;
  if (HandleAllocated()) Invalidate();
}

TDisplayGeometry TZorvaMemo::getDisplayGeometry() {
  TDisplayGeometry geometry;
  geometry.Canvas = HandleAllocated() ? getCanvas() : nullptr;
  geometry.Width = lineWidth();
  geometry.LeftOrigin = fLeftOrigin;
  geometry.TopOrigin = fTopOrigin;
  geometry.LineHeight = getLineHeightRT();
  geometry.LineBase = fLineBase;
  geometry.ShowSpaces = fShowNonPrintChars.contains(zmNPSpace);
  geometry.KeywordsUpperCase = fKeywordsUpperCase;
  return geometry;
}

}  // namespace zorva
