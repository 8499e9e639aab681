/*
 * Draws nothing itself: every drawing hook becomes an entry in a log that a canvas shares with the
 * off-screen canvases made from it. The hooks take their entry from record, which stamps the
 * surface number and the current font, brush and pen, and then add what their kind needs. Width
 * settings pass through apply, which sets them in the measuring base and also keeps them, so that
 * a new off-screen canvas can replay them.
 */
#include "platform/headless/RecordingCanvas.h"

namespace zorva {

TRecordingCanvas::TRecordingCanvas() : TRecordingCanvas(std::make_shared<TSharedLog>(), 0) {}

TRecordingCanvas::TRecordingCanvas(std::shared_ptr<TSharedLog> log, int surface)
    : log_(std::move(log)), surface_(surface) {}

void TRecordingCanvas::apply(const TWidthSetting& setting) {
  switch (setting.Kind) {
    case TWidthSetting::Default: TMeasuringCanvas::setDefaultWidth(setting.Value); break;
    case TWidthSetting::Char: TMeasuringCanvas::setCharWidth(setting.A, setting.Value); break;
    case TWidthSetting::Kerning: TMeasuringCanvas::setKerning(setting.A, setting.B, setting.Value); break;
  }
  // Repeated settings are all kept, in call order, so a replay ends on the last value: widths 7
  // then 9 for one unit give 9.
  settings_.push_back(setting);
}

void TRecordingCanvas::setDefaultWidth(int32_t width) { apply({TWidthSetting::Default, 0, 0, width}); }
void TRecordingCanvas::setCharWidth(char16_t c, int32_t width) { apply({TWidthSetting::Char, c, 0, width}); }
void TRecordingCanvas::setKerning(char16_t left, char16_t right, int32_t adjust) {
  apply({TWidthSetting::Kerning, left, right, adjust});
}

std::vector<TDrawCall> TRecordingCanvas::CallsOf(TDrawKind kind, int surface) const {
  std::vector<TDrawCall> out;
  for (const TDrawCall& call : log_->Calls)
    if (call.Kind == kind && call.Surface == surface) out.push_back(call);
  return out;
}

// The reference points into the log's vector and may dangle after the next entry is added, so
// callers fill it in before anything else records.
TDrawCall& TRecordingCanvas::record(TDrawKind kind) {
  TDrawCall& call = log_->Calls.emplace_back();
  call.Kind = kind;
  call.Surface = surface_;
  call.FontName = getFont().getName();
  call.FontStyle = getFont().getStyle();
  call.FontColor = getFont().getColor();
  call.BrushColor = getBrush().getColor();
  call.BrushStyle = getBrush().getStyle();
  call.PenColor = getPen().getColor();
  call.PenWidth = getPen().getWidth();
  call.PenStyle = getPen().getStyle();
  return call;
}

void TRecordingCanvas::DoLine(TPoint from, TPoint to) {
  TDrawCall& call = record(TDrawKind::Line);
  call.From = from;
  call.To = to;
  call.Mode = getPenMode();
}

int32_t TRecordingCanvas::DoTextOut(int32_t x, int32_t baseline, const char16_t* text, int32_t count,
                                    const int32_t* advances) {
  // Runs before record so that no entry reference is held across the base call, whose result
  // becomes EndX.
  const int32_t end = TMeasuringCanvas::DoTextOut(x, baseline, text, count, advances);
  TDrawCall& call = record(TDrawKind::Text);
  call.Text.assign(text, static_cast<size_t>(count));
  call.X = x;
  call.Baseline = baseline;
  call.EndX = end;
  return end;
}

void TRecordingCanvas::DoFillRect(const TRect& rect, TColor rgb) {
  TDrawCall& call = record(TDrawKind::Fill);
  call.Rect = rect;
  call.FillRGB = rgb;
}

void TRecordingCanvas::DoInvertRect(const TRect& rect) { record(TDrawKind::Invert).Rect = rect; }

void TRecordingCanvas::DoCopyRect(int32_t x, int32_t y, TCanvas& source, const TRect& sourceRect, TCopyMode mode) {
  TDrawCall& call = record(TDrawKind::Copy);
  call.At = {x, y};
  call.Rect = sourceRect;
  call.Mode = mode;
  // A source of another canvas type leaves SourceSurface at -1.
  if (auto* recording = dynamic_cast<TRecordingCanvas*>(&source)) call.SourceSurface = recording->surface_;
}

void TRecordingCanvas::DoDrawBitmap(int32_t x, int32_t y, const TBitmap& bitmap, const TRect& sourceRect,
                                    TCopyMode mode) {
  TDrawCall& call = record(TDrawKind::Bitmap);
  call.At = {x, y};
  call.Rect = sourceRect;
  // Only the address is kept; the entry does not keep the bitmap alive.
  call.Picture = &bitmap;
  call.Mode = mode;
}

void TRecordingCanvas::DoExcludeClipRect(const TRect& rect) { record(TDrawKind::ExcludeClip).Rect = rect; }

std::unique_ptr<TCanvas> TRecordingCanvas::DoCreateCompatible(int32_t, int32_t) {
  // Numbers come from the shared counter, which starts at 1, so off-screen canvases made from
  // other off-screen ones get distinct numbers too.
  std::unique_ptr<TRecordingCanvas> canvas(new TRecordingCanvas(log_, log_->Surfaces++));
  // Replaying through apply also fills the new canvas's own settings_, which canvases made from it
  // will need. Later changes here do not reach it.
  for (const TWidthSetting& setting : settings_) canvas->apply(setting);
  canvas->setBoldExtra(getBoldExtra());
  canvas->Metrics = Metrics;
  canvas->Logging = Logging;
  return canvas;
}

}  // namespace zorva
