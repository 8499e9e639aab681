// Collapsible blocks through the control: static blocks made, nested, folded and removed,
// dynamic blocks of collapsible runs, and the visible lines through edits and undo.
#include <gtest/gtest.h>

#include <random>

#include "MemoFixture.h"
#include "text_model/BlockLevels.h"

namespace zorva {
namespace {

using test::loadText;

// Ten one-line paragraphs "p0" .. "p9" without word wrap.
struct Blocks : test::MemoFixture {
  Blocks() {
    memo.setUpdateMode(umImmediate);
    memo.setScrollTime(0);
    memo.setWordWrap(false);
    showWindow();
    loadText(memo, u"p0\r\np1\r\np2\r\np3\r\np4\r\np5\r\np6\r\np7\r\np8\r\np9");
  }
  TParagraphsList& list() { return memo.getIParList(); }
  bool hidden(int32_t p) { return list().par(p)->ParState.contains(zmpHidden); }
  // "." for a shown paragraph, "h" for a hidden one.
  std::string shown() {
    std::string s;
    for (int32_t p = 0; p < list().getCount(); ++p) s += hidden(p) ? 'h' : '.';
    return s;
  }
  int32_t level(int32_t p) { return zmsGetParBlockLevel(list().par(p)); }
  int32_t visibleLines() { return list().fVisibleLineCount; }
  void check() { EXPECT_NO_THROW(memo.CheckIntegrity()); }
};

TEST_F(Blocks, AStaticBlockFoldsToItsFirstParagraphAndOpensExactly) {
  memo.MakeCollapsibleBlock(3, 3);
  EXPECT_EQ(level(3), 0);
  memo.MakeCollapsibleBlock(3, 5);
  EXPECT_EQ(level(2), 0);
  EXPECT_EQ(level(3), 1);
  EXPECT_EQ(level(5), 1);
  EXPECT_EQ(level(6), 0);
  EXPECT_EQ(zmsGetParBlockStartLevel(list().par(3)), 0);
  EXPECT_EQ(zmsGetParBlockEndLevel(list().par(5)), 0);
  check();

  EXPECT_TRUE(memo.CollapseBlock(4, 1));  // any paragraph of the block names it
  EXPECT_EQ(shown(), "....hh....");
  EXPECT_EQ(visibleLines(), 8);
  EXPECT_EQ(list().getStartLine(6), 4);
  check();
  EXPECT_FALSE(memo.CollapseBlock(4, 1));  // already folded
  EXPECT_EQ(visibleLines(), 8);

  EXPECT_TRUE(memo.ExpandBlock(3, 1));
  EXPECT_EQ(shown(), "..........");
  EXPECT_EQ(visibleLines(), 10);
  EXPECT_EQ(list().getStartLine(6), 6);
  check();
}

TEST_F(Blocks, BlocksNestBothWaysAndACrossingOneIsRefused) {
  memo.MakeCollapsibleBlock(4, 6);
  memo.MakeCollapsibleBlock(2, 8);  // around the first: it becomes the inner one
  EXPECT_EQ(level(3), 1);
  EXPECT_EQ(level(5), 2);
  EXPECT_EQ(level(8), 1);
  check();
  EXPECT_THROW(memo.MakeCollapsibleBlock(5, 9), Exception);
  EXPECT_THROW(memo.MakeCollapsibleBlock(0, 3), Exception);
  EXPECT_EQ(level(5), 2);  // a refused block changes nothing
  memo.MakeCollapsibleBlock(5, 6);  // inside the inner one, ending with it
  EXPECT_EQ(level(6), 3);
  check();

  EXPECT_TRUE(memo.CollapseBlock(4, 2));
  EXPECT_TRUE(memo.CollapseBlock(3, 1));
  EXPECT_TRUE(memo.ExpandBlock(5, 2));  // the outer block keeps it hidden
  EXPECT_EQ(shown(), "...hhhhhh.");
  EXPECT_EQ(memo.GetBlocksStates(5), (std::vector<bool>{true, false, false}));
  check();
  EXPECT_TRUE(memo.CollapseBlock(4, 2));
  EXPECT_TRUE(memo.ExpandBlock(3, 1));  // the inner block stays folded
  EXPECT_EQ(shown(), ".....hh...");
  EXPECT_EQ(memo.GetBlocksStates(5), (std::vector<bool>{false, true, false}));
  check();

  memo.RemoveCollapsibleBlock(5);  // the innermost block at paragraph 5
  EXPECT_EQ(level(5), 2);
  memo.RemoveCollapsibleBlock(4);  // the level-2 block, which was folded: it opens
  EXPECT_EQ(shown(), "..........");
  EXPECT_EQ(level(5), 1);
  EXPECT_EQ(level(8), 1);
  check();
  memo.RemoveCollapsibleBlock(8);
  for (int32_t p = 0; p < 10; ++p) EXPECT_EQ(level(p), 0) << p;
  check();
}

TEST_F(Blocks, CollapseAllAndExpandAllWithAndWithoutInners) {
  memo.MakeCollapsibleBlock(1, 3);
  memo.MakeCollapsibleBlock(5, 9);
  memo.MakeCollapsibleBlock(6, 7);
  memo.CollapseAll(false, true, false);
  EXPECT_EQ(shown(), "..hh..hhhh");
  EXPECT_EQ(memo.GetBlocksStates(6), (std::vector<bool>{true, false}));
  memo.ExpandAll(false, true, false);
  EXPECT_EQ(shown(), "..........");
  memo.CollapseAll(true, true, false);
  EXPECT_EQ(memo.GetBlocksStates(6), (std::vector<bool>{true, true}));
  memo.ExpandAll(false, true, false);
  EXPECT_EQ(shown(), ".......h..");
  memo.ExpandAll(true, true, false);
  EXPECT_EQ(shown(), "..........");
  check();
}

TEST_F(Blocks, EditsAboveInsideAndBelowKeepTheVisibleLinesAndUndoBringsThemBack) {
  memo.MakeCollapsibleBlock(3, 6);
  memo.CollapseBlock(3, 1);
  EXPECT_EQ(visibleLines(), 7);
  // Above: a new paragraph moves the folded block down, still folded.
  memo.setSelStart(0);
  memo.SetSelTextBuf(u"new\r\n");
  EXPECT_EQ(shown(), ".....hhh...");
  EXPECT_EQ(visibleLines(), 8);
  check();
  // Below: nothing changes for the block.
  memo.setSelStart(list().getStartOffset(9));
  memo.SetSelTextBuf(u"x");
  EXPECT_EQ(shown(), ".....hhh...");
  check();
  // Typing in the block's first line opens it first.
  memo.setSelStart(list().getStartOffset(4) + 1);
  memo.SetSelTextBuf(u"y");
  EXPECT_EQ(shown(), "...........");
  EXPECT_EQ(visibleLines(), 11);
  check();
  // Undo restores the text; the block stays open and consistent.
  while (memo.Undo()) check();
  EXPECT_EQ(memo.getText(), u"p0\r\np1\r\np2\r\np3\r\np4\r\np5\r\np6\r\np7\r\np8\r\np9");
  EXPECT_EQ(level(4), 1);
  while (memo.Redo()) check();
  EXPECT_EQ(memo.getText(), u"new\r\np0\r\np1\r\np2\r\npy3\r\np4\r\np5\r\np6\r\np7\r\nxp8\r\np9");
}

TEST_F(Blocks, ADeletionAtTheBlocksEdgeOpensItAndLosesNoLines) {
  memo.MakeCollapsibleBlock(3, 6);
  memo.CollapseBlock(3, 1);
  // Joining paragraph 2 with the block's first paragraph.
  memo.setSelStart(list().getStartOffset(3) - 2);
  memo.setSelLength(2);
  memo.SetSelTextBuf(u"");
  EXPECT_EQ(shown(), ".........");
  EXPECT_EQ(visibleLines(), 9);
  check();
  // Deleting from inside a folded block to below it.
  memo.CollapseBlock(2, 1);
  memo.setSelStart(list().getStartOffset(2) + 1);
  memo.setSelLength(list().getStartOffset(7) - memo.getSelStart());
  memo.SetSelTextBuf(u"");
  EXPECT_EQ(memo.getText(), u"p0\r\np1\r\npp8\r\np9");
  EXPECT_EQ(shown(), "....");
  check();
}

TEST_F(Blocks, SplittingTheLastParagraphOfABlockKeepsItsEnd) {
  memo.MakeCollapsibleBlock(7, 8);
  memo.setSelStart(list().getStartOffset(8) + 1);
  memo.SetSelTextBuf(u"a\r\nb\r\nc");
  EXPECT_EQ(zmsGetParBlockEndLevel(list().par(10)), 0);
  EXPECT_EQ(level(11), 0);
  check();
}

// Random edits, folds, undos and redos: folding never changes the text, the store stays
// consistent, and with everything open every line is visible again.
TEST_F(Blocks, RandomEditsFoldsAndUndoKeepTheStoreConsistent) {
  std::mt19937 random(21);
  const char16_t* pieces[] = {u"x", u"\r\n", u"yz\r\nw", u""};
  for (int step = 0; step < 400; ++step) {
    const auto count = static_cast<uint32_t>(list().getCount());
    const auto p = static_cast<int32_t>(random() % count);
    const UnicodeString before = memo.getText();
    const uint32_t op = random() % 7;
    switch (op) {
      case 0:
        try {
          memo.MakeCollapsibleBlock(p, std::min<int32_t>(p + static_cast<int32_t>(random() % 5), count - 1));
        } catch (const Exception&) {
        }
        break;
      case 1: memo.CollapseBlock(p, 1 + static_cast<int32_t>(random() % 3)); break;
      case 2: memo.ExpandBlock(p, 1 + static_cast<int32_t>(random() % 3)); break;
      case 3: memo.Undo(); break;
      case 4: memo.Redo(); break;
      default: {
        const auto length = static_cast<uint32_t>(memo.getCharCount());
        memo.setSelStart(static_cast<int32_t>(random() % (length + 1)));
        memo.setSelLength(static_cast<int32_t>(random() % 6));
        memo.SetSelTextBuf(pieces[random() % 4]);
      }
    }
    ASSERT_NO_THROW(memo.CheckIntegrity()) << "step " << step;
    if (op < 3) {
      ASSERT_EQ(memo.getText(), before) << "step " << step;
    }
  }
  const UnicodeString text = memo.getText();
  memo.ExpandAll(true, true, true);
  EXPECT_EQ(memo.getText(), text);
  EXPECT_EQ(visibleLines(), list().fTrueLineCount);
  check();
}

TEST_F(Blocks, TheCaretIntoViewOpensTheBlockThatHidesIt) {
  memo.MakeCollapsibleBlock(3, 6);
  memo.CollapseBlock(3, 1);
  memo.setSelStart(list().getStartOffset(5));
  memo.ScrollInView();
  EXPECT_EQ(shown(), "..........");
  check();
}

TEST_F(Blocks, CollapseSelWithoutStaticBlocksUnderWordWrapDoesNothing) {
  memo.setWordWrap(true);
  memo.setSelStart(list().getStartOffset(4));
  EXPECT_FALSE(memo.CollapseSel());
}

// A collapsible application run from paragraph 2 to paragraph 5, and one inside it from 3 to 4.
struct DynBlocks : Blocks {
  DynBlocks() {
    memo.SetDynStyle(list().getStartOffset(2) + 1, list().getStartOffset(5) + 1, 0, false, 0, 0, clRed, -1, true);
    memo.SetDynStyle(list().getStartOffset(3) + 1, list().getStartOffset(4) + 1, 0, false, 0, 0, clBlue, -1, true);
  }
  void caretAt(int32_t par, int32_t offset) { memo.setSelStart(list().getStartOffset(par) + offset); }
  TzmLineLevels levels(int32_t p) { return zmsGetParLevels(list().par(p), GetFirstLine(list().par(p))); }
};

TEST_F(DynBlocks, TheBarLevelsFollowTheRuns) {
  EXPECT_EQ(levels(1).BarLevel, 0);
  const TzmLineLevels opening = levels(2);
  EXPECT_EQ(opening.StartLevel, 0);
  EXPECT_EQ(opening.EndLevel, 1);
  const TzmLineLevels inner = levels(3);
  EXPECT_EQ(inner.StartLevel, 1);
  EXPECT_EQ(inner.EndLevel, 2);
  EXPECT_EQ(inner.BarLevel, 2);
  const TzmLineLevels closing = levels(5);
  EXPECT_EQ(closing.StartLevel, 1);
  EXPECT_EQ(closing.EndLevel, 0);
  EXPECT_EQ(closing.BarLevel, 1);
}

TEST_F(DynBlocks, FoldingHidesTheParagraphsAfterTheOpeningOneUpToTheEnd) {
  caretAt(2, 2);
  EXPECT_FALSE(memo.getCurrentPosNav().Expand(false));  // open already
  EXPECT_TRUE(memo.CollapseSel());
  EXPECT_EQ(shown(), "...hhh....");
  EXPECT_EQ(visibleLines(), 7);
  EXPECT_TRUE(levels(2).Collapsed);
  check();
  EXPECT_TRUE(memo.ExpandSel());
  EXPECT_EQ(shown(), "..........");
  EXPECT_FALSE(levels(2).Collapsed);
  check();
}

TEST_F(DynBlocks, AnInnerFoldedBlockStaysHiddenWhenTheOuterOneOpens) {
  caretAt(3, 2);
  EXPECT_TRUE(memo.CollapseSel());
  EXPECT_EQ(shown(), "....h.....");
  caretAt(2, 2);
  EXPECT_TRUE(memo.CollapseSel());
  EXPECT_EQ(shown(), "...hhh....");
  EXPECT_TRUE(memo.ExpandSel());
  EXPECT_EQ(shown(), "....h.....");
  check();
  // From inside the hidden paragraph every level around it opens.
  caretAt(2, 2);
  memo.CollapseSel();
  caretAt(4, 0);
  memo.ScrollInView();
  EXPECT_EQ(shown(), "..........");
  check();
}

TEST_F(DynBlocks, WordWrapOrAnotherAlignmentRefusesFolding) {
  caretAt(2, 2);
  memo.setWordWrap(true);
  EXPECT_FALSE(memo.CollapseSel());
  memo.setWordWrap(false);
  memo.setAlignment(taCenter);
  EXPECT_FALSE(memo.CollapseSel());
  EXPECT_EQ(shown(), "..........");
}

TEST_F(DynBlocks, EditingAHiddenParagraphOpensItsBlocksFirst) {
  caretAt(2, 2);
  memo.CollapseSel();
  // Joining the opening paragraph with the hidden one after it.
  memo.setSelLength(2);
  memo.SetSelTextBuf(u"");
  EXPECT_EQ(shown(), ".........");
  EXPECT_EQ(visibleLines(), 9);
  check();
}

TEST_F(DynBlocks, ClearingTheRunsOfAFoldedBlockShowsItsParagraphs) {
  caretAt(2, 2);
  memo.CollapseSel();
  memo.ClearStyleRange(list().getStartOffset(2), list().getStartOffset(2) + 2);
  EXPECT_EQ(shown(), "..........");
  check();
  caretAt(3, 2);
  ASSERT_TRUE(memo.CollapseSel());  // the inner block, whose hidden paragraph lies past the range
  EXPECT_EQ(shown(), "....h.....");
  memo.SetDynStyle(list().getStartOffset(3), list().getStartOffset(3) + 2, 1, false, 0, 0, clRed, -1, false);
  EXPECT_EQ(shown(), "..........");
  check();
}

TEST_F(DynBlocks, CollapseAllAndExpandAllWalkTheRuns) {
  memo.CollapseAll(false, false, true);
  EXPECT_EQ(shown(), "...hhh....");
  memo.ExpandAll(true, false, true);
  EXPECT_EQ(shown(), "..........");
  memo.CollapseAll(true, false, true);
  EXPECT_EQ(shown(), "...hhh....");
  memo.ExpandAll(false, false, true);
  EXPECT_EQ(shown(), "....h.....");
  check();
}

}  // namespace
}  // namespace zorva
