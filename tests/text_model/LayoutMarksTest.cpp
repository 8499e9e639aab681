// Long lines laid out from kept marks put every position where a layout from the line start
// puts it, through edits and run changes anywhere in the line, asked in any order.
#include <gtest/gtest.h>

#include <random>

#include "EditFixture.h"
#include "platform/headless/MeasuringCanvas.h"
#include "text_model/DynStyle.h"
#include "text_model/FormatCache.h"
#include "text_model/LayoutMarks.h"
#include "text_model/LineFormatter.h"
#include "text_model/LineLayout.h"
#include "text_model/LinesList.h"
#include "text_model/ParChangeLog.h"

namespace zorva {
namespace {

using test::TFakeMemo;

class LayoutMarks : public ::testing::Test {
 protected:
  LayoutMarks() {
    DiscardFormatCache();
    DiscardLayoutMarks();
    memo.Store.setStaticFormat(true);
    memo.WordWrap = false;
    memo.TabStops = 3;
    memo.SpaceWidth = 7;
    canvas.Logging = false;
    canvas.setKerning(u'w', u'o', -2);
    canvas.setKerning(u'o', u'r', 1);
  }
  ~LayoutMarks() override {
    DiscardFormatCache();
    DiscardLayoutMarks();
  }

  void load(size_t units) {
    static const char16_t* pieces[] = {u"word ", u"io ", u"\u0002bold\u0002 ", u"tab\tx ", u"wo-ri "};
    UnicodeString text;
    for (size_t i = 0; text.size() < units; ++i) text += pieces[(i * 5 + i / 7) % std::size(pieces)];
    memo.setText(text);
    test::formatPending(memo, canvas, kWidth);
  }
  int32_t length() { return GetParLength(memo.Store.par(0)); }
  LineInfo line() {
    TLinesList lines;
    lines.LLPar = memo.Store.par(0);
    return lines.GetItem(0);
  }
  TLineLayout layout() { return TLineLayout(memo, {&canvas, kWidth, false, true}); }
  // A keyword-like run (upper-cased when shown) or a bold one over [a, b).
  void restyle(int32_t a, int32_t b, bool keyword) {
    TZorvaNavigator n1(&memo), n2(&memo);
    n1.setPos(a);
    n2.setPos(b);
    DynInfoRec rec;
    rec.DynStyle = kDynActive | (keyword ? kDynContentDependent : 0x01);
    rec.KeyIndex[0] = 1;
    SetDynStyleP(memo.Store, n1, n2, rec, true, true);
    InvalidateNavs(memo.Navigators, a, 0);
    test::formatPending(memo, canvas, kWidth);
  }
  // Each layout is asked right after it is built: layouts sharing a canvas select their
  // fonts into it.
  void expectAgreement(int32_t pos, int step) {
    TLineLayout whole = layout();
    whole.Build(memo.Store.par(0), line());
    const int32_t x = whole.XOf(pos);
    const int32_t hitX = x + 2;
    const int32_t hitOffset = whole.OffsetAt(hitX);
    TLineLayout part = layout();
    part.BuildTo(memo.Store.par(0), 0, line(), pos);
    ASSERT_EQ(part.XOf(pos), x) << "step " << step << ", caret before " << pos;
    part.BuildToX(memo.Store.par(0), 0, line(), hitX);
    ASSERT_EQ(part.OffsetAt(hitX), hitOffset) << "step " << step << ", hit at " << hitX;
  }

  static constexpr int32_t kWidth = 900;
  TFakeMemo memo;
  TMeasuringCanvas canvas;
};

TEST_F(LayoutMarks, RandomEditsAndRunChangesAgreeWithALayoutFromTheLineStart) {
  std::mt19937 rng(5);
  static const char16_t* typed[] = {u"w", u"o", u" ", u"\t", u"\x02", u"word ", u""};
  load(60000);
  for (int step = 0; step < 80; ++step) {
    // Marks up to far positions first, then a change before them.
    const int32_t far = length() - 1 - static_cast<int32_t>(rng() % 3000);
    expectAgreement(far, step);
    const int32_t at = static_cast<int32_t>(rng() % static_cast<uint32_t>(length() - 10));
    if (step % 3 == 2) {
      restyle(at, at + 1 + static_cast<int32_t>(rng() % 40), step % 2 == 0);
    } else {
      const int32_t b = std::min(length(), at + static_cast<int32_t>(rng() % 4));
      test::replaceRange(memo, at, b, typed[rng() % std::size(typed)]);
      test::formatPending(memo, canvas, kWidth);
    }
    for (const int32_t pos : {far, at + 9000, at + 1, at, at - 5000})
      expectAgreement(std::clamp(pos, 0, length()), step);
  }
}

TEST_F(LayoutMarks, AChangedEnvironmentLaysTheLineOutAgain) {
  load(30000);
  const int32_t pos = 25000;
  TLineLayout before = layout();
  before.BuildTo(memo.Store.par(0), 0, line(), pos);
  const int32_t x = before.XOf(pos);
  memo.SpaceWidth = 9;
  memo.TabStops = 5;
  TLineLayout whole = layout();
  whole.Build(memo.Store.par(0), line());
  TLineLayout part = layout();
  part.BuildTo(memo.Store.par(0), 0, line(), pos);
  EXPECT_NE(whole.XOf(pos), x);
  EXPECT_EQ(part.XOf(pos), whole.XOf(pos));
}

// Layouts measuring on different canvases (painting and the caret) keep their marks apart.
TEST_F(LayoutMarks, LayoutsOnTwoCanvasesKeepTheirMarksApart) {
  load(60000);
  TMeasuringCanvas other;
  other.Logging = false;
  const int32_t pos = 55000;
  const auto buildOn = [&](TMeasuringCanvas& c) {
    TLineLayout layout(memo, {&c, kWidth, false, true});
    layout.BuildTo(memo.Store.par(0), 0, line(), pos);
  };
  buildOn(canvas);
  buildOn(other);
  EXPECT_LT(test::unitsMeasuredBy(canvas, [&] { buildOn(canvas); }), static_cast<size_t>(2 * kMarkInterval));
  EXPECT_LT(test::unitsMeasuredBy(other, [&] { buildOn(other); }), static_cast<size_t>(2 * kMarkInterval));
}

// A caret at the line start and back at its end: the marks laid out before are still there.
TEST_F(LayoutMarks, MarksBeyondWhatALayoutNeedsStay) {
  load(60000);
  const auto buildTo = [&](int32_t pos) {
    TLineLayout layout = this->layout();
    layout.BuildTo(memo.Store.par(0), 0, line(), pos);
    return layout.XOf(pos);
  };
  const int32_t x = buildTo(55000);
  buildTo(10);
  int32_t again = 0;
  EXPECT_LT(test::unitsMeasuredBy(canvas, [&] { again = buildTo(55000); }), static_cast<size_t>(2 * kMarkInterval));
  EXPECT_EQ(again, x);
}

// A run of one style many measuring chunks long is laid out chunk by chunk, with marks inside
// it: a caret far into it stands where measuring the run from its start puts it, and is laid
// out again from the last mark before it.
TEST_F(LayoutMarks, ALongRunOfOneStyleIsMarkedInside) {
  memo.MaxOneShotChars = 700;
  UnicodeString text;
  while (text.size() < 60000) text += u"plain words ";
  memo.setText(text);
  test::formatPending(memo, canvas, kWidth);
  const int32_t pos = 55000;
  const auto buildTo = [&] {
    TLineLayout layout = this->layout();
    layout.BuildTo(memo.Store.par(0), 0, line(), pos);
    return layout.XOf(pos);
  };
  const int32_t x = buildTo();
  EXPECT_EQ(x, GetTextWidth(canvas, text.data(), pos, memo.MaxOneShotChars));
  int32_t again = 0;
  EXPECT_LT(test::unitsMeasuredBy(canvas, [&] { again = buildTo(); }), static_cast<size_t>(2 * kMarkInterval));
  EXPECT_EQ(again, x);
}

// The log composes what every change since a stamp left as it was, as far back as it keeps.
TEST(ParChangeLog, ComposesWhatStayedTheSameSinceAStamp) {
  TParChangeLog log;
  const TParStamp start = log.Stamp();
  EXPECT_EQ(log.Since(start)->Prefix, INT32_MAX);
  log.Note({100, 50});
  const TParStamp middle = log.Stamp();
  log.Note({120, 70});
  log.Note({-3, -9});
  ASSERT_TRUE(log.Since(start));
  EXPECT_EQ(log.Since(start)->Prefix, 0);
  EXPECT_EQ(log.Since(start)->Tail, -1);
  log.Note({300, 10});
  const TParStamp late = log.Stamp();
  log.Note({200, 40});
  EXPECT_EQ(log.Since(late)->Prefix, 200);
  EXPECT_EQ(log.Since(late)->Tail, 40);
  EXPECT_EQ(log.Since(middle)->Tail, -1);
  EXPECT_FALSE(TParChangeLog().Since(late)) << "another log's stamp";
  for (int i = 0; i < 100; ++i) log.Note({500 - i, 1});
  EXPECT_EQ(log.Since(late)->Prefix, 200) << "changes between stamps share an entry";
  EXPECT_EQ(log.Since(late)->Tail, 1);
  for (int i = 0; i < 40; ++i) {
    log.Stamp();
    log.Note({1, 1});
  }
  EXPECT_FALSE(log.Since(late)) << "older than the stamped changes kept";
}

}  // namespace
}  // namespace zorva
