/*
 * Implements the part of a drawing surface that does not depend on the device. It keeps the font,
 * pen, brush, pen position and text justification, drops calls that would draw nothing, and passes
 * the rest to the Do... methods. Save and Restore keep a stack of this state in step with the
 * device's own.
 */
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <atomic>
#include <numeric>

namespace zorva {

struct TCanvas::TSavedState {
  TFont Font;
  TPen Pen;
  TBrush Brush;
  TPoint PenPos;
  TJustification Justification;
};

namespace {
// One counter serves all canvases, so a number identifies both the canvas and its font state, and
// a cache keyed by it cannot mix up two canvases. The atomic keeps numbers distinct across
// threads.
uint64_t nextGeneration() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}
}  // namespace

TCanvas::TCanvas() : fontGeneration_(nextGeneration()) {
  font_.OnChange = [this](TObject*) {
    // The number changes before FontChanged runs, so an override already sees the new one. The
    // handler captures this, so the canvas must stay at its address.
    fontGeneration_ = nextGeneration();
    FontChanged();
  };
}

void TCanvas::MeasuringChanged() { fontGeneration_ = nextGeneration(); }

TCanvas::~TCanvas() = default;

bool TCanvas::GetCharWidths(char16_t first, char16_t last, int32_t* widths) {
  if (first > last) return false;
  return DoCharWidths(first, last, widths);
}

TTextMetric TCanvas::GetTextMetrics() { return DoTextMetrics(); }

// This base version draws nothing and only works out the x where the text ends: from the advances
// if given, else from extents measured in blocks of at most kMaxExtentChars.
int32_t TCanvas::DoTextOut(int32_t x, int32_t, const char16_t* text, int32_t count, const int32_t* advances) {
  if (advances != nullptr) return x + std::accumulate(advances, advances + count, 0);
  TSize size;
  for (int32_t done = 0; done < count; done += kMaxExtentChars) {
    TextExtent(text + done, std::min(kMaxExtentChars, count - done), size);
    x += size.cx;
  }
  return x;
}

void TCanvas::LineTo(int32_t x, int32_t y) {
  const TPoint to{x, y};
  // A clear pen draws nothing but still moves the position.
  if (pen_.getStyle() != psClear) DoLine(penPos_, to);
  penPos_ = to;
}

void TCanvas::TextOutAtPen(const char16_t* text, int32_t count) {
  if (count <= 0) return;
  int32_t x = penPos_.X;
  if (!justification_.Active()) {
    x = DoTextOut(x, penPos_.Y, text, count, nullptr);
  } else {
    int32_t from = 0;
    // Each run goes out with its trailing space, then Next supplies that space's extra width: "a b
    // c" is drawn as "a ", "b " and "c".
    for (int32_t i = 0; i < count; ++i) {
      if (text[i] != u' ') continue;
      x = DoTextOut(x, penPos_.Y, text + from, i + 1 - from, nullptr);
      const int32_t extra = justification_.Next();
      if (extra > 0 && IsTextOpaque()) {  // the gap belongs to the space's cell
        const TTextMetric m = GetTextMetrics();
        // penPos_.Y is the baseline, so the cell reaches from Ascent above it to Descent below.
        // Without this fill, opaque text would show stripes of the old background.
        DoFillRect({x, penPos_.Y - m.Ascent, x + extra, penPos_.Y + m.Descent}, ColorToRGB(brush_.getColor()));
      }
      x += extra;
      from = i + 1;
    }
    if (from < count) x = DoTextOut(x, penPos_.Y, text + from, count - from, nullptr);
  }
  penPos_.X = x;
}

void TCanvas::TextOut(int32_t x, int32_t y, const char16_t* text, int32_t count) {
  if (count <= 0) return;
  // Here y is the top of the text, and adding Ascent gives the baseline DoTextOut expects;
  // TextOutAdvances takes the baseline itself.
  DoTextOut(x, y + GetTextMetrics().Ascent, text, count, nullptr);
}

void TCanvas::TextOutAdvances(int32_t x, int32_t y, const char16_t* text, int32_t count, const int32_t* advances) {
  if (count <= 0) return;
  DoTextOut(x, y, text, count, advances);
}

void TCanvas::FillRect(const TRect& rect) {
  if (brush_.getStyle() == bsClear || rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
  DoFillRect(rect, ColorToRGB(brush_.getColor()));
}

void TCanvas::Rectangle(const TRect& rect) {
  if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
  // Right and Bottom lie outside the rectangle. For 0, 0, 10, 5 the fill covers 1, 1 to 9, 4 and
  // the outline runs through (9, 0), (9, 4) and (0, 4) back to (0, 0), where the pen stays.
  FillRect({rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1});
  MoveTo(rect.Left, rect.Top);
  LineTo(rect.Right - 1, rect.Top);
  LineTo(rect.Right - 1, rect.Bottom - 1);
  LineTo(rect.Left, rect.Bottom - 1);
  LineTo(rect.Left, rect.Top);
}

void TCanvas::InvertRect(const TRect& rect) {
  if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
  DoInvertRect(rect);
}

void TCanvas::CopyRect(int32_t x, int32_t y, TCanvas& source, const TRect& sourceRect, TCopyMode mode) {
  if (sourceRect.Right <= sourceRect.Left || sourceRect.Bottom <= sourceRect.Top) return;
  DoCopyRect(x, y, source, sourceRect, mode);
}

void TCanvas::DrawBitmap(int32_t x, int32_t y, const TBitmap& bitmap, const TRect& sourceRect, TCopyMode mode) {
  const TRect r{std::max(sourceRect.Left, 0), std::max(sourceRect.Top, 0),
                std::min(sourceRect.Right, bitmap.getWidth()), std::min(sourceRect.Bottom, bitmap.getHeight())};
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  // Moves the target by as much as clipping cut off at the left and top: with x 10 and a source
  // Left of -3, drawing starts at 13.
  DoDrawBitmap(x + r.Left - sourceRect.Left, y + r.Top - sourceRect.Top, bitmap, r, mode);
}

void TCanvas::ExcludeClipRect(const TRect& rect) {
  if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return;
  DoExcludeClipRect(rect);
}

void TCanvas::Save() {
  auto state = std::make_unique<TSavedState>();
  state->Font.Assign(&font_);
  state->Pen.Assign(&pen_);
  state->Brush.Assign(&brush_);
  state->PenPos = penPos_;
  state->Justification = justification_;
  saved_.push_back(std::move(state));
  DoSave();
}

void TCanvas::Restore() {
  // An unmatched Restore does nothing, so DoRestore is not called without an earlier DoSave.
  if (saved_.empty()) return;
  const std::unique_ptr<TSavedState> state = std::move(saved_.back());
  saved_.pop_back();
  font_.Assign(&state->Font);
  pen_.Assign(&state->Pen);
  brush_.Assign(&state->Brush);
  penPos_ = state->PenPos;
  justification_ = state->Justification;
  DoRestore();
}

std::unique_ptr<TCanvas> TCanvas::CreateCompatible(int32_t width, int32_t height) {
  std::unique_ptr<TCanvas> canvas = DoCreateCompatible(std::max(width, 0), std::max(height, 0));
  // A null canvas is passed on to the caller. Of the drawing state only the font is carried over
  // here, so text measures with the same font.
  if (canvas) {
    canvas->size_ = {std::max(width, 0), std::max(height, 0)};
    canvas->setFont(font_);
  }
  return canvas;
}

void TCanvas::Resize(int32_t width, int32_t height) {
  // The size is stored first, so it is already the new one while DoResize runs; negative sizes
  // count as 0.
  size_ = {std::max(width, 0), std::max(height, 0)};
  DoResize(size_.cx, size_.cy);
}

}  // namespace zorva
