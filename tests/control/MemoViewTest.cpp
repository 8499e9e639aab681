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
  // Handles the messages left over from showing and loading first, so that the requests recorded
  // from here on come from the edit alone.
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
  // The loop above would also pass with no requests at all, so at least one is demanded here.
  EXPECT_FALSE(host().getInvalidations().empty());
  memo.CheckIntegrity();
}

TEST_F(MemoView, ScrollRangeFollowsTheLineCount) {
  memo.setUpdateMode(umImmediate);
  showWindow();
  const int32_t lh = memo.getLineHeightRT();
  loadText(memo, shortParagraphs(99));
  EXPECT_EQ(vbar().Max(), 100 * lh);
  // The page is 3 pixels less than the client height, which lets the bar reach the position where
  // the end of the text just shows.
  EXPECT_EQ(vbar().Page(), static_cast<uint32_t>(memo.getClientHeight() - 3));
  memo.setSelStart(0);
  memo.SetSelTextBuf(u"\r\n\r\n");
  EXPECT_EQ(vbar().Max(), 102 * lh);
}

// 200001 lines of 65535 pixels would far exceed 32 bits. The largest height that fits is INT32_MAX
// / 200001 = 10737.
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
  // The inserted break adds one line, and 200002 * 10737 = 2147421474 still fits, so the line
  // height need not change. With the view at the top nothing on screen is touched.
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
  // 40001 * 65535 = 2621465535 is above INT32_MAX = 2147483647, so this smaller document has to be
  // clipped as well.
  loadText(memo, shortParagraphs(40000));
  memo.setLineHeight(65535);
  EXPECT_LE(int64_t{memo.getIParList().fVisibleLineCount} * memo.getLineHeightRT(), int64_t{INT32_MAX});
}

// The line height in use depends on the line count and must be worked out again when an edit or a
// load changes that count. The height asked for is kept, so it returns once the document is short
// enough.
TEST_F(MemoView, TheEndOfADocumentTypedPast32BitsOfPixelsStaysReachable) {
  memo.setUpdateMode(umImmediate);
  memo.setScrollTime(0);
  showWindow();
  loadText(memo, shortParagraphs(1000));
  memo.setLineHeight(65535);
  ASSERT_EQ(memo.getLineHeightRT(), 65535) << "1001 lines of the highest line height fit";
  memo.setSelStart(memo.getCharCount());
  // This makes 100001 lines, and INT32_MAX / 100001 = 21474 is the new line height.
  memo.SetSelTextBuf(shortParagraphs(99000));
  const int64_t lines = memo.getIParList().fVisibleLineCount;
  const int32_t lh = memo.getLineHeightRT();
  EXPECT_EQ(lh, INT32_MAX / lines) << "lowered as far as the document needs";
  memo.ScrollInView();  // the caret at the end, as the keyboard leaves it
  EXPECT_EQ(memo.getFirstVisibleLine(), lines - 1);
  EXPECT_GE(memo.getCaretY(), 0);
  EXPECT_LT(memo.getCaretY(), memo.getClientHeight());
  memo.Perform(WM_VSCROLL, ScrollWParam(SB_TOP, 0));
  EXPECT_EQ(memo.getCaretY(), (lines - 1) * lh) << "exact, far below the view";
  memo.Perform(WM_VSCROLL, ScrollWParam(SB_THUMBTRACK, vbar().Max()));
  EXPECT_EQ(int64_t{memo.getTopOrigin()}, int64_t{vbar().Max()} * (lines * lh / 32760 + 1));
  EXPECT_GT(memo.getFirstVisibleLine(), lines - 5) << "the thumb at its end shows the end";
  // Keeps the first 1001 paragraphs and the empty last line. 1002 lines of 65535 pixels fit again.
  memo.setSelStart(1001 * 6);
  memo.setSelLength(memo.getCharCount() - 1001 * 6);
  memo.SetSelTextBuf(u"");
  EXPECT_EQ(memo.getLineHeightRT(), 65535) << "the wanted height again";
  EXPECT_EQ(memo.getTopOrigin() / 65535, memo.getFirstVisibleLine()) << "the top line of the origin";
  loadText(memo, shortParagraphs(99999));
  EXPECT_EQ(memo.getLineHeightRT(), INT32_MAX / 100000) << "a load fits it too";
  memo.CheckIntegrity();
}

// The load may only return once each paragraph that starts on screen is formatted, including one
// on the partly shown bottom line. The remaining paragraphs are finished while messages are
// pumped, so the wait at the end has to pump and not just sleep.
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

// A vertical scroll is reported although the top stays at 0, because the same origin now belongs
// to a different range. Setting the same height again changes nothing and must stay silent.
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
  // Set before the window exists, so the choice has to be kept and turned into a style when the
  // window is created.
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

  // The window is not shown here, because one of the cases needs to scroll before there is one.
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
  // 15 * 14 - 145 = 65 pixels below the top of the view. After the font change the origin is 0,
  // and a caret still placed against 145 would be that far too high.
  ASSERT_EQ(memo.getCaretY(), kCaretLine * 14 - kTop);
  memo.getFont().setHeight(-20);
  EXPECT_EQ(memo.getTopOrigin(), 0);
  EXPECT_EQ(memo.getCaretY(), kCaretLine * memo.getLineHeightRT());
  // The caret of the host is moved separately from the computed position, so the two are compared.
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
  // Under a lock the selection is reset at once, but the origin keeps its value of 145 even though
  // the text is replaced.
  memo.BeginUpdate();
  memo.SetTextBuf(shortParagraphs(150));
  EXPECT_EQ(memo.getTopOrigin(), kTop) << "a locked view stays";
  EXPECT_EQ(memo.getSelStart(), 0);
  memo.EndUpdate();
}

// 200 lines of 14 pixels, the view on lines 50 to 71.
struct MemoViewMiddle : MemoView {
  static constexpr int32_t kTop = 50 * 14;

  MemoViewMiddle() {
    memo.setUpdateMode(umImmediate);
    memo.setScrollTime(0);
    showWindow();
    reload();
  }
  // The order matters: the messages are pumped after the scroll, so that its painting is over
  // before the record is cleared.
  void reload() {
    loadText(memo, shortParagraphs(199));
    memo.SetTopLeft(kTop, 0, 0);
    factory.PumpMessages();
    host().clearInvalidations();
  }
  void replace(int32_t pos, int32_t length, UnicodeView text) {
    memo.setSelStart(pos);
    memo.setSelLength(length);
    // Selecting may ask for repaints of its own. Clearing after it leaves only those of the
    // replacement.
    host().clearInvalidations();
    memo.SetSelTextBuf(text);
  }
  // The requests since the last clear that reach the client area.
  std::vector<TRect> repaintedOnScreen() {
    std::vector<TRect> rects;
    for (const THeadlessHost::TInvalidation& i : host().getInvalidations())
      if (!i.Rect.IsEmpty()) rects.push_back(i.Rect);
    return rects;
  }
};

// When lines are added or removed above the view, the origin moves by the same number of lines and
// the pixels on screen stay right. Three lines inserted take it from 700 to 742, and two deleted
// take it to 672.
TEST_F(MemoViewMiddle, AnEditAboveTheViewKeepsItsTopLineAndRepaintsNothing) {
  const struct {
    const char* what;
    int32_t pos, length;
    UnicodeView text;
    int32_t lineShift;
  } cases[] = {
      {"a character typed", 5 * 6, 0, u"x", 0},
      {"three lines inserted", 5 * 6, 0, u"a\r\nb\r\nc\r\n", 3},
      {"two lines deleted", 5 * 6, 2 * 6, u"", -2},
      {"lines replaced across paragraphs", 3 * 6 + 2, 4 * 6, u"new\r\ntext", -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reload();
    const int32_t top = memo.getTopOrigin();
    const size_t scrolls = host().getScrollRequests().size();
    replace(c.pos, c.length, c.text);
    EXPECT_EQ(memo.getTopOrigin(), top + c.lineShift * 14) << "the same line on top";
    EXPECT_EQ(vbar().Pos(), memo.getTopOrigin()) << "the thumb follows the origin (one pixel a step here)";
    EXPECT_EQ(host().getScrollRequests().size(), scrolls) << "nothing moved on screen";
    for (const TRect& r : repaintedOnScreen()) ADD_FAILURE() << "repainted " << r.Top << ".." << r.Bottom;
  }
  memo.CheckIntegrity();
}

TEST_F(MemoViewMiddle, FormattingRepaintsOnlyTheLinesThatChangedOnScreen) {
  memo.FormatNow(0, 40, true, false);
  EXPECT_TRUE(repaintedOnScreen().empty()) << "paragraphs above the view";
  memo.FormatNow(100, 150, true, false);
  EXPECT_TRUE(repaintedOnScreen().empty()) << "paragraphs below the view";
  memo.FormatNow(55, 56, true, false);
  const std::vector<TRect> rects = repaintedOnScreen();
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].Top, 5 * 14);
  EXPECT_EQ(rects[0].Bottom, 7 * 14) << "the line count stayed: only the two lines";
}

}  // namespace
}  // namespace zorva
