/*
 * Turns a span of display columns into character offsets per paragraph, joins the pieces into the
 * block's text, and measures how far virtual blanks push the caret.
 */
#include "control/ColumnBlock.h"

#include <algorithm>

#include "control/PixelMath.h"
#include "text_model/ColumnModel.h"
#include "text_model/ParAccessors.h"

namespace zorva {

TOffsetSpan ColumnSpanOffsets(const ParInfo* par, TColumnSpan span, TColumnRules rules) {
  return {ColToOffset(par, span.Left, rules.TabStops, rules.StaticFormat),
          ColToOffset(par, span.Right, rules.TabStops, rules.StaticFormat)};
}

UnicodeString ColumnBlockText(const TParagraphsList& list, int32_t fromPar, int32_t toPar, TColumnSpan span,
                              TColumnRules rules) {
  UnicodeString text;
  for (int32_t p = fromPar; p <= toPar; ++p) {
    const ParInfo* par = list.par(p);
    const TOffsetSpan cut = ColumnSpanOffsets(par, span, rules);
    // A paragraph that ends before the span still adds its CR LF, so the block keeps one row per
    // paragraph.
    if (!cut.Empty()) text.append(par->ParText + cut.From, static_cast<size_t>(cut.To - cut.From));
    text += u"\r\n";
  }
  return text;
}

int32_t VirtualColumnsX(int32_t x, UnicodeView columns, const TVirtualColumnGeometry& g) {
  const int64_t pitch = g.TabStops > 0 ? int64_t{g.TabStops} * g.SpaceWidth : -int64_t{g.TabStops};
  int64_t at = x;
  for (const char16_t c : columns) {
    if (c != u'\t') {
      at += g.SpaceWidth;
    } else if (pitch > 0) {
      const int64_t fromMargin = int64_t{g.LeftOrigin} + at - g.LeftMargin;
      // Moves to the next stop strictly after the current place: with pitch 32, margin 10, origin
      // 0 and at 50, fromMargin is 40 and the result is 10 + 32 * 2 = 74.
      at = g.LeftMargin + pitch * (fromMargin / pitch + 1) - g.LeftOrigin;
    }
  }
  return clampToInt32(at);
}

}  // namespace zorva
