// The navigator's display coordinates, measured by the layout painting uses.
#include <algorithm>

#include "platform/graphics/Canvas.h"
#include "text_model/ExtFontStyles.h"
#include "text_model/LineLayout.h"
#include "text_model/Navigator.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParagraphsList.h"

namespace zorva {

namespace {

// The layout of the navigator's display line, built as far as a caret or a hit needs.
struct TNavLineLayout {
  // Kept beside the layout because client() needs LeftOrigin to turn layout coordinates into
  // client ones.
  TDisplayGeometry geometry;
  TLineLayout layout;
  TNavLineLayout(TZorvaNavigator& nav, const TDisplayGeometry& g)
      : geometry(g), layout(*nav.getMemo(), {g.Canvas, g.Width, g.ShowSpaces, g.KeywordsUpperCase}) {}
  // Client x of a layout x.
  int32_t client(int32_t x) const { return layout.Origin() + x - geometry.LeftOrigin; }
};

}  // namespace

int32_t TZorvaNavigator::getDisplayX() {
  const TDisplayGeometry geometry = fPMemo->getDisplayGeometry();
  if (geometry.Canvas == nullptr) return 0;
  resolve();
  const int32_t offset = fOffset;
  TNavLineLayout nav(*this, geometry);
  nav.layout.BuildTo(fPar, fParNb, getNavLines().GetItem(getParLine()), offset);
  // An offset past the line's Stop, as on a paragraph break, is measured at the end of the line.
  return nav.client(nav.layout.XOf(std::min(offset, nav.layout.getLine().Stop)));
}

void TZorvaNavigator::setDisplayX(int32_t x) {
  const TDisplayGeometry geometry = fPMemo->getDisplayGeometry();
  if (geometry.Canvas == nullptr) return;
  resolve();
  TNavLineLayout nav(*this, geometry);
  // GetItem returns a copy, which this reference keeps alive to the end of the function.
  const LineInfo& line = getNavLines().GetItem(getParLine());
  // The line is set before Origin() is read, so that the origin is the one of this line.
  nav.layout.SetLine(fPar, line);
  // The reverse of client(): with LeftOrigin 30 and Origin 10, client x 50 becomes layout x 70.
  const int32_t layoutX = x + geometry.LeftOrigin - nav.layout.Origin();
  nav.layout.BuildToX(fPar, fParNb, line, layoutX);
  const int32_t offset = nav.layout.OffsetAt(layoutX);
  setCol(offset - nav.layout.getLine().Start);
}

int32_t TZorvaNavigator::getDisplayY() {
  const TDisplayGeometry geometry = fPMemo->getDisplayGeometry();
  return getVisibleLineNumber() * geometry.LineHeight + geometry.LineBase - geometry.TopOrigin;
}

void TZorvaNavigator::setDisplayY(int32_t y) {
  const TDisplayGeometry geometry = fPMemo->getDisplayGeometry();
  // The sum is taken in 64 bits because y plus the scroll origin could pass the 32-bit range.
  const int64_t plane = int64_t{y} + geometry.TopOrigin;
  const TParagraphsList& list = store();
  if (plane < int64_t{geometry.LineHeight} * list.fVisibleLineCount)
    setVisibleLineNumber(static_cast<int32_t>(std::max<int64_t>(plane / std::max(geometry.LineHeight, 1), 0)));
  else
    setPos(list.fTextLen);
}

TPoint TZorvaNavigator::getDisplayPos() { return {getDisplayX(), getDisplayY()}; }

void TZorvaNavigator::setDisplayPos(TPoint point) {
  const TDisplayGeometry geometry = fPMemo->getDisplayGeometry();
  const int64_t line = (int64_t{point.Y} + geometry.TopOrigin) / std::max(geometry.LineHeight, 1);
  const TParagraphsList& list = store();
  if (line >= list.fVisibleLineCount) {
    setPos(list.fTextLen);
    return;
  }
  setVisibleLineNumber(static_cast<int32_t>(std::max<int64_t>(line, 0)));
  setDisplayX(point.X);
}

int32_t TZorvaNavigator::getDisplayWidth() {
  const TDisplayGeometry geometry = fPMemo->getDisplayGeometry();
  resolve();
  if (geometry.Canvas == nullptr || fOffset >= GetParLength(fPar)) return 0;
  // A run beginning exactly here already styles this character, so the index must pass it before
  // getpDynAttr is asked. The cached index stays advanced afterwards.
  RightOfDyn();
  const int32_t ext = AttrToExtFontStyles(fPMemo->getFontStyles(), getStyle(), getpDynAttr()->DynStyle);
  fPMemo->SetupFont(*geometry.Canvas, ext);
  const char16_t c = fPar->ParText[fOffset];
  TSize size;
  return geometry.Canvas->TextExtent(&c, 1, size) ? size.cx : 0;
}

}  // namespace zorva
