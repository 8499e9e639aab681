// A document painted through the Qt canvas: text, a highlighted run and a selection are where
// the control's layout puts them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <memory>

#include "control/ZorvaMemo.h"
#include "qt/QtTestApp.h"
#include "qt/QtWindowHost.h"
#include "qt/ZorvaHostWidget.h"

namespace zorva::qt::test {
namespace {

// Pixels of the rectangle [x0, x1) × [y0, y1) that satisfy the test.
template <typename F>
int count(const QImage& image, int x0, int x1, int y0, int y1, F test) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += test(image.pixelColor(x, y)) ? 1 : 0;
  return n;
}

TEST(MemoPixels, TextHighlightAndSelectionLandWhereTheLayoutPutsThem) {
  TestApp();
  ZorvaHostWidget host(std::make_unique<TZorvaMemo>(nullptr));
  TZorvaMemo& memo = host.control<TZorvaMemo>();
  memo.setBorderStyle(bsNone);
  memo.setUpdateMode(umImmediate);
  memo.setStaticFormat(true);
  memo.setHighlightColor(clBlack);
  memo.setHighlightBackgnd(clYellow);
  memo.setHideSelection(false);
  host.resize(400, 120);
  host.show();
  // Line 0 plain, line 1 with "mark" highlighted, line 2 with "select" selected.
  memo.setText(u"plain words\r\nsome \x03mark\x03 here\r\nplease select this");
  TZorvaNavigator nav(&memo);
  nav.setPos(13 + 18 + 7);  // "select" on line 2
  memo.setSelStart(nav.getPos());
  memo.setSelLength(6);
  QCoreApplication::processEvents();

  QWidget& client = *TQtWindowHostFactory::HostOf(memo)->getClientWidget();
  const QImage image = client.grab().toImage();
  const int lh = memo.getLineHeightRT();
  const auto yellow = [](const QColor& c) { return c.red() > 200 && c.green() > 200 && c.blue() < 80; };
  const auto dark = [](const QColor& c) { return c.lightness() < 100; };

  const auto xOf = [&](int32_t pos) {
    nav.setPos(pos);
    return nav.getDisplayX();
  };
  // The highlighted run: yellow behind "mark" only.
  const int markLeft = xOf(13 + 6), markRight = xOf(13 + 10);
  ASSERT_GT(markRight, markLeft + 10);
  EXPECT_GT(count(image, markLeft + 1, markRight - 1, lh + 2, 2 * lh - 2, yellow), (markRight - markLeft) * 3);
  EXPECT_EQ(count(image, 0, markLeft - 1, lh, 2 * lh, yellow), 0) << "nothing left of the run";
  EXPECT_EQ(count(image, markRight + 1, 400, lh, 2 * lh, yellow), 0) << "nothing right of it";
  EXPECT_EQ(count(image, 0, 400, 0, lh, yellow), 0) << "nor on the plain line";

  // The selection is inverted: mostly dark behind "select", white around it on the line.
  const int selLeft = xOf(31 + 7), selRight = xOf(31 + 13);
  const int selArea = (selRight - selLeft - 2) * (lh - 2);
  EXPECT_GT(count(image, selLeft + 1, selRight - 1, 2 * lh + 1, 3 * lh - 1, dark), selArea / 2);
  EXPECT_LT(count(image, selRight + 30, 400, 2 * lh + 1, 3 * lh - 1, dark), 10) << "no selection past it";

  // Text: ink on the first line inside its laid-out extent, none beyond it.
  const int textRight = xOf(11);
  EXPECT_GT(count(image, memo.getLeftMargin(), textRight, 0, lh, dark), 20);
  EXPECT_EQ(count(image, textRight + 2, 400, 0, lh, dark), 0);
}

}  // namespace
}  // namespace zorva::qt::test
