// Column selection geometry: a block of display columns cut out of paragraphs, and the caret
// x of virtual columns standing past a line's end.
#pragma once

#include <cstdint>

#include "platform/core/Types.h"
#include "text_model/ParRecords.h"
#include "text_model/ParagraphsList.h"

namespace zorva {

// The columns a block spans, left <= right (tabs expanded, as text_model/ColumnModel counts them).
struct TColumnSpan {
  int32_t Left = 0;
  int32_t Right = 0;
};
inline TColumnSpan ColumnSpanOf(int32_t a, int32_t b) { return a <= b ? TColumnSpan{a, b} : TColumnSpan{b, a}; }

// How columns are counted in the text.
struct TColumnRules {
  int32_t TabStops = 8;
  bool StaticFormat = false;
};

// Offsets [From, To) of a paragraph's characters inside the span; empty when the paragraph
// ends before it.
struct TOffsetSpan {
  int32_t From = 0;
  int32_t To = 0;
  bool Empty() const { return From >= To; }
};
TOffsetSpan ColumnSpanOffsets(const ParInfo* par, TColumnSpan span, TColumnRules rules);

// The span's part of paragraphs fromPar..toPar, each followed by CR LF.
UnicodeString ColumnBlockText(const TParagraphsList& list, int32_t fromPar, int32_t toPar, TColumnSpan span,
                              TColumnRules rules);

// Where virtual tabs stop: every TabStops spaces (TabStops > 0) or -TabStops pixels, counted
// from the left margin of the document.
struct TVirtualColumnGeometry {
  int32_t SpaceWidth = 0;
  int32_t TabStops = 8;
  int32_t LeftMargin = 0;
  int32_t LeftOrigin = 0;
};
// The caret x after virtual columns (spaces and tabs) that follow client x. A tab without a
// tab pitch (0 pixels) takes no room.
int32_t VirtualColumnsX(int32_t x, UnicodeView columns, const TVirtualColumnGeometry& g);

}  // namespace zorva
