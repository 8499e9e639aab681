// The host widget's margin companions on the offscreen platform: a click on a collapse sign
// folds its block on screen, the hidden text is the tooltip over it, the gutter's numbers sit
// on the memo's lines while scrolling and clicks on them reach the gutter.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <memory>
#include <utility>
#include <vector>

#include "adornments/ZorvaGutter.h"
#include "control/ZorvaMemo.h"
#include "qt/QtClientWidget.h"
#include "qt/QtTestApp.h"
#include "qt/QtWindowHost.h"
#include "qt/ZorvaHostWidget.h"

namespace zorva::qt::test {
namespace {

// Lightness runs from 0 to 255, so antialiased edges paler than 140 don't count.
bool ink(const QColor& c) { return c.lightness() < 140; }

// The lowest row of [y0, y1) with ink in columns [x0, x1), or -1.
int lowestInk(const QImage& image, int x0, int x1, int y0, int y1) {
  // Scans upwards so that the first hit is the lowest one. Rows and the right edge are clamped to
  // the image, but x0 must not be negative.
  for (int y = std::min(y1, image.height()) - 1; y >= std::max(y0, 0); --y)
    for (int x = x0; x < x1 && x < image.width(); ++x)
      if (ink(image.pixelColor(x, y))) return y;
  return -1;
}

struct HostMargins : ::testing::Test {
  HostMargins() { TestApp(); }
  ZorvaHostWidget host{std::make_unique<TZorvaMemo>(nullptr)};
  // The host owns the control it was given, so this reference is valid as long as the host and
  // must be declared after it.
  TZorvaMemo& memo = host.control<TZorvaMemo>();
  QWidget& client() { return *TQtWindowHostFactory::HostOf(memo)->getClientWidget(); }
  // Without border and word wrap, each paragraph is one line and line n starts at n line heights
  // in the client. Pending events are handled last, so layout and painting are done when a test
  // starts to measure.
  void show(const UnicodeString& text) {
    memo.setBorderStyle(bsNone);
    memo.setUpdateMode(umImmediate);
    memo.setScrollTime(0);
    memo.setWordWrap(false);
    host.resize(400, 200);
    host.show();
    memo.setText(text);
    QCoreApplication::processEvents();
  }
};

TEST_F(HostMargins, AClickOnASignFoldsTheBlockOnScreen) {
  host.setCollapseSignsVisible(true);
  show(u"p0\r\np1\r\np2\r\np3\r\np4");
  memo.MakeCollapsibleBlock(1, 3);
  QCoreApplication::processEvents();
  const int lh = memo.getLineHeightRT();
  // The sign is at most 7 pixels and centred in its line. With a line height of 16, top is (16 -
  // 7) / 2 = 4, and the probed point is at y = 16 + 4 + 1 = 21, above the horizontal stroke at 23.
  // Only a closed sign, drawn as a cross, has ink there.
  const int size = std::min(7, lh), top = (lh - size) / 2;
  const QPoint crossMiddle(3, lh + top + 1);  // on the cross's vertical stroke, inside the open sign
  EXPECT_FALSE(ink(client().grab().toImage().pixelColor(crossMiddle)));
  QTest::mouseClick(&client(), Qt::LeftButton, {}, QPoint(3, lh + lh / 2));
  QCoreApplication::processEvents();
  EXPECT_TRUE(memo.getIParList().par(2)->ParState.contains(zmpHidden));
  const QImage image = client().grab().toImage();
  EXPECT_TRUE(ink(image.pixelColor(crossMiddle)));
  EXPECT_EQ(memo.getSelStart(), 0);  // the click did not move the caret
  // The line below the folded one shows p4; below it only the end-of-text line.
  const int textLeft = memo.getLeftMargin();
  // Since lowestInk gives -1 for an empty band, this demands ink within the third line.
  EXPECT_GE(lowestInk(image, textLeft, 400, 2 * lh, 3 * lh), 2 * lh);
  EXPECT_EQ(lowestInk(image, textLeft, 400, 3 * lh + 2, 5 * lh), -1);
}

// Line bands [0, lh), [lh, 2 lh) ... of the image with ink in columns [x0, x1).
int inkedLines(const QImage& image, int x0, int x1, int lh) {
  // Counts only bands that fit completely. The image must start at the top of a line, or one
  // line's ink would spill into two bands.
  int lines = 0;
  for (int top = 0; top + lh <= image.height(); top += lh) lines += lowestInk(image, x0, x1, top, top + lh) >= 0;
  return lines;
}

TEST_F(HostMargins, AClickOnASignShowsFewerLinesAndNumbersInTheHostWidget) {
  host.setGutterVisible(true);
  host.setCollapseSignsVisible(true);
  show(u"p0\r\np1\r\np2\r\np3\r\np4");
  // The border shifts the client inside the host, so positions are mapped through clientAt from
  // here on.
  memo.setBorderStyle(bsSingle);
  // A visible mark would add ink of its own after the text and disturb the count of five.
  memo.getEndOfTextMark().setColor(clNone);  // only the lines' ink
  memo.MakeCollapsibleBlock(1, 3);
  QCoreApplication::processEvents();
  const int lh = memo.getLineHeightRT();
  QWidget& pane = *host.findChildren<QWidget*>().front();
  const QPoint clientAt = client().mapTo(&host, QPoint());
  // Cut at the client's top row, so that the bands of the gutter and of the text start at the same
  // height.
  const auto screenshot = [&] { return host.grab(QRect(0, clientAt.y(), 400, 200 - clientAt.y())).toImage(); };
  const int textLeft = clientAt.x() + memo.getLeftMargin(), textRight = clientAt.x() + client().width();
  const QImage before = screenshot();
  EXPECT_EQ(inkedLines(before, textLeft, textRight, lh), 5);
  EXPECT_EQ(inkedLines(before, 0, pane.width() - 2, lh), 5);
  QTest::mouseClick(&client(), Qt::LeftButton, {}, QPoint(3, lh + lh / 2));
  QCoreApplication::processEvents();
  const QImage after = screenshot();
  // Folding hides p2 and p3, taking five lines to three, and the gutter must skip their numbers
  // instead of renumbering p4.
  EXPECT_EQ(inkedLines(after, textLeft, textRight, lh), 3) << "p0, p1 folded, p4";
  EXPECT_EQ(inkedLines(after, 0, pane.width() - 2, lh), 3) << "1, 2, 5";
}

TEST_F(HostMargins, TheCollapsedTextIsTheTooltipOverTheFoldedLine) {
  host.setCollapseSignsVisible(true);
  host.collapseHandler()->setHintCollapsedText(true);
  show(u"p0\r\np1\r\np2\r\np3");
  memo.MakeCollapsibleBlock(1, 2);
  memo.CollapseBlock(1, 1);
  QCoreApplication::processEvents();
  const int lh = memo.getLineHeightRT();
  // On a real display the move arrives from the window system: wait for it.
  const auto tooltipAfterMove = [&](int y, const QString& expected) {
    // Handles events until the tooltip matches or two seconds pass.
    QTest::mouseMove(&client(), QPoint(memo.getLeftMargin() + 5, y));
    return QTest::qWaitFor([&] { return client().toolTip() == expected; }, 2000);
  };
  EXPECT_TRUE(tooltipAfterMove(lh + lh / 2, "\rp2"));
  EXPECT_TRUE(tooltipAfterMove(lh / 2, QString()));
}

TEST_F(HostMargins, TheGuttersNumbersSitOnTheMemosLinesAtEveryScrollPosition) {
  host.setGutterVisible(true);
  ASSERT_NE(host.gutter(), nullptr);
  // With the same font, digits and the letters of "line" both end on the baseline, so their lowest
  // ink can be compared directly.
  host.gutter()->getFont().Assign(&memo.getFont());
  UnicodeString text;
  for (int i = 0; i < 200; ++i) text += u"line\r\n";
  show(text);
  const int lh = memo.getLineHeightRT();
  QWidget& pane = *host.findChildren<QWidget*>().front();
  ASSERT_GT(pane.width(), 10);
  for (const TBorderStyle border : {bsNone, bsSingle}) {
    memo.setBorderStyle(border);
    QCoreApplication::processEvents();
    const int clientTop = client().mapTo(&host, QPoint()).y();
    // Covers the start, a whole line, a position 3 pixels into a line and one far down the 200
    // lines.
    for (int32_t origin : {0, lh, 5 * lh + 3, 150 * lh}) {
      memo.setTopOrigin(origin);
      QCoreApplication::processEvents();
      const QImage numbers = host.grab(QRect(0, clientTop, pane.width() - 2, 200 - clientTop)).toImage();
      const QImage lines = client().grab().toImage();
      int checked = 0;
      // Starts at the second visible line, as the first may be cut off. With a line height of 16
      // and origin 83, the remainder is 3 and y starts at -3 + 16 = 13.
      for (int y = -(memo.getTopOrigin() % lh) + lh; y + lh <= lines.height(); y += lh, ++checked) {
        const int digits = lowestInk(numbers, 0, numbers.width(), y, y + lh);
        const int words = lowestInk(lines, 0, 200, y, y + lh);
        // Stops when the text has no ink, since -1 on both sides would otherwise pass as equal.
        ASSERT_GE(words, y) << "origin " << origin;
        EXPECT_EQ(digits, words) << "border " << border << " origin " << origin << " line at " << y;
      }
      // Guards against a loop that ran too rarely to prove anything.
      EXPECT_GT(checked, 5);
    }
  }
}

TEST_F(HostMargins, ClicksOnTheGutterReachItWithTheMemoLineUnderTheMouse) {
  host.setGutterVisible(true);
  UnicodeString text;
  for (int i = 0; i < 100; ++i) text += u"line\r\n";
  show(text);
  memo.setBorderStyle(bsSingle);
  TZorvaGutter& gutter = *host.gutter();
  // Filled by the three handlers below in the order they fire, so the comparison checks both the
  // sequence and the line.
  std::vector<std::pair<char, int32_t>> heard;  // (event, memo line under the mouse)
  gutter.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
    heard.emplace_back('d', gutter.getMouseMemoLine());
  };
  gutter.OnClick = [&](TObject*) { heard.emplace_back('c', gutter.getMouseMemoLine()); };
  gutter.OnDblClick = [&](TObject*) { heard.emplace_back('2', gutter.getMouseMemoLine()); };
  QWidget& pane = *host.findChildren<QWidget*>().front();
  const int lh = memo.getLineHeightRT();
  const int clientTop = client().mapTo(&host, QPoint()).y();
  for (const int32_t origin : {0, 7 * lh + 5}) {
    memo.setTopOrigin(origin);
    QCoreApplication::processEvents();
    heard.clear();
    const int32_t line = origin / lh + 3;
    const QPoint at(5, clientTop + line * lh - origin + lh / 2);  // no move before: the pane sends one
    QTest::mouseClick(&pane, Qt::LeftButton, {}, at);
    QTest::mouseDClick(&pane, Qt::LeftButton, {}, at);
    // A double click reports OnDblClick before its own OnMouseDown. Only the first four events are
    // compared, and a shorter list fails without reading past its end.
    const std::vector<std::pair<char, int32_t>> expected = {{'d', line}, {'c', line}, {'2', line}, {'d', line}};
    EXPECT_EQ(std::vector(heard.begin(), heard.begin() + std::min<size_t>(heard.size(), 4)), expected)
        << "origin " << origin;
  }
}

}  // namespace
}  // namespace zorva::qt::test
