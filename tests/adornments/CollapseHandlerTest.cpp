// The collapse handler on a control painting into a recording canvas: the bars and signs it
// draws per line, clicks on the signs, the hint and repainting on changes.
#include <gtest/gtest.h>

#include <functional>

#include "adornments/zmCollapseHandler.h"
#include "control/PaintFixture.h"
#include "platform/window/Messages.h"

namespace zorva {
namespace {

// Lines 14 high; bars 7 wide in columns 8 apart, signs 7 square at y 3 of their line.
struct CollapseHandler : test::PaintFixture {
  TzmCollapseHandler handler{nullptr};

  CollapseHandler() {
    memo.setWordWrap(false);
    memo.setLeftMargin(40);
    memo.setScrollTime(0);
    memo.setCollapseHandler(&handler);
  }
  ~CollapseHandler() override { memo.setCollapseHandler(nullptr); }

  // What one display line drew: bars (lines in AND mode), sign strokes and sign squares.
  struct TLineDrawing {
    std::vector<std::pair<TPoint, TPoint>> Bars;
    std::vector<std::pair<TPoint, TPoint>> Strokes;
    std::vector<TRect> Squares;  // the filled insides of the signs
  };
  // The drawing of each painted line, in order: a line ends where the bitmap is copied.
  std::vector<TLineDrawing> lines() {
    std::vector<TLineDrawing> out(1);
    for (const TDrawCall& c : canvas.DrawLog()) {
      if (c.Kind == TDrawKind::Copy && c.Surface == 0) out.emplace_back();
      if (c.Surface == 0) continue;
      if (c.Kind == TDrawKind::Line && c.Mode == TCopyMode::cmAnd) out.back().Bars.emplace_back(c.From, c.To);
      else if (c.Kind == TDrawKind::Line && c.PenColor == clBlack) out.back().Strokes.emplace_back(c.From, c.To);
      else if (c.Kind == TDrawKind::Fill && c.Rect.Width() == 5) out.back().Squares.push_back(c.Rect);
    }
    out.pop_back();
    return out;
  }
  intptr_t mouse(uint32_t msg, int32_t x, int32_t y, uintptr_t keys = 0) {
    return memo.Perform(msg, keys, PointToLParam(x, y));
  }
  // A click at the sign's middle in column c of visible line l.
  void clickSign(int32_t c, int32_t l) {
    mouse(WM_LBUTTONDOWN, c * 8 + 3, l * 14 + 6, MK_LBUTTON);
    mouse(WM_LBUTTONUP, c * 8 + 3, l * 14 + 6);
  }
  bool hidden(int32_t p) { return memo.getIParList().par(p)->ParState.contains(zmpHidden); }
  static std::pair<TPoint, TPoint> seg(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return {{x1, y1}, {x2, y2}}; }
};

// Paragraphs 1..3 in a block, 2..3 in one inside it.
struct NestedBlocks : CollapseHandler {
  NestedBlocks() {
    show(u"p0\r\np1\r\np2\r\np3\r\np4");
    memo.MakeCollapsibleBlock(1, 3);
    memo.MakeCollapsibleBlock(2, 3);
    paint();
  }
};

TEST_F(NestedBlocks, BarsAndSignsOfEachLine) {
  const auto drawn = lines();
  ASSERT_EQ(drawn.size(), 5u);
  EXPECT_TRUE(drawn[0].Bars.empty());
  // Line 1 opens the outer block: a full bar and an open sign in column 0.
  EXPECT_EQ(drawn[1].Bars, (std::vector{seg(3, 0, 3, 14)}));
  EXPECT_EQ(drawn[1].Squares, (std::vector{TRect{1, 4, 6, 9}}));
  EXPECT_EQ(drawn[1].Strokes.back(), seg(0, 6, 7, 6));
  // Line 2 opens the inner block in column 1.
  EXPECT_EQ(drawn[2].Bars, (std::vector{seg(3, 0, 3, 14), seg(11, 0, 11, 14)}));
  EXPECT_EQ(drawn[2].Squares, (std::vector{TRect{9, 4, 14, 9}}));
  // Line 3 closes both: the bars stop short and each gets a closing stroke.
  EXPECT_EQ(drawn[3].Bars, (std::vector{seg(3, 0, 3, 7), seg(11, 0, 11, 7)}));
  EXPECT_EQ(drawn[3].Strokes, (std::vector{seg(8, 10, 15, 10), seg(0, 10, 7, 10)}));
  EXPECT_TRUE(drawn[4].Bars.empty());
  for (const auto& line : drawn)
    for (const auto& bar : line.Bars) EXPECT_GE(bar.first.X, 0);
}

TEST_F(NestedBlocks, AClickOnASignFoldsTheBlockAndItsSignBecomesACross) {
  const int32_t caret = memo.getSelStart();
  clickSign(0, 1);
  EXPECT_TRUE(hidden(2));
  EXPECT_TRUE(hidden(3));
  EXPECT_EQ(memo.getSelStart(), caret);  // the click does not reach the caret
  paint();
  const auto drawn = lines();
  ASSERT_EQ(drawn.size(), 3u);  // p0, p1 folded, p4
  EXPECT_EQ(drawn[1].Squares.size(), 1u);
  EXPECT_EQ(drawn[1].Strokes.back(), seg(3, 3, 3, 10));  // the vertical stroke of the cross
  clickSign(0, 1);
  EXPECT_FALSE(hidden(2));
  EXPECT_NO_THROW(memo.CheckIntegrity());
}

TEST_F(NestedBlocks, AClickWhereNoSignIsDrawnReachesTheControl) {
  memo.setSelStart(0);
  clickSign(0, 2);  // the outer block's bar on the inner block's first line
  EXPECT_FALSE(hidden(3));
  EXPECT_EQ(memo.getMouseNav().fExtra, 0);
  clickSign(1, 2);
  EXPECT_TRUE(hidden(3));
}

TEST_F(NestedBlocks, ASignPressWhoseReleaseWentElsewhereNoLongerHidesTheMovesFromTheControl) {
  const std::function<void()> losses[] = {
      [&] { mouse(WM_MOUSEMOVE, 60, 5); },  // a move without the button
      [&] { memo.Perform(WM_CAPTURECHANGED, 0, 0); },
  };
  for (const auto& lose : losses) {
    mouse(WM_LBUTTONDOWN, 3, 14 + 6, MK_LBUTTON);
    ASSERT_TRUE(hidden(2));
    EXPECT_NE(mouse(WM_MOUSEMOVE, 60, 5, MK_LBUTTON), 0) << "the sign click holds the moves";
    lose();
    mouse(WM_MOUSEMOVE, 3, 14 + 6);
    EXPECT_EQ(memo.getMouseNav().fExtra, -1) << "the moves are the control's again";
    clickSign(0, 1);
    ASSERT_FALSE(hidden(2));
  }
}

TEST_F(NestedBlocks, TheCollapsedTextIsTheHintOverTheFoldedLine) {
  handler.setHintCollapsedText(true);
  clickSign(0, 1);
  mouse(WM_MOUSEMOVE, 60, 14 + 5);
  EXPECT_EQ(memo.getHint(), u"\rp2\rp3");
  EXPECT_EQ(memo.getMouseNav().fExtra, 0);  // over the text, not a sign
  auto& host = *THeadlessHostFactory::HostOf(memo);
  mouse(WM_MOUSEMOVE, 3, 14 + 6);
  EXPECT_EQ(memo.getMouseNav().fExtra, -1);  // the sign expands level 1
  EXPECT_EQ(host.getCursor(), crZmExpand);
  mouse(WM_MOUSEMOVE, 60, 5);
  EXPECT_EQ(memo.getHint(), u"");
  EXPECT_EQ(host.getCursor(), memo.getCursor());
}

TEST_F(NestedBlocks, PenAndLevelChangesRepaintTheControl) {
  auto& host = *THeadlessHostFactory::HostOf(memo);
  host.clearInvalidations();
  handler.getBarPen().setColor(clRed);
  EXPECT_FALSE(host.getInvalidations().empty());
  host.clearInvalidations();
  handler.setMaxLevels(4);
  EXPECT_TRUE(host.getInvalidations().empty());  // unchanged
  handler.setMaxLevels(2);
  EXPECT_FALSE(host.getInvalidations().empty());
}

TEST_F(CollapseHandler, DeeperBlocksShareTheLastColumnAndItsClickTakesTheLinesOwnLevel) {
  handler.setMaxLevels(2);
  show(u"p0\r\np1\r\np2\r\np3\r\np4\r\np5");
  memo.MakeCollapsibleBlock(0, 5);
  memo.MakeCollapsibleBlock(1, 4);
  memo.MakeCollapsibleBlock(2, 3);  // level 3, start level 2 on line 2
  paint();
  const auto drawn = lines();
  EXPECT_EQ(drawn[2].Squares, (std::vector{TRect{9, 4, 14, 9}}));
  clickSign(1, 2);
  EXPECT_EQ(memo.GetBlocksStates(2), (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(hidden(3));
}

TEST_F(CollapseHandler, ASignOfADynamicBlockFoldsIt) {
  show(u"p0\r\np1\r\np2\r\np3\r\np4");
  TParagraphsList& list = memo.getIParList();
  memo.SetDynStyle(list.getStartOffset(1) + 1, list.getStartOffset(3) + 1, 0, false, 0, 0, clRed, -1, true);
  paint();
  EXPECT_EQ(lines()[1].Squares.size(), 1u);
  clickSign(0, 1);
  EXPECT_TRUE(hidden(2));
  EXPECT_TRUE(hidden(3));
  clickSign(0, 1);
  EXPECT_FALSE(hidden(2));
  EXPECT_NO_THROW(memo.CheckIntegrity());
}

TEST(CollapseHandlerLinks, DestroyingEitherSideUnlinks) {
  TZorvaMemo memo(nullptr);
  {
    TzmCollapseHandler handler(nullptr);
    memo.setCollapseHandler(&handler);
    EXPECT_EQ(memo.getMsgList().Count(), 1);
  }
  EXPECT_EQ(memo.getCollapseHandler(), nullptr);
  EXPECT_EQ(memo.getMsgList().Count(), 0);
  TzmCollapseHandler handler(nullptr);
  {
    TZorvaMemo other(nullptr);
    other.setCollapseHandler(&handler);
  }
  handler.setMaxLevels(3);  // no control left to repaint
}

}  // namespace
}  // namespace zorva
