// TCanvas: the device the components measure and draw on. Backends implement the protected
// Do… operations; the public operations check their arguments and keep the state every
// backend shares (font, pen, brush, current point, justification).
//
// Coordinates are device pixels, x to the right and y down. Text drawn at the current point
// is placed by its baseline and moves the current point to its end. Lines leave out their
// end pixel. A solid brush fills the cells behind drawn text; a clear brush leaves them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Justification.h"
#include "platform/graphics/Pen.h"

namespace zorva {

// Metrics of the selected font, in pixels.
struct TTextMetric {
  int32_t Height = 0;
  int32_t Ascent = 0;
  int32_t Descent = 0;
  int32_t InternalLeading = 0;
  int32_t MaxCharWidth = 0;
};

// How copied pixels combine with those already there.
enum class TCopyMode : uint8_t { cmCopy, cmAnd, cmXor };

class TCanvas : public TPersistent {
 public:
  // The longest run measured in one piece.
  static constexpr int32_t kMaxExtentChars = 4096;

  TCanvas();
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  const char* ClassName() const override { return "TCanvas"; }

  // ---- settings. Changing the font (or assigning one) selects it for what follows.
  TFont& getFont() { return font_; }
  const TFont& getFont() const { return font_; }
  void setFont(TFont& font) { font_.Assign(&font); }
  TPen& getPen() { return pen_; }
  TBrush& getBrush() { return brush_; }
  // A new value, unique in the process, whenever the selected font or the device's way of
  // measuring changes: equal values mean equal measurements.
  uint64_t getFontGeneration() const { return fontGeneration_; }

  // ---- measuring
  // Advance width (cx) and height (cy) of count code units drawn in one piece, kerning
  // included, justification not. False, with a zero size, when count is outside
  // 0..kMaxExtentChars or the device fails; an empty run measures 0 wide and succeeds.
  bool TextExtent(const char16_t* text, int32_t count, TSize& size) {
    size = {};
    if (count < 0 || count > kMaxExtentChars) return false;
    if (count == 0 || DoTextExtent(text, count, size)) return true;
    size = {};
    return false;
  }
  // The advance widths of the code units first..last into widths[0..last-first]. False when
  // first > last or the device fails.
  bool GetCharWidths(char16_t first, char16_t last, int32_t* widths);
  TTextMetric GetTextMetrics();

  // ---- current point, lines
  void MoveTo(int32_t x, int32_t y) { penPos_ = {x, y}; }
  TPoint getPenPos() const { return penPos_; }
  // A line with the pen from the current point to (x, y), without that end pixel; the
  // current point moves there. A clear pen draws nothing.
  void LineTo(int32_t x, int32_t y);
  // How lines combine with the pixels below (cmAnd: the pen tints them).
  TCopyMode getPenMode() const { return penMode_; }
  void setPenMode(TCopyMode mode) { penMode_ = mode; }
  // Fills the inside of rect with the brush and outlines it with the pen, right and bottom
  // edges inside rect.
  void Rectangle(const TRect& rect);

  // ---- text
  // Draws count code units with the baseline at the current point and moves the current
  // point past them. While justification is on, each space (U+0020) is followed by its
  // extra pixels (filled with the brush when text is opaque): the text is drawn in pieces
  // that end after a space.
  void TextOutAtPen(const char16_t* text, int32_t count);
  // Draws text with its cell's top-left at (x, y); the current point stays.
  void TextOut(int32_t x, int32_t y, const char16_t* text, int32_t count);
  // Draws count code units with the baseline at (x, y), unit i at x + advances[0..i-1].
  void TextOutAdvances(int32_t x, int32_t y, const char16_t* text, int32_t count, const int32_t* advances);
  // Spreads extra pixels over the next breaks spaces drawn by TextOutAtPen (TJustification);
  // (0, 0) switches it off.
  void SetTextJustification(int32_t extra, int32_t breaks) { justification_ = TJustification(extra, breaks); }
  // Text cells are filled with the brush colour.
  bool IsTextOpaque() const { return brush_.getStyle() != bsClear; }

  // ---- areas
  // Fills rect with the brush colour (a clear brush fills nothing).
  void FillRect(const TRect& rect);
  // Inverts every pixel of rect.
  void InvertRect(const TRect& rect);
  // Copies source's pixels from sourceRect to (x, y) of this canvas, combined by mode.
  void CopyRect(int32_t x, int32_t y, TCanvas& source, const TRect& sourceRect, TCopyMode mode = TCopyMode::cmCopy);
  // Draws the pixels of bitmap's sourceRect at (x, y), combined by mode.
  void DrawBitmap(int32_t x, int32_t y, const TBitmap& bitmap, const TRect& sourceRect,
                  TCopyMode mode = TCopyMode::cmCopy);

  // ---- clipping and state
  // Nothing is drawn in rect from now on, until Restore drops the exclusion.
  void ExcludeClipRect(const TRect& rect);
  // Saves font, pen, brush, current point, justification and clipping; Restore brings back
  // the last saved state.
  void Save();
  void Restore();

  // ---- off-screen surfaces
  // A new canvas onto an off-screen bitmap of width × height pixels that copies to this
  // device without conversion (the line bitmap). Its font starts as this canvas's.
  std::unique_ptr<TCanvas> CreateCompatible(int32_t width, int32_t height);
  // For canvases made by CreateCompatible: the new size; the content is undefined.
  void Resize(int32_t width, int32_t height);
  TSize getSize() const { return size_; }

 protected:
  virtual bool DoTextExtent(const char16_t* text, int32_t count, TSize& size) = 0;
  virtual bool DoCharWidths(char16_t first, char16_t last, int32_t* widths) = 0;
  virtual TTextMetric DoTextMetrics() = 0;
  // Called after the font changed.
  virtual void FontChanged() {}
  // For devices whose measuring settings change: measurements made before no longer hold.
  void MeasuringChanged();

  // Drawing. The defaults draw nothing, for devices that only measure. DoTextOut draws
  // count units (count >= 1) with the baseline at (x, baseline), with the font's own
  // advances (kerning included, as TextExtent measures) or, when advances is given, unit i
  // at x + advances[0] + … + advances[i-1]; it returns the x after the text.
  virtual void DoLine(TPoint from, TPoint to) { (void)from, (void)to; }
  virtual int32_t DoTextOut(int32_t x, int32_t baseline, const char16_t* text, int32_t count,
                            const int32_t* advances);
  virtual void DoFillRect(const TRect& rect, TColor rgb) { (void)rect, (void)rgb; }
  virtual void DoInvertRect(const TRect& rect) { (void)rect; }
  virtual void DoCopyRect(int32_t x, int32_t y, TCanvas& source, const TRect& sourceRect, TCopyMode mode) {
    (void)x, (void)y, (void)source, (void)sourceRect, (void)mode;
  }
  virtual void DoDrawBitmap(int32_t x, int32_t y, const TBitmap& bitmap, const TRect& sourceRect, TCopyMode mode) {
    (void)x, (void)y, (void)bitmap, (void)sourceRect, (void)mode;
  }
  virtual void DoExcludeClipRect(const TRect& rect) { (void)rect; }
  virtual void DoSave() {}
  virtual void DoRestore() {}
  // Null when the device has no off-screen surfaces.
  virtual std::unique_ptr<TCanvas> DoCreateCompatible(int32_t width, int32_t height) {
    (void)width, (void)height;
    return nullptr;
  }
  virtual void DoResize(int32_t width, int32_t height) { (void)width, (void)height; }

 private:
  struct TSavedState;

  TFont font_;
  TPen pen_;
  TBrush brush_;
  TPoint penPos_;
  TCopyMode penMode_ = TCopyMode::cmCopy;
  TJustification justification_;
  TSize size_;
  uint64_t fontGeneration_ = 0;
  std::vector<std::unique_ptr<TSavedState>> saved_;
};

}  // namespace zorva
