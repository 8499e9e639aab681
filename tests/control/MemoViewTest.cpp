// What an edit, a load and a new line height do to the view: the lines repainted or moved,
// the scroll-bar ranges, the top line.
#include <gtest/gtest.h>

#include "MemoFixture.h"
#include "text_model/ParAccessors.h"

namespace zorva {
namespace {

using test::loadText;
using test::shortParagraphs;

struct MemoView : test::MemoFixture {
  THeadlessHost& host() { return *THeadlessHostFactory::HostOf(memo); }
  const TScrollBarState& vbar() { return host().getScrollBar(TScrollBarKind::sbVertical); }
};

TEST_F(MemoView, ALineInsertedOnScreenMovesTheLinesBelowInsteadOfRepaintingThem) {
  memo.setUpdateMode(umImmediate);
  showWindow();
  loadText(memo, shortParagraphs(50));
  factory.PumpMessages();
  host().clearInvalidations();
  const size_t scrollsBefore = host().getScrollRequests().size();
  const int32_t lh = memo.getLineHeightRT();
  memo.setSelStart(2 * 6 + 4);  // the end of paragraph 2
  memo.SetSelTextBuf(u"\r\nnew");
  ASSERT_EQ(host().getScrollRequests().size(), scrollsBefore + 1);
  const THeadlessHost::TScrollRequest& scroll = host().getScrollRequests().back();
  EXPECT_EQ(scroll.Dy, lh);
  EXPECT_EQ(scroll.ScrollRect.Top, 3 * lh) << "from where paragraph 3 was";
  for (const THeadlessHost::TInvalidation& i : host().getInvalidations()) {
    EXPECT_GE(i.Rect.Top, 2 * lh);
    EXPECT_LE(i.Rect.Bottom, 4 * lh) << "only the two edited lines";
  }
  EXPECT_FALSE(host().getInvalidations().empty());
  memo.CheckIntegrity();
}

TEST_F(MemoView, ScrollRangeFollowsTheLineCount) {
  memo.setUpdateMode(umImmediate);
  showWindow();
  const int32_t lh = memo.getLineHeightRT();
  loadText(memo, shortParagraphs(99));
  EXPECT_EQ(vbar().Max(), 100 * lh);
  EXPECT_EQ(vbar().Page(), static_cast<uint32_t>(memo.getClientHeight() - 3));
  memo.setSelStart(0);
  memo.SetSelTextBuf(u"\r\n\r\n");
  EXPECT_EQ(vbar().Max(), 102 * lh);
}

TEST_F(MemoView, HugeLineCountsTimesLineHeightsStayWithin32Bits) {
  memo.setUpdateMode(umImmediate);
  showWindow();
  loadText(memo, shortParagraphs(200000));
  memo.setLineHeight(65535);
  const int64_t height = int64_t{memo.getIParList().fVisibleLineCount} * memo.getLineHeightRT();
  ASSERT_GT(height, int64_t{INT32_MAX} / 2) << "the case this test is about";
  EXPECT_LE(height, int64_t{INT32_MAX}) << "the line height is clipped so the document fits 32 bits";
  EXPECT_GT(vbar().Max(), 0);
  EXPECT_LE(vbar().Max(), 32760) << "the range fits the bar";
  EXPECT_EQ(memo.getTopOrigin(), 0);
  host().clearInvalidations();
  memo.setSelStart(memo.getCharCount());
  memo.SetSelTextBuf(u"far\r\nbelow");
  for (const THeadlessHost::TInvalidation& i : host().getInvalidations())
    ADD_FAILURE() << "repainted " << i.Rect.Top << ".." << i.Rect.Bottom << ": the edit is far below the view";
  EXPECT_EQ(memo.getTopOrigin(), 0);
  EXPECT_GT(vbar().Max(), 0);
}

TEST_F(MemoView, TheHighestLineHeightIsClippedForFewerLinesToo) {
  memo.setUpdateMode(umImmediate);
  showWindow();
  loadText(memo, shortParagraphs(40000));
  memo.setLineHeight(65535);
  EXPECT_LE(int64_t{memo.getIParList().fVisibleLineCount} * memo.getLineHeightRT(), int64_t{INT32_MAX});
}

TEST_F(MemoView, BackgroundLoadingReturnsWithTheFirstScreenFormatted) {
  showWindow();  // umBackground
  UnicodeString text;
  for (int i = 0; i < 500; ++i) text += u"a paragraph long enough to wrap into several lines at this width\r\n";
  loadText(memo, text);
  TParagraphsList& list = memo.getIParList();
  const int32_t lh = memo.getLineHeightRT();
  const int32_t lastOnScreen = memo.getClientHeight() / lh;
  int32_t p = 0;
  while (p < list.getCount() && list.getStartLine(p) <= lastOnScreen) {
    EXPECT_TRUE(list.par(p)->ParState.contains(zmpFormatted)) << p;
    ++p;
  }
  EXPECT_GT(GetLineCount(list.par(0)), 1) << "laid out for the window";
  EXPECT_LT(memo.getFormatCompleted(), list.getCount()) << "the rest is the thread's";
  const int32_t count = list.getCount();
  EXPECT_TRUE(factory.PumpUntil([&] { return memo.getFormatCompleted() == count; }));
  memo.CheckIntegrity();
}

TEST_F(MemoView, ANewLineHeightKeepsTheTopAndReportsAVerticalScroll) {
  memo.setUpdateMode(umImmediate);
  showWindow();
  loadText(memo, shortParagraphs(40));
  int vscrolls = 0;
  memo.OnVScroll = [&](TObject*) { ++vscrolls; };
  memo.setLineHeight(20);
  EXPECT_EQ(vscrolls, 1);
  EXPECT_EQ(vbar().Max(), 41 * 20);
  memo.setLineHeight(20);
  EXPECT_EQ(vscrolls, 1) << "same height";
}

TEST_F(MemoView, ANewWindowStartsAtTheTop) {
  int vscrolls = 0;
  memo.OnVScroll = [&](TObject*) { ++vscrolls; };
  memo.setScrollBars(ssBoth);
  showWindow();
  EXPECT_EQ(vscrolls, 1);
  EXPECT_NE(host().getCreateParams().Style & WS_HSCROLL, 0u);
  EXPECT_EQ(memo.getScrollBars(), ssBoth);
}

// A view scrolled down 10 lines of 14 pixels and a bit, with the caret on line 15.
struct MemoViewScrolled : MemoView {
  static constexpr int32_t kTop = 10 * 14 + 5;
  static constexpr int32_t kCaretLine = 15;

  MemoViewScrolled() {
    memo.setUpdateMode(umImmediate);
    memo.setScrollTime(0);
  }
  void scrollAndPlaceCaret() {
    loadText(memo, shortParagraphs(100));
    memo.setSelStart(kCaretLine * 6);
    memo.SetTopLeft(kTop, 0, 0);
  }
  const THeadlessHost::TCaretState& caret() { return host().getCaret(); }
};

TEST_F(MemoViewScrolled, AFontChangePlacesTheCaretAgainstTheResetOrigins) {
  showWindow();
  memo.SetFocus();
  scrollAndPlaceCaret();
  ASSERT_EQ(memo.getCaretY(), kCaretLine * 14 - kTop);
  memo.getFont().setHeight(-20);
  EXPECT_EQ(memo.getTopOrigin(), 0);
  EXPECT_EQ(memo.getCaretY(), kCaretLine * memo.getLineHeightRT());
  EXPECT_EQ(caret().Y, memo.getCaretY());
  EXPECT_TRUE(caret().Visible());
}

TEST_F(MemoViewScrolled, ANewWindowPlacesTheCaretAgainstTheResetOrigins) {
  scrollAndPlaceCaret();  // without a window the origin is only stored
  ASSERT_EQ(memo.getTopOrigin(), kTop);
  showWindow();
  EXPECT_EQ(memo.getTopOrigin(), 0);
  EXPECT_EQ(memo.getCaretY(), kCaretLine * memo.getLineHeightRT());
}

TEST_F(MemoViewScrolled, SetTextBufShowsTheNewTextFromItsStart) {
  showWindow();
  scrollAndPlaceCaret();
  memo.SetTextBuf(shortParagraphs(200));
  EXPECT_EQ(memo.getTopOrigin(), 0);
  EXPECT_EQ(memo.getSelStart(), 0);
  EXPECT_EQ(memo.getCaretY(), 0);
  EXPECT_EQ(vbar().Pos(), 0);
  memo.SetTopLeft(kTop, 0, 0);
  memo.BeginUpdate();
  memo.SetTextBuf(shortParagraphs(150));
  EXPECT_EQ(memo.getTopOrigin(), kTop) << "a locked view stays";
  EXPECT_EQ(memo.getSelStart(), 0);
  memo.EndUpdate();
}

}  // namespace
}  // namespace zorva
