// TPen and TBrush: the line and fill settings of a canvas, with change events.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Object.h"
#include "platform/core/Types.h"
#include "platform/graphics/Colors.h"

namespace zorva {

enum TPenStyle : uint8_t {
  psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle, psAlternate
};

class TPen : public TPersistent {
 public:
  const char* ClassName() const override { return "TPen"; }
  // Copies colour, width and style, with one OnChange.
  void Assign(TPersistent* source) override;

  TColor getColor() const { return color_; }
  void setColor(TColor color);
  int32_t getWidth() const { return width_; }
  // Below 1 counts as 1.
  void setWidth(int32_t width);
  TPenStyle getStyle() const { return style_; }
  void setStyle(TPenStyle style);

  std::function<void(TObject* sender)> OnChange;

 private:
  void Changed();

  TColor color_ = clBlack;
  int32_t width_ = 1;
  TPenStyle style_ = psSolid;
};

enum TBrushStyle : uint8_t { bsSolid, bsClear };

class TBrush : public TPersistent {
 public:
  const char* ClassName() const override { return "TBrush"; }
  void Assign(TPersistent* source) override;

  TColor getColor() const { return color_; }
  // Setting a colour makes a clear brush solid.
  void setColor(TColor color);
  TBrushStyle getStyle() const { return style_; }
  void setStyle(TBrushStyle style);

  std::function<void(TObject* sender)> OnChange;

 private:
  void Changed();

  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

}  // namespace zorva
