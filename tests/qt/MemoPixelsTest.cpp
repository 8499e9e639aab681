// A document painted through the Qt canvas: text, a highlighted run and a selection are where
// the control's layout puts them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <memory>

#include "control/ZorvaMemo.h"
#include "qt/QtCanvas.h"
#include "qt/QtTestApp.h"
#include "qt/QtClientWidget.h"
#include "qt/QtWindowHost.h"
#include "qt/TextSamples.h"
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

// A control in a host widget, borderless, laid out at once, its selection shown unfocused.
struct MemoPixels : ::testing::Test {
  MemoPixels() { TestApp(); }
  ZorvaHostWidget host{std::make_unique<TZorvaMemo>(nullptr)};
  TZorvaMemo& memo = host.control<TZorvaMemo>();
  void show(int width, int height) {
    memo.setBorderStyle(bsNone);
    memo.setUpdateMode(umImmediate);
    memo.setHideSelection(false);
    host.resize(width, height);
    host.show();
  }
};

TEST_F(MemoPixels, TextHighlightAndSelectionLandWhereTheLayoutPutsThem) {
  memo.setStaticFormat(true);
  memo.setHighlightColor(clBlack);
  memo.setHighlightBackgnd(clYellow);
  show(400, 120);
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

// A line some 150 000 pixels wide, scrolled to its start, into its keywords, into a long
// stretch of plain words and to its end, shows what painting the whole line onto a canvas as
// wide as it puts there, pixel for pixel: keywords in their fonts and colours, tabs, a
// highlighted stretch, kerning.
TEST_F(MemoPixels, ALongLineScrolledAnywhereShowsThePixelsOfPaintingItWhole) {
  std::u16string keywords, plain;
  while (keywords.size() < 9000) keywords += u"int the define\tProgram AVATAR jiffy \x03lit\x03 fjord ";
  while (plain.size() < 4000) plain += u"Wolf quietly tidied jiffy fjords. ";
  const std::u16string text = keywords + plain + keywords;
  memo.setColor(clWhite);
  memo.setHighlightColor(clBlack);
  memo.setHighlightBackgnd(clYellow);
  show(900, 80);
  ShowInStyledMemo(memo, text, u"DejaVu Sans");
  memo.setWordWrap(false);
  QCoreApplication::processEvents();
  const int32_t lh = memo.getLineHeightRT();
  const int32_t width = memo.getClientWidth();
  TZorvaNavigator nav(&memo);
  const auto xOf = [&](size_t offset) {
    nav.setPos(static_cast<int32_t>(offset));
    return nav.getDisplayX() - memo.getLeftMargin();
  };
  const int32_t lineWidth = xOf(text.size());
  ASSERT_GT(lineWidth, 100 * width);

  TQtCanvas whole(memo.getLeftMargin() + lineWidth + 100, lh, QImage::Format_RGB32);
  whole.getBrush().setColor(clWhite);
  whole.FillRect({0, 0, whole.getSize().cx, lh});
  memo.FormatText(&whole, whole.getSize().cx);
  memo.DrawLines(0, 0, whole, {0, 0}, static_cast<float>(lh));
  memo.FormatText(nullptr, 0);

  QWidget& client = *TQtWindowHostFactory::HostOf(memo)->getClientWidget();
  static_cast<TQtClientWidget&>(client).Caret().Hide();
  const int32_t places[] = {0, xOf(keywords.size() / 2), xOf(keywords.size() + plain.size() / 2),
                            lineWidth - width + 40};
  for (int32_t place : places) {
    memo.setLeftOrigin(place);
    QCoreApplication::processEvents();
    const int32_t left = memo.getLeftOrigin();
    ASSERT_EQ(left, place);
    const QImage shown = client.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(0, 0, width, lh);
    EXPECT_GT(count(shown, 0, width, 0, lh, [](const QColor& c) { return c.lightness() < 100; }), 500) << left;
    EXPECT_TRUE(shown == whole.getImage().copy(left, 0, width, lh)) << "scrolled to x = " << left;
  }
}

// Caret and selection in a real window: the caret stands where the glyph after it begins, and
// the selection's colour covers exactly the columns of its glyphs.
TEST_F(MemoPixels, TheCaretSitsOnTheGlyphEdgeAndTheSelectionCoversItsGlyphs) {
  memo.setOptions(memo.getOptions() + TZorvaMemoOptions{zmoWindowsSelColors});
  memo.setSelBackColor(clBlue);
  memo.setSelTextColor(clWhite);
  show(400, 80);
  host.activateWindow();
  memo.setText(u"WAVE iii AVAW tail");
  memo.SetFocus();
  for (QDeadlineTimer deadline(2000); !memo.Focused() && !deadline.hasExpired();) QCoreApplication::processEvents();
  ASSERT_TRUE(memo.Focused());

  QWidget& client = *TQtWindowHostFactory::HostOf(memo)->getClientWidget();
  TQtCaret& caret = static_cast<TQtClientWidget&>(client).Caret();
  TZorvaNavigator nav(&memo);
  const auto xOf = [&](int32_t pos) {
    nav.setPos(pos);
    return nav.getDisplayX();
  };
  const int lh = memo.getLineHeightRT();
  const auto blue = [](const QColor& c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; };
  const auto dark = [](const QColor& c) { return c.lightness() < 100; };
  struct Case {
    int32_t from, to;
  } cases[] = {{1, 4}, {5, 8}, {9, 13}, {0, 18}};
  for (const Case& c : cases) {
    memo.setSelStart(c.from);
    memo.setSelLength(c.to - c.from);
    QCoreApplication::processEvents();
    ASSERT_TRUE(caret.Visible());
    const int left = xOf(c.from), right = xOf(c.to);
    EXPECT_EQ(caret.Rect().x(), left) << c.from << ": the caret at the selection's first glyph";
    EXPECT_EQ(caret.Rect().y(), 0);
    EXPECT_EQ(caret.Rect().height(), lh);

    caret.Hide();  // the pixels without the caret over them
    const QImage image = client.grab().toImage();
    caret.Show();
    const int y0 = 1, y1 = lh - 1;
    for (int x = left; x < right; ++x)
      EXPECT_GT(count(image, x, x + 1, y0, y1, blue), 0) << c.from << ": column " << x << " is selected";
    EXPECT_EQ(count(image, left - 3, left, y0, y1, blue), 0) << c.from << ": nothing left of the first glyph";
    EXPECT_EQ(count(image, right, right + 3, y0, y1, blue), 0) << c.from << ": nothing right of the last";
    EXPECT_EQ(count(image, left, right, y0, y1, dark), 0) << c.from << ": the selected glyphs are drawn light";
    EXPECT_GT(count(image, left, right, y0, y1, [](const QColor& q) { return q.lightness() > 200; }), 0)
        << c.from << ": and drawn";
  }
  memo.Perform(WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(caret.Visible()) << "no caret without the focus";
}

}  // namespace
}  // namespace zorva::qt::test
