/*
 * Feeds masked scroll settings to a bar state and checks the position it settles on, the fields it
 * keeps between calls and when it shows.
 */
#include "platform/window/ScrollBar.h"

#include <gtest/gtest.h>

namespace zorva {
namespace {

TScrollInfo info(uint32_t mask, int32_t min, int32_t max, uint32_t page, int32_t pos) {
  TScrollInfo i;
  i.fMask = mask;
  i.nMin = min;
  i.nMax = max;
  i.nPage = page;
  i.nPos = pos;
  return i;
}

TEST(ScrollBarTest, PositionStaysWithinRangeLessPage) {
  struct Case {
    int32_t min, max;
    uint32_t page;
    int32_t pos, expected;
  };
  // The highest position is max - page + 1: for 0..99 and page 10, 95 falls back to 90. A page of
  // 0 allows max itself, and one of 200 leaves only min.
  const Case cases[] = {
      {0, 99, 10, 50, 50},   {0, 99, 10, 95, 90}, {0, 99, 10, -4, 0}, {0, 99, 0, 99, 99},
      {0, 99, 200, 30, 0},   {10, 20, 1, 25, 20}, {5, 5, 0, 7, 5},
  };
  for (const Case& c : cases) {
    TScrollBarState bar;
    EXPECT_EQ(bar.Apply(info(SIF_ALL, c.min, c.max, c.page, c.pos)), c.expected)
        << c.min << ".." << c.max << " page " << c.page << " pos " << c.pos;
    EXPECT_LE(bar.Page(), static_cast<uint32_t>(c.max - c.min + 1));
  }
}

TEST(ScrollBarTest, OnlyMaskedFieldsChangeAndAnEmptyRangeHidesTheBar) {
  TScrollBarState bar;
  bar.Apply(info(SIF_RANGE | SIF_PAGE, 0, 99, 10, 0));
  EXPECT_TRUE(bar.Visible());
  bar.Apply(info(SIF_POS, 0, 0, 0, 40));  // range and page kept
  EXPECT_EQ(bar.Max(), 99);
  EXPECT_EQ(bar.Page(), 10u);
  EXPECT_EQ(bar.Pos(), 40);

  bar.Apply(info(SIF_PAGE, 0, 0, 100, 0));  // the page covers everything
  EXPECT_FALSE(bar.Scrollable());
  EXPECT_FALSE(bar.Visible());
  // The earlier position 40 is pulled back, since a page of 100 over 0..99 leaves only 0.
  EXPECT_EQ(bar.Pos(), 0);
  // This flag keeps the bar shown although nothing can scroll.
  bar.Apply(info(SIF_PAGE | SIF_DISABLENOSCROLL, 0, 0, 100, 0));
  EXPECT_TRUE(bar.Visible());

  TScrollInfo read;
  read.fMask = SIF_ALL;
  bar.BeginTrack(7);
  bar.Read(read);
  EXPECT_EQ(read.nMax, 99);
  EXPECT_EQ(read.nTrackPos, 7);
}

}  // namespace
}  // namespace zorva
