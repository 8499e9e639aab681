// TQtCanvas: the canvas on Qt. It measures with the faces of a TQtFontCache and draws with a
// QPainter: one the caller owns (a widget's during its paint event), or its own over an
// image it owns (CreateCompatible, the line bitmap). Without a painter it only measures.
//
//   QPainter painter(this);                      // in a paint event
//   zorva::qt::TQtCanvas canvas(painter, fonts);
//
// Use a canvas from the thread that made it; canvases of one window share one font cache.
#pragma once

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <memory>

#include "platform/graphics/Canvas.h"
#include "qt/QtFonts.h"
#include "qt/QtTextRuns.h"

namespace zorva::qt {

class TQtCanvas : public TCanvas {
 public:
  // Measures only. A null cache makes a new one.
  explicit TQtCanvas(std::shared_ptr<TQtFontCache> fonts = nullptr);
  // Draws with an active painter that outlives the canvas; getSize() is its device's size.
  explicit TQtCanvas(QPainter& painter, std::shared_ptr<TQtFontCache> fonts = nullptr);
  // Draws on its own image of width × height pixels.
  TQtCanvas(int32_t width, int32_t height, QImage::Format format, std::shared_ptr<TQtFontCache> fonts = nullptr);
  ~TQtCanvas() override;

  const char* ClassName() const override { return "TQtCanvas"; }

  // The pixels of a canvas on its own image; a null image for the other forms.
  const QImage& getImage() const { return image_; }
  const std::shared_ptr<TQtFontCache>& getFontCache() const { return fonts_; }

 protected:
  bool DoTextExtent(const char16_t* text, int32_t count, TSize& size) override;
  bool DoCharWidths(char16_t first, char16_t last, int32_t* widths) override;
  TTextMetric DoTextMetrics() override;
  void FontChanged() override;

  void DoLine(TPoint from, TPoint to) override;
  int32_t DoTextOut(int32_t x, int32_t baseline, const char16_t* text, int32_t count,
                    const int32_t* advances) override;
  void DoFillRect(const TRect& rect, TColor rgb) override;
  void DoInvertRect(const TRect& rect) override;
  void DoCopyRect(int32_t x, int32_t y, TCanvas& source, const TRect& sourceRect, TCopyMode mode) override;
  void DoDrawBitmap(int32_t x, int32_t y, const TBitmap& bitmap, const TRect& sourceRect, TCopyMode mode) override;
  void DoExcludeClipRect(const TRect& rect) override;
  void DoSave() override;
  void DoRestore() override;
  std::unique_ptr<TCanvas> DoCreateCompatible(int32_t width, int32_t height) override;
  void DoResize(int32_t width, int32_t height) override;

 private:
  TQtFontFace& face();
  // The width of count units drawn in pieces of at most kMaxExtentChars, as DoTextOut draws them.
  int32_t runWidth(const char16_t* text, int32_t count);
  // Where glyphs of a run width wide drawn now may leave ink: the device and the clip, in the
  // painter's x, widened by the reach of the font's glyphs past their origins; everywhere
  // for a run no wider than the device.
  TQtXSpan glyphSpan(int32_t width);
  // Draw the glyphs whose ink may fall in shown.
  void drawRun(int32_t x, int32_t baseline, const char16_t* text, int32_t count, TQtXSpan shown);
  void drawUnitsAt(int32_t x, int32_t baseline, const char16_t* text, int32_t count, const int32_t* advances,
                   TQtXSpan shown);
  void drawImage(int32_t x, int32_t y, const QImage& image, const QRect& part, TCopyMode mode);
  QImage::Format compatibleFormat() const;

  std::shared_ptr<TQtFontCache> fonts_;
  TQtFontFace* face_ = nullptr;  // of the selected font; null until needed
  UnicodeString faceName_;       // the font state face_ was found for
  int32_t faceHeight_ = 0;
  TFontStyles faceStyle_;
  bool ownsImage_ = false;
  QImage::Format imageFormat_ = QImage::Format_RGB32;
  QImage image_;
  std::unique_ptr<QPainter> ownPainter_;
  QPainter* painter_ = nullptr;  // null: nothing is drawn
};

}  // namespace zorva::qt
