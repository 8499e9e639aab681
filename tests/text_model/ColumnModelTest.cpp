/*
 * Checks the mapping between character offsets and display columns within one paragraph:
 * OffsetToCol goes one way, ColToOffset and ColToExtra together go the other. Each test loads a
 * text into a TFakeMemo and hands its first paragraph record straight to these functions.
 */
#include <gtest/gtest.h>

#include "text_model/ColumnModel.h"
#include "FakeMemo.h"

namespace zorva {
namespace {

using test::TFakeMemo;

TEST(ColumnModel, TabsAdvanceToTheNextStopAndCodesTakeNoColumn) {
  TFakeMemo memo;
  memo.setText(u"ab\tc\x02" u"d");  // columns: a0 b1 tab2..3 c4, the code and d at 5 (static format)
  const ParInfo* par = memo.Store.getParPointers(0);
  const struct {
    int32_t offset, tabStops;
    bool staticFormat;
    int32_t col;
  } cases[] = {
      {0, 4, true, 0}, {2, 4, true, 2}, {3, 4, true, 4}, {4, 4, true, 5}, {5, 4, true, 5},
      {6, 4, true, 6}, {6, 4, false, 7}, {3, 0, true, 3}, {3, -4, true, 3}, {99, 4, true, 6}, {-1, 4, true, 0},
  };
  // The later cases pin the edges: without static format the code takes a column, so offset 6
  // gives 7; tab stops of 0 or less make a tab one column wide; offsets outside the text are
  // clamped to its ends.
  for (const auto& c : cases)
    EXPECT_EQ(OffsetToCol(par, c.offset, c.tabStops, c.staticFormat), c.col) << c.offset << " " << c.tabStops;
}

TEST(ColumnModel, AColumnInsideATabFindsTheTabAndTheDistanceIntoIt) {
  TFakeMemo memo;
  memo.setText(u"a\tbc");  // a0, tab 1..7, b8, c9 with stops of 8
  const ParInfo* par = memo.Store.getParPointers(0);
  const struct {
    int32_t col, offset, extra;
  } cases[] = {
      {0, 0, 0}, {1, 1, 0}, {5, 1, 4}, {8, 2, 0}, {9, 3, 0}, {10, 4, 0}, {14, 4, 4},
  };
  // Column 5 lies in the tab at offset 1, which begins at column 1, so the extra is 5 - 1 = 4.
  // Beyond the text the extra counts from the end column: 14 - 10 = 4.
  for (const auto& c : cases) {
    EXPECT_EQ(ColToOffset(par, c.col, 8, false), c.offset) << c.col;
    EXPECT_EQ(ColToExtra(par, c.col, 8, false), c.extra) << c.col;
  }
}

TEST(ColumnModel, StyleCodesAreSkippedOnlyUnderStaticFormat) {
  TFakeMemo memo;
  memo.setText(u"\x02\x02xy");
  const ParInfo* par = memo.Store.getParPointers(0);
  EXPECT_EQ(ColToOffset(par, 1, 8, true), 3);
  EXPECT_EQ(ColToOffset(par, 1, 8, false), 1);
  // Column 0 stops in front of the codes, although x behind them is at column 0 too.
  EXPECT_EQ(ColToOffset(par, 0, 8, true), 0);
}

}  // namespace
}  // namespace zorva
