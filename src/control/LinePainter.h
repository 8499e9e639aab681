// Paints one display line of a control: background, selection, text runs in their fonts and
// colours, tabs, glyphs of non-printing characters, the wavy underline, paragraph-end marks.
#pragma once

#include <cstdint>
#include <limits>

#include "control/ColumnBlock.h"
#include "control/PaintPrimitives.h"
#include "text_model/LineLayout.h"

namespace zorva {

class TZorvaMemo;

// Glyphs reach at most this far past the advances of their text: text this close to the
// canvas's left edge, or to the edge of a window's view, is still drawn.
inline constexpr int32_t kGlyphOverhang = 256;

struct TLinePaintSetup {
  TCanvas* Canvas = nullptr;  // drawn on
  bool Window = false;        // composing the line bitmap: the background is drawn too
  int32_t Width = 0;          // the width lines are laid out in
  int32_t Shift = 0;          // canvas x of view x 0
  int32_t RightLimit = 0;     // text is drawn up to this x
  TBackground Background;
};

class TLinePainter {
 public:
  TLinePainter(TZorvaMemo& memo, const TLinePaintSetup& setup);

  void StartParagraph(int32_t parNb);
  // Paints line `line` of the paragraph with its top at `top` of the canvas; clientY is the
  // line's top in the window (for a fixed background picture).
  void PaintLine(int32_t line, int32_t top, int32_t clientY);

 private:
  struct TRunState {
    int32_t Ext = -1;
    int32_t Run = -1;
    bool InSelection = false;
    TColor Text = 0;
    TColor Back = -1;  // none: a clear brush
  };

  void fillBackground(int32_t top, int32_t clientY);
  bool selectionRange(int32_t& left, int32_t& right);
  void drawPieces(int32_t top, int32_t stop, int32_t selFrom, int32_t selTo);
  // Draws [from, to) of piece at x.
  void drawPart(const TLayoutPiece& piece, int32_t from, int32_t to, int32_t x, int32_t top);
  void update(int32_t ext, int32_t run, bool inSelection, int32_t x, int32_t top);
  void prepareDraw();
  int32_t drawGlyph(const char16_t* glyph, int32_t x, int32_t top);
  // Fills [fromX, toX) of the text cell with the brush when text is opaque.
  void fillGap(int32_t fromX, int32_t toX, int32_t baseline);
  void drawTab(const TLayoutPiece& piece, int32_t x, int32_t top);
  // Opens the wavy underline that runs into the first laid-out piece from before it, at its
  // start in the whole line, so that its zigzag keeps its place; true when it did.
  bool openWavyBeforeSpan(const LineInfo& item);
  void closeWavy(int32_t x, int32_t top);
  void paragraphEnd(int32_t top, bool hasRange, int32_t& right);
  void fillOrInvert(const TRect& rect, bool fill);
  int32_t clientX(int32_t layoutX) const { return origin_ + layoutX; }
  // Text wholly left of the canvas (glyphs' reach included) is not drawn.
  TDrawSpan limits() const { return {-kGlyphOverhang, setup_.RightLimit}; }
  // The paragraph lies between the selection's ends, both included.
  bool inBlock() const { return selStart_ != std::numeric_limits<int32_t>::max() && selStop_ >= 0; }

  TZorvaMemo& memo_;
  TLinePaintSetup setup_;
  TCanvas& canvas_;
  TLineLayout layout_;
  const ParInfo* par_ = nullptr;
  int32_t parNb_ = 0;
  int32_t length_ = 0;
  TColor parFore_ = -1;
  TColor parBack_ = -1;
  int32_t selStart_ = 0;  // selection ends as offsets in the paragraph (-1: before, max: after)
  int32_t selStop_ = 0;
  bool selVisible_ = false;
  bool block_ = false;     // a column block: the same columns on each of its lines
  int32_t blockLeft_ = 0;  // canvas x of its columns
  int32_t blockRight_ = 0;
  TOffsetSpan blockCut_;   // the paragraph's characters inside it
  bool lastLine_ = false;
  int32_t origin_ = 0;
  TRunState state_;
  bool wavyOpen_ = false;
  int32_t wavyX_ = 0;
};

}  // namespace zorva
