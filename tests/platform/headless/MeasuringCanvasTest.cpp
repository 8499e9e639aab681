/*
 * Checks a canvas that works out text sizes from widths set by the test instead of a real font,
 * and that can be told to fail. Each test makes its own canvas, sets widths, style or failures,
 * and measures through the public canvas calls. The last two tests cover the font's change
 * notifications and the way an assigned font reaches the measurement.
 */
#include <gtest/gtest.h>

#include "platform/headless/MeasuringCanvas.h"

namespace zorva {
namespace {

// Gives the width alone and fails the running test if the measurement itself fails.
int32_t extent(TCanvas& canvas, UnicodeView text) {
  TSize size;
  EXPECT_TRUE(canvas.TextExtent(text.data(), static_cast<int32_t>(text.size()), size));
  return size.cx;
}

TEST(MeasuringCanvas, WidthsFollowTableStyleAndKerning) {
  TMeasuringCanvas canvas;
  canvas.setDefaultWidth(7);
  canvas.setCharWidth(u'i', 3);
  canvas.setKerning(u'A', u'V', -2);
  EXPECT_EQ(extent(canvas, u"ai"), 10);
  // 7 + 7 - 2. Kerning needs both characters in one call, so measuring them one by one gives 14.
  EXPECT_EQ(extent(canvas, u"AV"), 12);  // one piece: kerned
  EXPECT_EQ(extent(canvas, u"A") + extent(canvas, u"V"), 14);
  canvas.getFont().setStyle({fsBold});
  // Bold adds one to each character: 8 + 4.
  EXPECT_EQ(extent(canvas, u"ai"), 12);
  int32_t widths[3];
  ASSERT_TRUE(canvas.GetCharWidths(u'h', u'j', widths));
  EXPECT_EQ(widths[0], 8);
  EXPECT_EQ(widths[1], 4);
  EXPECT_EQ(canvas.GetTextMetrics().Height, 13);
}

TEST(MeasuringCanvas, ExtentsFailOnRequestAndBeyondTheOneShotLimit) {
  TMeasuringCanvas canvas;
  TSize size;
  // Each measurement uses up one of the ordered failures, so the third succeeds again.
  canvas.FailNextExtents(2);
  EXPECT_FALSE(canvas.TextExtent(u"a", 1, size));
  EXPECT_FALSE(canvas.TextExtent(u"a", 1, size));
  EXPECT_TRUE(canvas.TextExtent(u"a", 1, size));
  canvas.FailExtentsOf(u"bad");
  EXPECT_FALSE(canvas.TextExtent(u"bad", 3, size));
  // A failed call sets the width to 0 rather than leaving the value of the previous success.
  EXPECT_EQ(size.cx, 0);
  // The match is on the whole text, not on a prefix.
  EXPECT_TRUE(canvas.TextExtent(u"bad!", 4, size));

  const UnicodeString tooLong(TCanvas::kMaxExtentChars + 1, u'x');
  EXPECT_FALSE(canvas.TextExtent(tooLong.data(), TCanvas::kMaxExtentChars + 1, size));
  // The limit itself is still allowed; one character more fails.
  EXPECT_TRUE(canvas.TextExtent(tooLong.data(), TCanvas::kMaxExtentChars, size));
  EXPECT_FALSE(canvas.TextExtent(u"a", -1, size));
  EXPECT_TRUE(canvas.TextExtent(u"", 0, size));
  EXPECT_EQ(size.cx, 0);

  canvas.FailCharWidths = true;
  int32_t w;
  EXPECT_FALSE(canvas.GetCharWidths(u'a', u'a', &w));
  EXPECT_FALSE(canvas.GetCharWidths(u'b', u'a', &w));
}

TEST(MeasuringCanvas, LogsEveryDeviceCallWithStyleAndOutcome) {
  TMeasuringCanvas canvas;
  TSize size;
  canvas.getFont().setStyle({fsItalic});
  canvas.FailNextExtents(1);
  canvas.TextExtent(u"ab", 2, size);
  canvas.TextExtent(u"cd", 2, size);
  canvas.TextExtent(u"", 0, size);  // never reaches the device
  // A failed measurement is logged as well. ASSERT stops the test here, since the lines below
  // index the log.
  ASSERT_EQ(canvas.Log.size(), 2u);
  EXPECT_EQ(canvas.Log[0].Text, u"ab");
  EXPECT_FALSE(canvas.Log[0].Succeeded);
  EXPECT_TRUE(canvas.Log[1].Succeeded);
  EXPECT_EQ(canvas.Log[1].Style, TFontStyles{fsItalic});
}

TEST(Font, ChangesNotifyOnceAndSizeFollowsHeight) {
  TFont font;
  int changes = 0;
  font.OnChange = [&](TObject*) { ++changes; };
  font.setHeight(-16);
  // 16 * 72 / 96 = 12 points, and in the other direction 9 * 96 / 72 = 12 pixels.
  EXPECT_EQ(font.getSize(), 12);
  font.setHeight(-16);
  EXPECT_EQ(changes, 1);
  font.setSize(9);
  EXPECT_EQ(font.getHeight(), -12);
  TFont other;
  other.setName(u"Courier New");
  other.setStyle({fsBold, fsStrikeOut});
  other.setColor(0x0000FF);
  changes = 0;
  font.Assign(&other);
  // Several properties change in one Assign, but listeners are told once.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(font.getName(), u"Courier New");
  EXPECT_EQ(font.getHeight(), other.getHeight());
  EXPECT_EQ(font.getStyle(), (TFontStyles{fsBold, fsStrikeOut}));
  EXPECT_EQ(font.getColor(), 0x0000FF);
}

TEST(Canvas, AssigningAFontReachesTheDevice) {
  TMeasuringCanvas canvas;
  TFont bold;
  bold.setStyle({fsBold});
  canvas.setFont(bold);
  // The plain width 7 plus one for bold, so the canvas measures with the font it was given.
  EXPECT_EQ(extent(canvas, u"a"), 8);
}

}  // namespace
}  // namespace zorva
