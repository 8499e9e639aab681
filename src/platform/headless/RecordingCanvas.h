// TRecordingCanvas: a measuring canvas that also logs every drawing call with the state it
// was drawn in. Off-screen canvases it makes (CreateCompatible) measure the same way and log
// into the same log under their own surface number; the canvas itself is surface 0.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/headless/MeasuringCanvas.h"

namespace zorva {

enum class TDrawKind : uint8_t { Text, Line, Fill, Invert, Copy, Bitmap, ExcludeClip };

struct TDrawCall {
  TDrawKind Kind = TDrawKind::Text;
  int Surface = 0;
  // Text: the units drawn, baseline start and the x after them.
  UnicodeString Text;
  int32_t X = 0;
  int32_t Baseline = 0;
  int32_t EndX = 0;
  // Line: from and to (end pixel left out).
  TPoint From;
  TPoint To;
  // Fill and Invert: the area; Copy and Bitmap: the source area, copied to At.
  TRect Rect;
  TPoint At;
  int SourceSurface = -1;  // Copy: the surface copied from
  const TBitmap* Picture = nullptr;
  TCopyMode Mode = TCopyMode::cmCopy;  // Line: the pen mode
  TColor FillRGB = 0;  // Fill: the resolved brush colour
  // State at the call.
  UnicodeString FontName;
  TFontStyles FontStyle;
  TColor FontColor = 0;
  TColor BrushColor = 0;
  TBrushStyle BrushStyle = bsSolid;
  TColor PenColor = 0;
  int32_t PenWidth = 1;
  TPenStyle PenStyle = psSolid;
};

class TRecordingCanvas : public TMeasuringCanvas {
 public:
  TRecordingCanvas();
  const char* ClassName() const override { return "TRecordingCanvas"; }

  // The measuring settings, also given to the off-screen canvases made afterwards.
  void setDefaultWidth(int32_t width);
  void setCharWidth(char16_t c, int32_t width);
  void setKerning(char16_t left, char16_t right, int32_t adjust);

  int getSurface() const { return surface_; }
  std::vector<TDrawCall>& DrawLog() { return log_->Calls; }
  // The calls of one kind on one surface, in order.
  std::vector<TDrawCall> CallsOf(TDrawKind kind, int surface) const;
  void ClearDrawLog() { log_->Calls.clear(); }

 protected:
  void DoLine(TPoint from, TPoint to) override;
  int32_t DoTextOut(int32_t x, int32_t baseline, const char16_t* text, int32_t count,
                    const int32_t* advances) override;
  void DoFillRect(const TRect& rect, TColor rgb) override;
  void DoInvertRect(const TRect& rect) override;
  void DoCopyRect(int32_t x, int32_t y, TCanvas& source, const TRect& sourceRect, TCopyMode mode) override;
  void DoDrawBitmap(int32_t x, int32_t y, const TBitmap& bitmap, const TRect& sourceRect, TCopyMode mode) override;
  void DoExcludeClipRect(const TRect& rect) override;
  std::unique_ptr<TCanvas> DoCreateCompatible(int32_t width, int32_t height) override;

 private:
  struct TSharedLog {
    std::vector<TDrawCall> Calls;
    int Surfaces = 1;
  };
  struct TWidthSetting {
    enum { Default, Char, Kerning } Kind;
    char16_t A, B;
    int32_t Value;
  };

  TRecordingCanvas(std::shared_ptr<TSharedLog> log, int surface);
  TDrawCall& record(TDrawKind kind);
  void apply(const TWidthSetting& setting);

  std::shared_ptr<TSharedLog> log_;
  int surface_;
  std::vector<TWidthSetting> settings_;
};

}  // namespace zorva
