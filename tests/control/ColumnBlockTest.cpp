// Column geometry: the part of a paragraph a block of columns covers, and where virtual
// columns past a line's end put the caret.
#include <gtest/gtest.h>

#include "control/ColumnBlock.h"
#include "control/ZorvaMemo.h"

namespace zorva {
namespace {

TEST(ColumnBlock, SpansBecomeOffsetsWithTabsExpanded) {
  TZorvaMemo memo(nullptr);
  memo.setText(u"a\tbcdef");
  const ParInfo* par = memo.getIParList().par(0);
  struct Case {
    int32_t a, b;
    int32_t from, to;
  } cases[] = {
      {2, 6, 1, 4},   // column 2 inside the tab (1..3): the tab is in
      {6, 2, 1, 4},   // corners either way round
      {4, 5, 2, 3},
      {7, 20, 5, 7},  // past the end: up to the end
      {9, 12, 7, 7},  // nothing
  };
  for (const Case& c : cases) {
    const TOffsetSpan span = ColumnSpanOffsets(par, ColumnSpanOf(c.a, c.b), {4, false});
    EXPECT_EQ(span.From, c.from) << c.a << ".." << c.b;
    EXPECT_EQ(span.To, c.to) << c.a << ".." << c.b;
  }
}

TEST(ColumnBlock, VirtualColumnsAddSpacesAndStopAtTabStopsOfTheDocument) {
  struct Case {
    const char* what;
    const char16_t* columns;
    TVirtualColumnGeometry g;  // space width, tab stops, left margin, left origin
    int32_t x, expected;
  } cases[] = {
      {"spaces", u"   ", {7, 8, 8, 0}, 29, 29 + 21},
      {"a tab to the next stop of 4 spaces", u"\t", {7, 4, 8, 0}, 8 + 21, 8 + 28},
      {"a tab at a stop goes on to the next", u"\t", {7, 4, 8, 0}, 8 + 28, 8 + 56},
      {"spaces then a tab", u" \t", {7, 4, 8, 0}, 8 + 14, 8 + 28},
      {"pixel stops", u"\t", {7, -50, 8, 0}, 8 + 21, 8 + 50},
      {"stops stay in the document while it scrolls", u"\t", {7, 4, 8, 10}, 8 + 11, 8 + 28 - 10},
      {"no tab pitch", u"\t\t", {0, 4, 8, 0}, 30, 30},
      {"no space width", u"  ", {0, 4, 8, 0}, 30, 30},
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualColumnsX(c.x, c.columns, c.g), c.expected) << c.what;
}

}  // namespace
}  // namespace zorva
