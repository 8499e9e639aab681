// TQtCanvas: fills, copies, clipping, saved states and off-screen images.
#include <QPaintDevice>
#include <QRect>
#include <QRegion>

#include "qt/QtCanvas.h"
#include "qt/QtDrawingTools.h"
#include "qt/QtGeometry.h"

namespace zorva::qt {

namespace {

// The part of bitmap as an opaque image.
QImage opaqueImage(const TBitmap& bitmap, const QRect& part) {
  QImage image(part.size(), QImage::Format_RGB32);
  for (int y = 0; y < part.height(); ++y) {
    const uint32_t* from = bitmap.ScanLine(part.top() + y) + part.left();
    auto* to = reinterpret_cast<uint32_t*>(image.scanLine(y));
    // The top byte is the alpha of the pixel: 0x00123456 becomes 0xFF123456.
    for (int x = 0; x < part.width(); ++x) to[x] = from[x] | 0xFF000000u;
  }
  return image;
}

}  // namespace

void TQtCanvas::DoFillRect(const TRect& rect, TColor rgb) {
  if (painter_ != nullptr) painter_->fillRect(ToQRect(rect), ToQColor(rgb));
}

void TQtCanvas::DoInvertRect(const TRect& rect) {
  if (painter_ == nullptr) return;
  const QPainter::CompositionMode mode = painter_->compositionMode();
  painter_->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  // XOR with white flips each colour bit, so a channel of 0x30 becomes 0xCF and inverting the same
  // rectangle again brings it back.
  painter_->fillRect(ToQRect(rect), Qt::white);
  // Later drawing on this painter would be XORed too if the mode stayed.
  painter_->setCompositionMode(mode);
}

// Needs a painter; DoCopyRect and DoDrawBitmap check for one before they call it.
void TQtCanvas::drawImage(int32_t x, int32_t y, const QImage& image, const QRect& part, TCopyMode mode) {
  const QPainter::CompositionMode previous = painter_->compositionMode();
  painter_->setCompositionMode(ToCompositionMode(mode));
  painter_->drawImage(QPoint(x, y), image, part);
  painter_->setCompositionMode(previous);
}

// Only canvases on their own images have pixels to copy from.
void TQtCanvas::DoCopyRect(int32_t x, int32_t y, TCanvas& source, const TRect& sourceRect, TCopyMode mode) {
  // A canvas of another class gives null here and nothing is copied.
  const auto* from = dynamic_cast<const TQtCanvas*>(&source);
  if (painter_ == nullptr || from == nullptr || from->image_.isNull()) return;
  const QRect wanted = ToQRect(sourceRect);
  const QRect part = wanted & from->image_.rect();
  if (part.isEmpty()) return;
  // What is clipped off the source at the left or top moves the target by as much: a source
  // starting at -5 is cut to 0, so x grows by 5.
  x += part.left() - wanted.left();
  y += part.top() - wanted.top();
  if (from == this) {
    // Source and target may overlap on the same image, so the part is copied first; otherwise
    // pixels already drawn could be read again as source.
    drawImage(x, y, image_.copy(part), QRect(QPoint(0, 0), part.size()), mode);
  } else {
    drawImage(x, y, from->image_, part, mode);
  }
}

void TQtCanvas::DoDrawBitmap(int32_t x, int32_t y, const TBitmap& bitmap, const TRect& sourceRect, TCopyMode mode) {
  if (painter_ == nullptr) return;
  const QImage image = opaqueImage(bitmap, ToQRect(sourceRect));
  drawImage(x, y, image, image.rect(), mode);
}

void TQtCanvas::DoExcludeClipRect(const TRect& rect) {
  if (painter_ == nullptr) return;
  const QPaintDevice* device = painter_->device();
  // Without clipping there is no region to cut from, so the whole device stands in for it. The
  // result replaces the painter's clip, and repeated calls therefore add up.
  QRegion clip = painter_->hasClipping() ? painter_->clipRegion() : QRegion(0, 0, device->width(), device->height());
  painter_->setClipRegion(clip.subtracted(QRegion(ToQRect(rect))));
}

void TQtCanvas::DoSave() {
  // QPainter saves the clip along with its other settings, so DoRestore also undoes exclusions
  // made since.
  if (painter_ != nullptr) painter_->save();
}

void TQtCanvas::DoRestore() {
  if (painter_ != nullptr) painter_->restore();
}

// Images in the device's own format blit without conversion.
QImage::Format TQtCanvas::compatibleFormat() const {
  // The device type is checked before the cast, since the painter may just as well be drawing on a
  // widget.
  if (painter_ != nullptr && painter_->device() != nullptr && painter_->device()->devType() == QInternal::Image) {
    const QImage::Format format = static_cast<const QImage*>(painter_->device())->format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied) return format;
  }
  return QImage::Format_RGB32;
}

std::unique_ptr<TCanvas> TQtCanvas::DoCreateCompatible(int32_t width, int32_t height) {
  // Sharing fonts_ lets the new canvas reuse the faces already found and their cached runs.
  return std::make_unique<TQtCanvas>(width, height, compatibleFormat(), fonts_);
}

void TQtCanvas::DoResize(int32_t width, int32_t height) {
  // An unchanged size keeps the pixels; any other size starts again with a blank image.
  if (!ownsImage_ || (image_.width() == width && image_.height() == height && !image_.isNull())) return;
  // The painter has to end before its image is replaced, because a QPainter must not outlive the
  // device it paints on.
  ownPainter_.reset();
  painter_ = nullptr;
  image_ = QImage(width, height, imageFormat_);
  // QImage is null for an empty size or when memory runs out; painter_ then stays null and the
  // canvas only measures.
  if (image_.isNull()) return;
  // A new QImage has undefined pixels until it is filled.
  image_.fill(Qt::white);
  ownPainter_ = std::make_unique<QPainter>(&image_);
  painter_ = ownPainter_.get();
}

}  // namespace zorva::qt
