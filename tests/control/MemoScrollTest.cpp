// Moving the view: scroll-bar requests, the wheel, the caret into view, resizing, animation.
#include <gtest/gtest.h>

#include <climits>

#include "MemoFixture.h"

namespace zorva {
namespace {

using test::loadText;
using test::shortParagraphs;

// 100 lines of 14 pixels in a client area 298 pixels high: 22 lines fit (one partly).
struct MemoScroll : test::MemoFixture {
  // Loading shortParagraphs(kLines - 1) gives kLines lines because the text ends with a line
  // break, which leaves one empty line at the end. Each of the other paragraphs takes six
  // characters with its break, so line n starts at character 6 * n.
  static constexpr int32_t kLines = 100;
  int32_t lh = 0;

  // Immediate mode lays the text out during the load, and a scroll time of 0 makes each scroll a
  // single step, so a case can check its result right after the call. Cases about animation set
  // their own scroll time.
  MemoScroll() {
    memo.setUpdateMode(umImmediate);
    memo.setScrollTime(0);
    showWindow();
    loadText(memo, shortParagraphs(kLines - 1));
    // Read after the load, when the window exists, because this is the height in use and not the
    // one asked for.
    lh = memo.getLineHeightRT();
  }
  THeadlessHost& host() { return *THeadlessHostFactory::HostOf(memo); }
  const TScrollBarState& bar(TScrollBarKind kind) { return host().getScrollBar(kind); }
  intptr_t vscroll(uint16_t code, int32_t pos = 0) { return memo.Perform(WM_VSCROLL, ScrollWParam(code, pos)); }
  intptr_t hscroll(uint16_t code, int32_t pos = 0) { return memo.Perform(WM_HSCROLL, ScrollWParam(code, pos)); }
  intptr_t wheel(int32_t delta) { return memo.Perform(WM_MOUSEWHEEL, WheelWParam(delta, 0), PointToLParam(10, 10)); }
  // Every read of the clock moves it on by ms, as a real clock does while the loop waits.
  void runningClock(uint64_t ms) {
    // The lambda holds a pointer to the fixture, so it may only be called while the fixture lives.
    // Moving the clock on at every read is what lets an animation loop see time pass.
    SetTickSource([this, ms] {
      clock.advance(ms);
      return clock.now();
    });
  }
  // Counts the partly shown line at the bottom: 298 / 14 is 21 whole lines with 4 pixels left
  // over, which makes 22.
  int32_t displayLines() const { return memo.getClientHeight() / lh + 1; }
};

// The expected values of the other cases are written for these numbers. If the fixture's font or
// window size changes, this test fails first and explains the rest.
TEST_F(MemoScroll, TheLayoutTheCasesAssume) {
  ASSERT_EQ(lh, 14);
  ASSERT_EQ(memo.getClientHeight(), 298);
  ASSERT_EQ(memo.getIParList().fVisibleLineCount, kLines);
  ASSERT_EQ(displayLines(), 22);
}

TEST_F(MemoScroll, VerticalRequestsMoveByLinesAndPagesAndStopAtTheEnds) {
  struct Case {
    const char* name;
    int32_t from;
    uint16_t code;
    int32_t expected;
  };
  const Case cases[] = {
      {"line down", 0, SB_LINEDOWN, 14},
      {"line up aligns a partly shown top line", 73, SB_LINEUP, 70},
      {"line up", 70, SB_LINEUP, 56},
      {"line up at the top", 0, SB_LINEUP, 0},
      {"line down onto the last top line", 79 * 14, SB_LINEDOWN, 80 * 14},
      {"line down past the last top line", 80 * 14, SB_LINEDOWN, 80 * 14},
      {"page down", 0, SB_PAGEDOWN, 21 * 14},
      {"page down stops where the end shows", 1000, SB_PAGEDOWN, 100 * 14 - 298 + 3},
      {"page up", 21 * 14, SB_PAGEUP, 14},
      {"page up stops at the top", 100, SB_PAGEUP, 0},
      {"top", 500, SB_TOP, 0},
      {"bottom", 0, SB_BOTTOM, (100 - 22 + 2) * 14},
      {"thumb position leaves the view to tracking", 500, SB_THUMBPOSITION, 500},
      {"end scroll", 500, SB_ENDSCROLL, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The arguments are the top origin, the left origin and the scroll time. Every case sets its
    // own start, so the order of the table doesn't matter.
    memo.SetTopLeft(c.from, 0, 0);
    // Position 77 goes along with each request, to show that none of these codes takes the origin
    // from it, SB_THUMBPOSITION included.
    EXPECT_EQ(vscroll(c.code, 77), 0);
    EXPECT_EQ(memo.getTopOrigin(), c.expected);
    EXPECT_EQ(memo.getDisplayStartNav().getVisibleLineNumber(), c.expected / lh) << "the top line follows";
    // A bar with range 1400 and page 295 can't go beyond 1400 - 295 + 1 = 1106. The origin 1120 is
    // therefore shown as 1106, while 1105 is still shown exactly.
    EXPECT_EQ(bar(TScrollBarKind::sbVertical).Pos(), std::min(c.expected, 1400 - 294)) << "as far as the bar goes";
  }
}

// The origins are read after EndUpdate, so this also proves that the requests are dropped and not
// kept for later.
TEST_F(MemoScroll, RequestsWhileLockedDoNothing) {
  memo.BeginUpdate();
  vscroll(SB_LINEDOWN);
  hscroll(SB_LINERIGHT);
  memo.EndUpdate();
  EXPECT_EQ(memo.getTopOrigin(), 0);
  EXPECT_EQ(memo.getLeftOrigin(), 0);
}

// 100000 lines, laid out at once.
struct MemoScrollHuge : test::MemoFixture {
  MemoScrollHuge() {
    memo.setUpdateMode(umImmediate);
    memo.setScrollTime(0);
    showWindow();
    loadText(memo, shortParagraphs(99999));
  }
};

TEST_F(MemoScrollHuge, TheThumbIsScaledOnADocumentTallerThanTheBarsRange) {
  // The document becomes 1600000 pixels high, more than the 32760 steps a bar may have. A step
  // then stands for 1600000 / 32760 + 1 = 49 pixels, and the range shrinks to 1600000 / 49 =
  // 32653.
  memo.setLineHeight(16);
  const TScrollBarState& bar = THeadlessHostFactory::HostOf(memo)->getScrollBar(TScrollBarKind::sbVertical);
  EXPECT_EQ(bar.Max(), 1600000 / 49) << "100000 lines of 16 pixels at 49 pixels a step";
  memo.Perform(WM_VSCROLL, ScrollWParam(SB_THUMBTRACK, 1000));
  EXPECT_EQ(memo.getTopOrigin(), 49000);
  EXPECT_EQ(bar.Pos(), 1000);
  // Without fine scrolling the thumb position is first scaled to pixels and then rounded to a
  // whole line, so the origin is a multiple of 16 and may lie a little before or after the scaled
  // value.
  memo.setOptions(memo.getOptions() + TZorvaMemoOptions{zmoNoFineScroll});
  memo.Perform(WM_VSCROLL, ScrollWParam(SB_THUMBTRACK, 1000));
  EXPECT_EQ(memo.getTopOrigin(), 48992) << "49000 / 16 = 3062.5 rounds to the even 3062";
  memo.Perform(WM_VSCROLL, ScrollWParam(SB_THUMBTRACK, 1001));
  EXPECT_EQ(memo.getTopOrigin(), 49056) << "49049 / 16 = 3065.6 rounds up";
}

// A line step is a twentieth of the width plus one pixel, 398 / 20 + 1 = 20. A page is the width
// less a twentieth, 398 - 19 = 379, so a strip of the old view stays visible.
TEST_F(MemoScroll, HorizontalRequestsMoveByTwentiethsAndPagesOfTheWidth) {
  memo.setWordWrap(false);
  memo.setScrollBars(ssBoth);
  // One line of 200 characters, 7 pixels each, gives the width of 1400 that the right end is
  // computed from.
  memo.setText(UnicodeString(200, u'a'));
  const int32_t maxWidth = memo.getMaxLineWidth();
  ASSERT_EQ(maxWidth, 1400);
  ASSERT_EQ(memo.getClientWidth(), 398);  // a twentieth: 19
  struct Case {
    const char* name;
    int32_t from;
    uint16_t code;
    int32_t pos;
    int32_t expected;
  };
  // The right end adds 8 pixels of margin on both sides and 2 more: 1400 + 16 - 398 + 2 = 1020.
  // Only the left side is bounded by the text's edge. To the right a step may leave the text, and
  // near INT32_MAX the sum is capped instead of wrapping to a negative origin.
  const Case cases[] = {
      {"line right", 0, SB_LINERIGHT, 0, 20},
      {"line left", 20, SB_LINELEFT, 0, 0},
      {"line left stops at 0", 10, SB_LINELEFT, 0, 0},
      {"page right", 0, SB_PAGERIGHT, 0, 379},
      {"page left", 400, SB_PAGELEFT, 0, 21},
      {"page left stops at 0", 379, SB_PAGELEFT, 0, 0},
      {"right end", 0, SB_RIGHT, 0, 1400 + 8 + 8 - 398 + 2},
      {"left end", 300, SB_LEFT, 0, 0},
      {"thumb", 0, SB_THUMBTRACK, 100, 100},
      {"line right is not bounded by the text", 5000, SB_LINERIGHT, 0, 5020},
      {"line right stops at the largest origin", INT32_MAX - 5, SB_LINERIGHT, 0, INT32_MAX},
      {"page right likewise", INT32_MAX - 5, SB_PAGERIGHT, 0, INT32_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    memo.SetTopLeft(0, c.from, 0);
    EXPECT_EQ(hscroll(c.code, c.pos), 0);
    EXPECT_EQ(memo.getLeftOrigin(), c.expected);
  }
}

TEST_F(MemoScroll, TheHorizontalThumbIsNeverAnimated) {
  memo.setWordWrap(false);
  memo.setScrollBars(ssBoth);
  memo.setText(UnicodeString(200, u'a'));
  memo.setScrollTime(300);
  // A moving clock is needed for the count below to mean something. With a clock that stands still
  // even an animated scroll takes a single step, and the test would pass either way.
  runningClock(1);
  const size_t before = host().getScrollRequests().size();
  hscroll(SB_THUMBTRACK, 100);
  EXPECT_EQ(memo.getLeftOrigin(), 100);
  EXPECT_EQ(host().getScrollRequests().size(), before + 1);
}

// A delta is multiplied by the factor, and every full 120 of the product scrolls one line. What is
// left is kept for the next message: 60 * 1 scrolls nothing, and a second 60 makes 120, one line.
TEST_F(MemoScroll, TheWheelScrollsWholeNotchesAndCarriesTheRest) {
  memo.SetTopLeft(10 * lh, 0, 0);
  memo.setMouseWheelFactor(3);
  EXPECT_EQ(wheel(120), 1) << "handled";
  EXPECT_EQ(memo.getTopOrigin(), 7 * lh) << "away from the user: up 3 lines";
  wheel(-120);
  EXPECT_EQ(memo.getTopOrigin(), 10 * lh);
  memo.setMouseWheelFactor(1);
  wheel(60);
  EXPECT_EQ(memo.getTopOrigin(), 10 * lh) << "half a notch scrolls nothing";
  wheel(60);
  EXPECT_EQ(memo.getTopOrigin(), 9 * lh) << "the second half completes it";
  memo.setMouseWheelFactor(-1);
  wheel(-120);
  EXPECT_EQ(memo.getTopOrigin(), 12 * lh) << "3 lines a notch by default";
  wheel(1200);
  EXPECT_EQ(memo.getTopOrigin(), 0) << "not above the top";
}

TEST_F(MemoScroll, TouchpadDeltasAddUpToWholeLines) {
  memo.SetTopLeft(10 * lh, 0, 0);
  memo.setMouseWheelFactor(3);
  // Each delta counts 8 * 3 = 24, so four of them give 96. Multiplying before dividing is what
  // keeps such small deltas from being lost.
  for (int i = 0; i < 4; ++i) wheel(8);
  EXPECT_EQ(memo.getTopOrigin(), 10 * lh) << "96 of 120 so far";
  wheel(8);
  EXPECT_EQ(memo.getTopOrigin(), 9 * lh) << "the fifth small delta completes a line";
  // The fifth delta used up the rest exactly, so the count starts again at 0: -5 * 3 and -35 * 3
  // make -15 - 105 = -120, one line down.
  wheel(-5);
  wheel(-35);
  EXPECT_EQ(memo.getTopOrigin(), 10 * lh) << "the other way: 120 again";
  wheel(-39);
  EXPECT_EQ(memo.getTopOrigin(), 10 * lh) << "117 waits";
}

TEST_F(MemoScroll, TheWheelStopsWhereTheEndShows) {
  memo.setMouseWheelFactor(INT32_MAX);  // no overflow for any factor
  wheel(-120);
  EXPECT_EQ(memo.getTopOrigin(), 100 * 14 - 298 + 3) << "the end just shows";
  memo.setOptions(memo.getOptions() + TZorvaMemoOptions{zmoNoFineScroll});
  memo.SetTopLeft(0, 0, 0);
  wheel(-120);
  EXPECT_EQ(memo.getTopOrigin(), (100 - 22 + 1) * 14) << "a whole line on top";
  // From 73 one line down would be 87. Without fine scrolling the result is the start of the next
  // line, 84.
  memo.SetTopLeft(5 * lh + 3, 0, 0);
  memo.setMouseWheelFactor(1);
  wheel(-120);
  EXPECT_EQ(memo.getTopOrigin(), 6 * lh);
}

TEST_F(MemoScroll, ScrollInViewBringsTheCaretIntoViewVertically) {
  struct Case {
    const char* name;
    bool noFineScroll;
    int32_t from;
    int32_t caretLine;
    int32_t expected;
  };
  const Case cases[] = {
      {"below: the caret line at the bottom", false, 0, 50, 50 * 14 + 14 - 298 + 1},
      {"below with whole lines", true, 0, 50, (50 - 22 + 2) * 14},
      {"the last line, and the end mark", false, 0, 99, 99 * 14 + 14 + 2 - 298 + 1},
      {"above: the caret line on top", false, 700, 10, 140},
      {"in view: nothing moves", false, 140, 20, 140},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one memo, so the option has to be taken away again as well as added.
    memo.setOptions(c.noFineScroll ? memo.getOptions() + TZorvaMemoOptions{zmoNoFineScroll} : memo.getOptions() - TZorvaMemoOptions{zmoNoFineScroll});
    memo.SetTopLeft(c.from, 0, 0);
    memo.setSelStart(c.caretLine * 6);
    memo.ScrollInView();
    EXPECT_EQ(memo.getTopOrigin(), c.expected);
    // Whatever the way of scrolling, the caret line must end up wholly inside the client area, not
    // only touch it.
    EXPECT_GE(memo.getCaretY(), 0);
    EXPECT_LE(memo.getCaretY() + lh, memo.getClientHeight());
  }
}

// A step is 5 * 7 = 35 pixels, and the view moves by the fewest steps that show the caret.
// Stepping leaves some room beside the caret, so that typing on doesn't scroll at each character.
TEST_F(MemoScroll, ScrollInViewMovesSidewaysInStepsOfFiveSpaces) {
  memo.setWordWrap(false);
  memo.setScrollBars(ssBoth);
  memo.setText(UnicodeString(300, u'a'));
  ASSERT_EQ(memo.getSpaceWidth(), 7);
  const int32_t w = memo.getClientWidth();
  struct Case {
    const char* name;
    int32_t from;
    int32_t caretX;  // in the document
    int32_t expected;
  };
  // For the caret at 78 and the view at 300, six steps give 90, still right of the caret, and
  // seven give 55, which shows it. From 30 a single step would give -5 and is cut to 0. A caret 44
  // pixels beyond the right edge needs two steps, 70.
  const Case cases[] = {
      {"3 pixels right of the view", 0, w + 3, 35},
      {"a step and more right of it", 0, w + 44, 70},
      {"left of the view", 300, 78, 300 - 7 * 35},
      {"left, not below 0", 30, 8, 0},
      {"in view", 100, 200, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    memo.SetTopLeft(0, c.from, 0);
    // The text starts 8 pixels in and each character is 7 wide, so a wanted x becomes the
    // character at or just before it: 200 gives index 27, which is at 197.
    memo.setSelStart((c.caretX - 8) / 7);
    ASSERT_EQ(memo.getCaretX(), 8 + (c.caretX - 8) / 7 * 7 - c.from);
    memo.ScrollInView();
    EXPECT_EQ(memo.getLeftOrigin(), c.expected);
  }
  memo.setWordWrap(true);
  memo.SetTopLeft(0, 100, 0);
  memo.ScrollInView();
  EXPECT_EQ(memo.getLeftOrigin(), 0) << "wrapped lines never scroll sideways";
}

// The view is 2 pixels lower than the control, so a height of 400 gives 398 and the end position
// moves from 1105 to 1005. Only a view that would show space below the text is moved: 500 + 598 =
// 1098 is still inside the 1400 pixels.
TEST_F(MemoScroll, EnlargingAViewThatShowsTheEndPullsTheTextDown) {
  const int32_t end = 100 * 14 - 298 + 3;
  memo.SetTopLeft(end, 0, 0);
  memo.SetBounds(0, 0, 400, 400);
  EXPECT_EQ(memo.getTopOrigin(), 100 * 14 - 398 + 3) << "no empty space below the text";
  EXPECT_EQ(bar(TScrollBarKind::sbVertical).Page(), 395u);
  memo.SetTopLeft(500, 0, 0);
  memo.SetBounds(0, 0, 400, 600);
  EXPECT_EQ(memo.getTopOrigin(), 500) << "the middle stays";
  memo.SetBounds(0, 0, 400, 3000);
  EXPECT_EQ(memo.getTopOrigin(), 0) << "the whole text fits: back to the top";
  // SB_BOTTOM puts the origin at 1120, beyond the 1105 where the end just shows. Enlarging must
  // not take that extra space away, since it was there before the resize.
  memo.SetBounds(0, 0, 400, 300);
  vscroll(SB_BOTTOM);
  memo.SetBounds(0, 0, 400, 400);
  EXPECT_EQ(memo.getTopOrigin(), (100 - 22 + 2) * 14) << "scrolled past the end: stays";
}

TEST_F(MemoScroll, NarrowingAWrappedTextKeepsItsTopLineAndLaysItOutAgain) {
  UnicodeString text;
  for (int i = 0; i < 60; ++i) text += u"words that wrap when the control is narrow enough\r\n";
  loadText(memo, text);
  memo.setFirstVisibleLine(20);
  // The top line is remembered by its text position, because its line number changes when the
  // paragraphs above it wrap into more lines.
  const int32_t topPos = memo.getDisplayStartNav().getPos();
  const int32_t linesBefore = memo.getLineCount();
  memo.SetBounds(0, 0, 150, 300);
  EXPECT_GT(memo.getLineCount(), linesBefore) << "laid out again at the new width";
  EXPECT_EQ(memo.getDisplayStartNav().getPos(), topPos) << "the same text on top";
  // The origin has to be computed again from the new line number. Keeping the old pixels would
  // show different text on top.
  EXPECT_EQ(memo.getTopOrigin(), memo.getDisplayStartNav().getVisibleLineNumber() * lh);
  memo.CheckIntegrity();
}

TEST_F(MemoScroll, FirstVisibleLineIsTheTopLinesNumber) {
  memo.setFirstVisibleLine(30);
  EXPECT_EQ(memo.getTopOrigin(), 30 * lh);
  EXPECT_EQ(memo.getFirstVisibleLine(), 30);
  memo.SetTopLeft(31 * lh + 5, 0, 0);
  EXPECT_EQ(memo.getFirstVisibleLine(), 31);
}

TEST_F(MemoScroll, RefreshDisplayPullsATopBeyondTheTextBack) {
  memo.SetTopLeft(5000, 0, 0);
  memo.RefreshDisplay();
  EXPECT_EQ(memo.getTopOrigin(), (100 - 22 + 1) * 14);
}

TEST_F(MemoScroll, MovingTheViewScrollsThePixelsAndTellsListenersOnce) {
  test::TRecordingListener listener;
  // The list is given the address of a local object, so the listener has to be removed before the
  // test returns.
  memo.getNotifyList().Add(&listener);
  std::vector<const char*> fired;
  memo.OnHScroll = [&](TObject*) { fired.push_back("h"); };
  memo.OnVScroll = [&](TObject*) { fired.push_back("v"); };
  host().clearInvalidations();
  memo.SetTopLeft(28, 5, 0);
  ASSERT_FALSE(host().getScrollRequests().empty());
  const THeadlessHost::TScrollRequest& s = host().getScrollRequests().back();
  // The pixels move against the view: going 28 down and 5 to the right shifts the content by -28
  // and -5.
  EXPECT_EQ(s.Dx, -5);
  EXPECT_EQ(s.Dy, -28);
  EXPECT_EQ(s.ScrollRect, memo.getEditRect());
  EXPECT_TRUE(host().getInvalidations().empty()) << "only the uncovered strip, which the host adds";
  EXPECT_EQ(fired, (std::vector<const char*>{"h", "v"}));
  ASSERT_EQ(listener.events.size(), 1u);
  // Both directions arrive as one set of events in one call, while OnHScroll and OnVScroll fire
  // separately, the horizontal one first.
  EXPECT_EQ(listener.events[0], (TzmEvents{zmeHScroll, zmeVScroll}));
  memo.SetTopLeft(28, 5, 300);
  EXPECT_EQ(listener.events.size(), 1u) << "nothing moved, nothing told";
  // The distance is 40000 - 28 = 39972, more than the 32767 a signed 16-bit value can hold, so the
  // pixels are not moved and the view is repainted. The left origin stays 5, hence only the
  // vertical event.
  memo.SetTopLeft(40000, 5, 0);
  EXPECT_EQ(host().getInvalidations().size(), 1u) << "a jump beyond 16 bits repaints everything";
  EXPECT_EQ(listener.events.back(), TzmEvents{zmeVScroll});
  memo.getNotifyList().Remove(&listener);
}

TEST_F(MemoScroll, OriginsAtTheEndsOf32BitsDoNotOverflow) {
  memo.SetTopLeft(INT32_MAX, INT32_MAX, 0);
  // The way from INT32_MAX to INT32_MIN is 2^32 - 1 pixels, which doesn't fit 32 bits, so the
  // distance must be computed in a wider type. SetTopLeft stores a negative origin without
  // bounding it.
  memo.SetTopLeft(INT32_MIN, INT32_MIN, 0);
  EXPECT_EQ(memo.getTopOrigin(), INT32_MIN);
  memo.SetTopLeft(0, 0, 0);
  memo.setSelStart(0);
  EXPECT_EQ(memo.getCaretY(), 0);
}

TEST(MemoScrollNoWindow, SettingTheOriginsWithoutAWindowOnlyStoresThem) {
  TZorvaMemo memo{nullptr};
  int vscrolls = 0;
  memo.OnVScroll = [&](TObject*) { ++vscrolls; };
  memo.setTopOrigin(50);
  memo.setLeftOrigin(7);
  EXPECT_EQ(memo.getTopOrigin(), 50);
  EXPECT_EQ(memo.getLeftOrigin(), 7);
  EXPECT_EQ(vscrolls, 0);
}

// Each step must go the same way and their sum must be the whole distance, which rules out
// overshooting and coming back. The time limit is in virtual milliseconds, so the speed of the
// machine doesn't matter.
TEST_F(MemoScroll, APositiveScrollTimeAnimatesAndEndsExactlyOnTheTarget) {
  memo.setScrollTime(300);
  runningClock(1);
  int vscrolls = 0;
  memo.OnVScroll = [&](TObject*) { ++vscrolls; };
  const size_t before = host().getScrollRequests().size();
  const uint64_t start = clock.now();
  memo.setTopOrigin(420);
  EXPECT_EQ(memo.getTopOrigin(), 420);
  EXPECT_EQ(memo.getDisplayStartNav().getVisibleLineNumber(), 30);
  EXPECT_EQ(vscrolls, 1) << "one report at the end";
  const auto& scrolls = host().getScrollRequests();
  ASSERT_GT(scrolls.size(), before + 10) << "in steps";
  int64_t total = 0;
  for (size_t i = before; i < scrolls.size(); ++i) {
    EXPECT_LT(scrolls[i].Dy, 0);
    total += scrolls[i].Dy;
  }
  EXPECT_EQ(total, -420);
  EXPECT_LT(clock.now() - start, 700u) << "done in about twice the scroll time at most";
}

// An animation that waited for time to pass would never end here. Finding no progress, it has to
// go straight to the target.
TEST_F(MemoScroll, AClockThatStandsStillEndsTheAnimationAtOnce) {
  memo.setScrollTime(300);  // the fixture's virtual clock does not move by itself
  const size_t before = host().getScrollRequests().size();
  memo.setTopOrigin(420);
  EXPECT_EQ(memo.getTopOrigin(), 420);
  EXPECT_EQ(host().getScrollRequests().size(), before + 1) << "one step to the target";
}

TEST_F(MemoScroll, ANegativeScrollTimeScrollsAtConstantSpeed) {
  memo.setScrollTime(-300);
  runningClock(10);
  const size_t before = host().getScrollRequests().size();
  memo.setTopOrigin(420);
  EXPECT_EQ(memo.getTopOrigin(), 420);
  const auto& scrolls = host().getScrollRequests();
  ASSERT_GT(scrolls.size(), before + 2);
  // The distance over the time gives the speed: 10 * 420 / 300 + 1 = 15 pixels a step. The last
  // step is not held to that size, since it has to end on the target.
  for (size_t i = before; i + 1 < scrolls.size(); ++i)
    EXPECT_EQ(scrolls[i].Dy, -(10 * 420 / 300 + 1)) << "10 ms a step at 420 pixels in 300 ms";
  memo.setTopOrigin(0);
  EXPECT_EQ(memo.getTopOrigin(), 0) << "and back up";
}

TEST_F(MemoScroll, AnInternalScrollSoonAfterAnotherIsImmediate) {
  memo.setScrollTime(300);
  runningClock(1);
  size_t before = host().getScrollRequests().size();
  vscroll(SB_PAGEDOWN);
  EXPECT_GT(host().getScrollRequests().size(), before + 1) << "the first animates";
  clock.advance(100);
  before = host().getScrollRequests().size();
  vscroll(SB_PAGEDOWN);
  EXPECT_EQ(host().getScrollRequests().size(), before + 1) << "100 ms later: at once";
  EXPECT_EQ(memo.getTopOrigin(), 42 * lh);
  clock.advance(1000);
  before = host().getScrollRequests().size();
  vscroll(SB_LINEUP);
  EXPECT_GT(host().getScrollRequests().size(), before + 1) << "a second later it animates again";
}

}  // namespace
}  // namespace zorva

namespace zorva {
namespace {

TEST_F(MemoScroll, LinePageAndSidewaysScrollsStayWithinTheText) {
  // 100 - 22 + 1 = 79, one line less than SB_BOTTOM reaches in the scroll-bar cases.
  const int32_t last = kLines - displayLines() + 1;
  ASSERT_EQ(memo.getLastTopLine(), last);
  struct Case {
    const char* what;
    void (*scroll)(TZorvaMemo&);
    int32_t topLine;
  } cases[] = {
      {"a line down", [](TZorvaMemo& m) { m.ScrollLines(1); }, 1},
      {"a page down: the shown lines less one", [](TZorvaMemo& m) { m.ScrollPages(1); }, 1 + 21},
      {"a page up", [](TZorvaMemo& m) { m.ScrollPages(-1); }, 1},
      {"not above the top", [](TZorvaMemo& m) { m.ScrollLines(-5); }, 0},
      {"not below the end", [](TZorvaMemo& m) { m.ScrollPages(50); }, last},
      {"no overflow", [](TZorvaMemo& m) { m.ScrollPages(INT32_MAX); }, last},
      {"to a line", [](TZorvaMemo& m) { m.ScrollToTopLine(40); }, 40},
      {"to a line beyond the end", [](TZorvaMemo& m) { m.ScrollToTopLine(1000); }, last},
      {"to a negative line", [](TZorvaMemo& m) { m.ScrollToTopLine(-3); }, 0},
      {"first visible line, negative", [](TZorvaMemo& m) { m.setFirstVisibleLine(-7); }, 0},
  };
  for (const Case& c : cases) {
    c.scroll(memo);
    EXPECT_EQ(memo.getTopOrigin(), c.topLine * lh) << c.what;
  }

  memo.setWordWrap(false);
  loadText(memo, UnicodeString(200, u'w') + u"\r\nshort");
  const int32_t maxLeft = memo.getMaxLineWidth() + memo.getRightMargin() - memo.getClientWidth();
  ASSERT_EQ(memo.getMaxLeftOrigin(), maxLeft);
  // A sideways step is a fifth of the width plus one pixel, which keeps it above 0 even for a very
  // narrow control.
  const int32_t step = memo.getClientWidth() / 5 + 1;
  memo.ScrollSideways(1);
  EXPECT_EQ(memo.getLeftOrigin(), step);
  memo.ScrollSideways(100);
  EXPECT_EQ(memo.getLeftOrigin(), maxLeft) << "not past the widest line's end";
  memo.ScrollSideways(-1);
  EXPECT_EQ(memo.getLeftOrigin(), maxLeft - step);
  memo.ScrollSideways(-100);
  EXPECT_EQ(memo.getLeftOrigin(), 0);
}

// Records TopOrigin at every paint of an animation.
struct TPaintOrigins : IzmsNotify {
  std::vector<int32_t> tops;
  void Notify(TComponent* sender, TzmEvents events) override {
    // The cast relies on this object being added only to the message list of a TZorvaMemo.
    auto* memo = static_cast<TZorvaMemo*>(sender);
    if (events.contains(zmeMessage) && memo->WinMsg.Msg == WM_PAINT) tops.push_back(memo->getTopOrigin());
  }
};

TEST_F(MemoScrollHuge, SmoothScrollsBillionsOfPixelsAwayLandOnTheirTargetWithTheRightSign) {
  // The largest height that fits is INT32_MAX / 100000 = 21474, which makes the document
  // 2147400000 pixels high.
  memo.setLineHeight(60000);  // clipped so that 100000 lines stay within 32 bits
  const int64_t height = int64_t{memo.getLineHeightRT()} * memo.getLineCount();
  ASSERT_GT(height, 2000000000);
  SetTickSource([this] {
    clock.advance(1);
    return clock.now();
  });
  TPaintOrigins paints;
  memo.getMsgList().Add(&paints);
  const int32_t far = static_cast<int32_t>(height - 1000000);
  for (const int32_t time : {300, -300}) {
    // The targets go down and up by turns, each from where the last one ended. Distances above two
    // billion times 300 ms need more than 32 bits, and an overflow would show as a step the wrong
    // way. Target 7 is not on a line start, so the landing has to be exact to the pixel.
    for (const int32_t target : {far, 7, far, 0}) {
      const int32_t from = memo.getTopOrigin();
      paints.tops.clear();
      memo.SetTopLeft(target, 0, time);
      EXPECT_EQ(memo.getTopOrigin(), target) << time;
      ASSERT_GT(paints.tops.size(), 2u) << time << ": animated";
      int32_t previous = from;
      for (const int32_t top : paints.tops) {
        // Each painted origin must lie between the one before it and the target, so moving back
        // and overshooting both fail.
        EXPECT_TRUE(target > from ? top >= previous && top <= target : top <= previous && top >= target)
            << time << ": " << from << " to " << target << " passed " << top;
        previous = top;
      }
    }
  }
  memo.getMsgList().Remove(&paints);
  // The clock function captures this fixture, so it is taken out before the fixture goes away.
  SetTickSource(nullptr);
}

}  // namespace
}  // namespace zorva

namespace zorva {
namespace {

struct MemoScrollOnNeed : test::MemoFixture {
  MemoScrollOnNeed() {
    memo.setUpdateMode(umOnNeed);
    memo.setScrollTime(300);  // the clock stands still: one step
    showWindow();
  }
  bool formatted(int32_t par) { return memo.getIParList().par(par)->ParState.contains(zmpFormatted); }
};

// Paragraph 1000 lies halfway and is never on screen, so it tells whether the text above the caret
// was laid out. Paragraph 1990 is among the last 22 of 2001 lines and has to be formatted in both
// modes to be shown.
TEST_F(MemoScrollOnNeed, ASmoothScrollToTheCaretLaysOutFromTheTopOnlyUnderWordWrap) {
  for (const bool wrap : {false, true}) {
    memo.setWordWrap(wrap);
    // Loading again in each round gives paragraphs that are not formatted yet, which the assertion
    // after it checks.
    loadText(memo, shortParagraphs(2000));
    ASSERT_FALSE(formatted(1000));
    memo.setSelStart(memo.getCharCount());
    memo.ScrollInView();
    EXPECT_GE(memo.getCaretY(), 0) << wrap;
    EXPECT_LT(memo.getCaretY(), memo.getClientHeight()) << wrap;
    EXPECT_EQ(formatted(1000), wrap) << "laid out on the way only where lines may move";
    EXPECT_TRUE(formatted(1990)) << wrap;
  }
}

}  // namespace
}  // namespace zorva
