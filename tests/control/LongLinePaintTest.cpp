// A long line scrolled into its middle is painted from its layout marks: what shows is what a
// layout of the whole line puts there, and little beyond the view is laid out.
#include <gtest/gtest.h>

#include <set>

#include "PaintFixture.h"
#include "control/LinePainter.h"
#include "control/PixelMath.h"
#include "text_model/LayoutMarks.h"
#include "text_model/LineLayout.h"
#include "text_model/LinesList.h"

namespace zorva {
namespace {

struct LongLinePaint : test::PaintFixture {
  LongLinePaint() { DiscardLayoutMarks(); }
  ~LongLinePaint() override { DiscardLayoutMarks(); }

  TLineLayout wholeLine() {
    const TDisplayGeometry g = memo.getDisplayGeometry();
    TLineLayout layout(memo, {g.Canvas, g.Width, g.ShowSpaces, g.KeywordsUpperCase});
    TLinesList lines;
    lines.LLPar = memo.getIParList().par(0);
    layout.Build(lines.LLPar, lines.GetItem(0));
    return layout;
  }
  // The text pieces of whole that reach into the view are drawn where whole puts them, and
  // nothing is drawn far from the view.
  void expectShownAsLaidOut(TLineLayout& whole) {
    const int32_t origin = whole.Origin() - memo.getLeftOrigin();
    const int32_t width = memo.getClientWidth();
    std::set<std::pair<int32_t, UnicodeString>> expected;
    for (const TLayoutPiece& piece : whole.getPieces()) {
      const int32_t x = origin + piece.X;
      if (piece.Kind == TPieceKind::Text && x + piece.Width > 0 && x < width)
        expected.insert({x, UnicodeString(whole.DrawnText(piece.Start), static_cast<size_t>(piece.Stop - piece.Start))});
    }
    ASSERT_FALSE(expected.empty());
    std::set<std::pair<int32_t, UnicodeString>> shown;
    for (const TDrawCall& call : texts()) {
      EXPECT_TRUE(call.EndX > -kGlyphOverhang && call.X < width + kGlyphOverhang) << "drawn far from the view at " << call.X;
      if (call.EndX > 0 && call.X < width) shown.insert({call.X, call.Text});
    }
    EXPECT_EQ(shown, expected);
  }
};

TEST_F(LongLinePaint, ShowsWhatTheWholeLineLayoutPutsInView) {
  memo.setWordWrap(false);
  UnicodeString text;
  while (text.size() < 40000) text += u"word\tio wo ";
  show(text);
  setRun(20000, 20040, colours(0xFF, 0xFF00));
  memo.setHideSelection(false);
  memo.setSelStart(19000);
  memo.setSelLength(1100);  // from left of the view into it
  TLineLayout whole = wholeLine();
  memo.setLeftOrigin(whole.XOf(20050));
  paint();

  expectShownAsLaidOut(whole);
  const int32_t origin = whole.Origin() - memo.getLeftOrigin();

  // The selection begins left of the view and ends where the whole layout puts its end.
  const auto inverted = lineCalls(TDrawKind::Invert);
  ASSERT_EQ(inverted.size(), 1u);
  EXPECT_LE(inverted[0].Rect.Left, 0);
  EXPECT_EQ(inverted[0].Rect.Right, origin + whole.XOf(20100));
}

// A long run of one style is laid out and drawn chunk by chunk: of it only the chunks that
// reach the view are drawn, each where the layout of the whole line puts it.
TEST_F(LongLinePaint, OfALongRunOnlyTheChunksThatReachTheViewAreDrawn) {
  memo.setWordWrap(false);
  UnicodeString text;
  while (text.size() < 60000) text += u"plain words ";
  show(text);
  TLineLayout whole = wholeLine();
  for (const TLayoutPiece& piece : whole.getPieces()) ASSERT_LE(piece.Stop - piece.Start, memo.getMaxOneShotChars());
  for (const int32_t offset : {30000, 59000}) {
    memo.setLeftOrigin(whole.XOf(offset));
    paint();
    expectShownAsLaidOut(whole);
  }
}

// A wavy underline that begins far left of the view keeps the zigzag it has from its start,
// and only its strokes near the view are drawn.
TEST_F(LongLinePaint, AWavyUnderlineFromFarLeftKeepsItsZigzag) {
  memo.setWordWrap(false);
  UnicodeString text;
  while (text.size() < 40000) text += u"word\tio wo ";
  show(text);
  DynInfoRec wavy = colours(-1, -1);
  wavy.DynStyle = 0x08 | 0x10;  // strikeout with highlight: the special underline
  setRun(17001, 23000, wavy);
  TLineLayout whole = wholeLine();
  memo.setLeftOrigin(whole.XOf(20000));
  paint();

  const int32_t start = whole.Origin() - memo.getLeftOrigin() + whole.XOf(17001);
  ASSERT_GT(start, -32768);
  const int32_t a = 2, y = 11;  // as the short-line case has them
  const int32_t width = memo.getClientWidth();
  size_t strokes = 0;
  for (const TDrawCall& c : lineCalls(TDrawKind::Line)) {
    if (c.PenColor != clRed) continue;
    ++strokes;
    const int32_t along = positiveMod(int64_t{c.From.X} - start, 2 * a);
    EXPECT_EQ(c.From.Y, y + a - (along <= a ? along : 2 * a - along)) << "off the zigzag at " << c.From.X;
    EXPECT_TRUE(c.To.X > -kGlyphOverhang - 2 * a && c.From.X < width + kGlyphOverhang)
        << "drawn far from the view at " << c.From.X;
  }
  EXPECT_GT(strokes, static_cast<size_t>(width / a / 2));
}

}  // namespace
}  // namespace zorva
