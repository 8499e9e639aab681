// A document painted through the Qt canvas: text, a highlighted run and a selection are where
// the control's layout puts them, and simple text laid out from kept advances paints the
// pixels full shaping paints.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <memory>

#include "control/ZorvaMemo.h"
#include "qt/QtCanvas.h"
#include "qt/QtTestApp.h"
#include "qt/QtWindowHost.h"
#include "qt/TextSamples.h"
#include "qt/ZorvaHostWidget.h"
#include "text_model/StyleCodes.h"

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

// The memo painted with DrawLines onto a 900×600 canvas whose faces shape as given.
struct TPaintedMemo {
  TZorvaMemo memo{nullptr};
  TQtCanvas canvas;

  TPaintedMemo(const std::u16string& text, const char16_t* font, TQtShaping shaping)
      : canvas(900, 600, QImage::Format_RGB32, std::make_shared<TQtFontCache>(shaping)) {
    ShowInStyledMemo(memo, text, font);
    memo.FormatText(&canvas, 900);
  }
  QImage paint(int32_t firstLine) {
    canvas.getBrush().setColor(clWhite);
    canvas.FillRect({0, 0, 900, 600});
    const int32_t lines = 600 / memo.getLineHeightRT() + 1;
    memo.DrawLines(firstLine, firstLine + lines - 1, canvas, {0, 0}, static_cast<float>(memo.getLineHeightRT()));
    return canvas.getImage().copy();
  }
};

TEST(MemoPixels, SimpleTextPaintsThePixelsOfFullShaping) {
  TestApp();
  std::u16string text = MixedScriptSample() + u"\r\n" + GplText().substr(0, 12000) + u"\r\n" + HeadersSample(20000);
  for (size_t i = 200; i + 30 < text.size(); i += 331) {
    text.insert(i + 12, 1, kCodeBold);
    text.insert(i, 1, kCodeBold);
  }
  for (const char16_t* font : {u"DejaVu Sans Mono", u"Arial", u"DejaVu Sans"}) {
    TPaintedMemo fast(text, font, TQtShaping::Simple);
    TPaintedMemo shaped(text, font, TQtShaping::Always);
    ASSERT_EQ(fast.memo.getLineCount(), shaped.memo.getLineCount());
    for (int32_t first = 0; first < fast.memo.getLineCount(); first += 40) {
      const QImage image = fast.paint(first);
      ASSERT_GT(count(image, 0, 900, 0, 600, [](const QColor& c) { return c.lightness() < 128; }), 200);
      ASSERT_TRUE(image == shaped.paint(first)) << toUtf8(font) << ", the screen from line " << first;
    }
  }
}

}  // namespace
}  // namespace zorva::qt::test
