// The layout of one display line: where each piece of its text goes (runs and style codes,
// tabs, justification, alignment). Painting, the caret and the hit test all place text by
// this one layout, so they agree to the pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "text_model/LayoutMarks.h"
#include "text_model/ModelHost.h"
#include "text_model/ParRecords.h"

namespace zorva {

class TCanvas;

// Where a line is laid out and what the painted text shows.
struct TLayoutView {
  TCanvas* Canvas = nullptr;  // measures (and for painting draws); never null when building
  int32_t Width = 0;          // the width lines are laid out in, margins included
  bool ShowSpaces = false;    // a space is drawn as a glyph and advances by the space width
  bool KeywordsUpperCase = false;
};

enum class TPieceKind : uint8_t {
  Text,   // characters measured and drawn in one piece
  Space,  // one space shown as a glyph
  Tab,    // one tab: up to the next tab stop
  Codes,  // consecutive style codes: no width
};

struct TLayoutPiece {
  TPieceKind Kind = TPieceKind::Text;
  int32_t Start = 0;  // offsets in the paragraph
  int32_t Stop = 0;
  int32_t X = 0;      // from the line's origin
  int32_t Width = 0;  // justification extra included
  int32_t ExtStyle = 0;  // the style drawn in; for codes, the style after them
  int32_t Run = 0;       // runs passed: the run in force is Run - 1, or the start record at 0
  bool UpperCase = false;  // a to z drawn (and measured) as A to Z
};

class TLineLayout {
 public:
  TLineLayout(IzmModelHost& host, const TLayoutView& view);

  // Lays out line of par; pieces past `limit` (an offset) may be left out.
  void Build(const ParInfo* par, const LineInfo& line, int32_t limit = INT32_MAX);
  // Lays out as much of a line of paragraph parNb as the caret before offset needs, or the
  // hit at x: on a long line only from the last mark before it, pieces before it left out
  // (EndX and the end style are then those where the layout stopped).
  void BuildTo(const ParInfo* par, int32_t parNb, const LineInfo& line, int32_t offset);
  void BuildToX(const ParInfo* par, int32_t parNb, const LineInfo& line, int32_t x);
  // Lays out what shows between x fromX and toX: on a long line only from the last mark whose
  // earlier pieces end at or before fromX, up to the first piece beyond toX (EndX is then
  // beyond toX and no more); a short line whole.
  void BuildSpan(const ParInfo* par, int32_t parNb, const LineInfo& line, int32_t fromX, int32_t toX);
  // Takes the line with no pieces laid out: its origin is known.
  void SetLine(const ParInfo* par, const LineInfo& line);

  const LineInfo& getLine() const { return line_; }
  const std::vector<TLayoutPiece>& getPieces() const { return pieces_; }
  // x of the line's text start in the view (margins and alignment; no scroll origin).
  int32_t Origin() const;
  // Width of the laid-out text, from the origin.
  int32_t EndX() const { return endX_; }
  // The style and run in force after the last piece.
  int32_t EndExtStyle() const { return endExt_; }
  int32_t EndRun() const { return endRun_; }
  const DynInfoRec& RunOf(int32_t run) const;
  // A justified line: no alignment, extra pixels over its spaces.
  bool Stretched() const;
  // The text of the laid-out pieces as drawn (upper-cased where a piece asks), by offset.
  const char16_t* DrawnText(int32_t offset) const { return drawn_.data() + (offset - drawnFrom_); }

  // x, from the origin, of the caret before the character at offset (Start..Stop); before the
  // pieces laid out, the x of the first of them.
  int32_t XOf(int32_t offset);
  // The caret offset for x (from the origin): before the first character whose middle lies
  // right of x, style codes in front of it passed; Stop when there is none.
  int32_t OffsetAt(int32_t x);
  // Selects the font of ext into the canvas.
  void SelectFont(int32_t ext);

 private:
  TLayoutMark lineStart() const;
  bool justifies() const;
  TLineMarks* marksFor(int32_t parNb);
  void resume(const TLayoutMark* mark, TLineMarks* marks, int32_t limit, int32_t limitX);
  // Lays out from `from` up to limit (an offset) or just beyond limitX, marking the line in
  // marks when given.
  void layOut(const TLayoutMark& from, int32_t limit, int32_t limitX, TLineMarks* marks);
  int32_t measure(const TLayoutPiece& piece, int32_t stop);
  int32_t nextTabStop(int32_t x) const;
  int32_t pieceIndexOf(int32_t offset) const;
  int32_t offsetInText(const TLayoutPiece& piece, int32_t x);

  IzmModelHost& host_;
  TLayoutView view_;
  const ParInfo* par_ = nullptr;
  LineInfo line_;
  std::vector<TLayoutPiece> pieces_;
  UnicodeString drawn_;
  int32_t drawnFrom_ = 0;  // the offset of drawn_[0]
  int32_t endX_ = 0;
  int32_t endExt_ = 0;
  int32_t endRun_ = 0;
  int32_t selectedKey_ = -1;
};

// Keyword runs are the levelled runs whose key at their level is a keyword.
bool IsKeywordRun(const DynInfoRec& run);

}  // namespace zorva
