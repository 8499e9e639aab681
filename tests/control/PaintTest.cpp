/*
 * Checks what the control draws by painting into a recording canvas and comparing the logged
 * calls. A test usually shows a text, changes runs, options or marks, and paints again; the log is
 * emptied before each such paint, so the checks see only the last one. Text, fills, inversions and
 * pictures are looked up among the calls composed in line bitmaps, while the end-of-text mark and
 * the right line are looked up among those made on the window itself. The later tests cover
 * refused paints, scroll ranges that follow a paint, and drawing on a foreign canvas.
 */
#include <gtest/gtest.h>

#include "PaintFixture.h"
#include "control/PaintPrimitives.h"
#include "text_model/LinesList.h"
#include "text_model/ParAccessors.h"

namespace zorva {
namespace {

using test::PaintFixture;

// The drawn text and its colours, in order.
struct TDrawn {
  UnicodeString Text;
  TColor Font;
  TColor Brush;  // -1: clear brush
  // Lets whole vectors of pieces be compared in one expectation, so a wrong split of the text
  // fails as well as a wrong colour.
  bool operator==(const TDrawn&) const = default;
};

// With a clear brush the stored brush colour has no effect on the output, so it is replaced by -1
// to keep it out of the comparison.
std::vector<TDrawn> drawn(const std::vector<TDrawCall>& calls) {
  std::vector<TDrawn> out;
  for (const TDrawCall& c : calls) out.push_back({c.Text, c.FontColor, c.BrushStyle == bsClear ? -1 : c.BrushColor});
  return out;
}

using PaintColours = PaintFixture;

TEST_F(PaintColours, RunColoursAndTheValuesThatMeanNone) {
  // Zero is ambiguous: 0 for both colours counts as no colours and gives clWindowText, but 0 with
  // a background of -1 is real black text.
  struct Case {
    const char* name;
    TColor fore, back;
    TColor expectFore, expectBack;
  } cases[] = {
      {"set", clRed, clYellow, clRed, clYellow},
      {"-1", -1, -1, clWindowText, -1},
      {"clNone", clNone, clNone, clWindowText, -1},
      {"0/0 carries no colours", 0, 0, clWindowText, -1},
      {"black text on none", 0, -1, 0, -1},
  };
  for (const Case& c : cases) {
    // Loads the text anew, so the run of the case before does not carry over.
    show(u"abcdef");
    setRun(2, 4, colours(c.fore, c.back));
    paint();
    const std::vector<TDrawn> expect{{u"ab", clWindowText, -1}, {u"cd", c.expectFore, c.expectBack},
                                     {u"ef", clWindowText, -1}};
    EXPECT_EQ(drawn(texts()), expect) << c.name;
  }
}

TEST_F(PaintColours, ParagraphColoursAgainstRunColours) {
  show(u"abcd");
  setRun(0, 2, colours(clRed, clYellow));
  ParInfo* par = memo.getIParList().par(0);
  zmsSetParForegnd(par, clBlue);
  zmsSetParBackgnd(par, clGreen);
  paint();
  EXPECT_EQ(drawn(texts()), (std::vector<TDrawn>{{u"ab", clBlue, clYellow}, {u"cd", clBlue, -1}}))
      << "the paragraph's text colour wins; its background gives way to the run's";
  const auto fills = lineCalls(TDrawKind::Fill);
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills.front().FillRGB, ColorToRGB(clGreen)) << "the line is filled with the paragraph background";
  // With this option the run's yellow is dropped: "ab" gets a clear brush, and the green line fill
  // shows behind it.
  memo.setOptions(memo.getOptions() + TZorvaMemoOptions{zmoKeepParBackgnd});
  paint();
  EXPECT_EQ(drawn(texts()), (std::vector<TDrawn>{{u"ab", clBlue, -1}, {u"cd", clBlue, -1}}));
}

TEST_F(PaintColours, JustifiedGapsTakeTheRunBackground) {
  // The 14 visible characters of that line take 98 of the 104 pixels, which leaves 6 to spread
  // over its gaps.
  memo.SetBounds(0, 0, 120, 100);  // 104 pixels for text: the first line is "aaaa bbbb cccc "
  memo.setJustified(true);
  show(u"aaaa bbbb cccc dddd");
  setRun(0, 19, colours(clNone, clYellow));
  paint();
  const auto t = texts();
  ASSERT_GE(t.size(), 2u);
  EXPECT_EQ(t[0].Text, u"aaaa ");
  // The gap runs from the end of the first piece, its space included, to the start of the second.
  // A fill of just that span must exist, or a stripe without the run's colour would remain.
  bool gapFilled = false;
  for (const TDrawCall& f : lineCalls(TDrawKind::Fill))
    gapFilled |= f.Rect.Left == t[0].EndX && f.Rect.Right == t[1].X && f.FillRGB == clYellow;
  EXPECT_GT(t[1].X, t[0].EndX) << "the first line is stretched";
  EXPECT_TRUE(gapFilled) << "the extra pixels after the space have the run's background";
}

TEST_F(PaintColours, SelectionByInversionOrBySelectionColours) {
  show(u"abcdef");
  // The control has no focus here, and a hidden selection would not be drawn at all, as the last
  // step of this test shows.
  memo.setHideSelection(false);
  memo.setSelStart(1);
  memo.setSelLength(2);
  paint();
  auto inverted = lineCalls(TDrawKind::Invert);
  ASSERT_EQ(inverted.size(), 1u);
  // Characters 1 and 2 reach from 8 + 7 = 15 to 8 + 21 = 29. The text is drawn in one piece and
  // the inversion laid over it, whereas selection colours split it into three.
  EXPECT_EQ(inverted[0].Rect, (TRect{15, 0, 29, 14}));
  EXPECT_EQ(drawn(texts()), (std::vector<TDrawn>{{u"abcdef", clWindowText, -1}}));

  memo.setOptions(memo.getOptions() + TZorvaMemoOptions{zmoWindowsSelColors});
  paint();
  EXPECT_TRUE(lineCalls(TDrawKind::Invert).empty());
  bool filled = false;
  for (const TDrawCall& f : lineCalls(TDrawKind::Fill))
    filled |= f.Rect == TRect{15, 0, 29, 14} && f.FillRGB == ColorToRGB(clHighlight);
  EXPECT_TRUE(filled);
  EXPECT_EQ(drawn(texts()), (std::vector<TDrawn>{{u"a", clWindowText, -1},
                                                 {u"bc", clHighlightText, -1},
                                                 {u"def", clWindowText, -1}}));
  memo.setHideSelection(true);
  paint();
  EXPECT_EQ(drawn(texts()), (std::vector<TDrawn>{{u"abcdef", clWindowText, -1}})) << "hidden while unfocused";
}

TEST_F(PaintColours, SelectionOverAParagraphBreakMarksTheBreak) {
  show(u"ab\r\ncd");
  memo.setHideSelection(false);
  // The range 1..5 covers "b", the two characters of the break and "c".
  memo.setSelStart(1);
  memo.setSelLength(4);
  paint();
  const auto inverted = lineCalls(TDrawKind::Invert);
  ASSERT_EQ(inverted.size(), 3u) << "a range on each line and the break mark";
  EXPECT_EQ(inverted[0].Rect, (TRect{15, 0, 22, 14}));
  // The mark follows "b" at 22 and is 7 / 2 + 1 = 4 pixels wide; a third of 14 is 4, so it takes
  // rows 4 to 8.
  EXPECT_EQ(inverted[1].Rect, (TRect{22, 4, 26, 8})) << "half a space and one pixel wide, the middle third";
  memo.setOptions(memo.getOptions() + TZorvaMemoOptions{zmoFullLineSelect});
  paint();
  const auto full = lineCalls(TDrawKind::Invert);
  ASSERT_EQ(full.size(), 2u) << "no break mark";
  EXPECT_EQ(full[0].Rect, (TRect{15, 0, 32767, 14}));
}

TEST_F(PaintColours, HighlightCodeUsesTheHighlightColours) {
  memo.HandleNeeded();
  // Set before the text so that the \x03 characters are read as highlight codes; they switch the
  // colours and are not drawn.
  memo.setStaticFormat(true);
  // The literals are split because b, c and d are hexadecimal digits and would otherwise be read
  // as part of the \x03 escape.
  memo.setText(u"a\x03" u"bc\x03" u"d");
  paint();
  EXPECT_EQ(drawn(texts()), (std::vector<TDrawn>{{u"a", clWindowText, -1},
                                                 {u"bc", clRed, clWindow},
                                                 {u"d", clWindowText, -1}}));
}

TEST_F(PaintColours, KeywordsUpperCaseTouchesOnlyAToZOfKeywordRuns) {
  memo.setApplyKeyWords(false);
  show(u"ab\u00e9z cd");
  DynInfoRec keyword = colours(-1, -1);
  // Marks the run as a keyword by hand. The helper sets Level to -1, so it has to be replaced by 0
  // here, together with the key index.
  keyword.DynStyle = kDynContentDependent;
  keyword.Level = 0;
  keyword.KeyIndex[0] = 0;
  setRun(0, 4, keyword);
  memo.setKeywordsUpperCase(true);
  paint();
  const auto t = texts();
  ASSERT_EQ(t.size(), 2u);
  // The accented letter is part of the run but lies outside A to Z, so it keeps its case; " cd" is
  // outside the run.
  EXPECT_EQ(t[0].Text, u"AB\u00e9Z");
  EXPECT_EQ(t[1].Text, u" cd");
}

using PaintGlyphs = PaintFixture;

TEST_F(PaintGlyphs, NonPrintingCharacters) {
  memo.setShowNonPrintChars(TzmNonPrintChars{zmNPSpace, zmNPTab, zmNPReturn});
  show(u"a b\t\r\n");
  const auto t = texts();
  std::vector<std::pair<UnicodeString, int32_t>> got;
  for (const TDrawCall& c : t) got.push_back({c.Text, c.X});
  // The tab stands at column 3 and leads to column 8, so the first return mark is at 64. The empty
  // last line has a mark of its own at the left margin.
  const int32_t stop = 8 + 8 * 7;  // the first tab stop
  const std::vector<std::pair<UnicodeString, int32_t>> expect{
      {u"a", 8}, {u"\u00b7", 15}, {u"b", 22}, {u"\u00bb", 29}, {u"\u00b6", stop}, {u"\u00b6", 8}};
  EXPECT_EQ(got, expect);
}

TEST_F(PaintGlyphs, TabStopsLieStrictlyBeyondTheTextBeforeThem) {
  memo.setTabStops(4);  // every 28 pixels
  canvas.setCharWidth(u'w', 10);
  show(u"w\tb\r\nxxxx\tb");
  const auto t = texts();
  ASSERT_EQ(t.size(), 4u);
  // The stops are 28 pixels apart, counted from the margin. "w" ends at 10 and goes on to 28;
  // "xxxx" ends exactly on 28 and must still move, or the tab would have no width.
  EXPECT_EQ(t[1].X, 8 + 28) << "a tab at 10 goes to 28";
  EXPECT_EQ(t[3].X, 8 + 56) << "a tab at exactly 28 goes to 56";
}

TEST_F(PaintGlyphs, ZeroTabPitchOrSpaceWidthTakesNoRoom) {
  memo.setTabStops(0);
  show(u"a\tb");
  auto t = texts();
  ASSERT_EQ(t.size(), 2u);
  // With no pitch the "b" follows the "a" directly, at 8 + 7 = 15.
  EXPECT_EQ(t[1].X, 15);
  memo.setTabStops(4);
  canvas.setCharWidth(u' ', 0);
  // The canvas now measures a space as 0 pixels. The window is recreated after that change, and
  // the check of the space width below confirms that the new value is in use.
  memo.RecreateWnd();
  memo.setText(u"a\tb c");
  paint();
  EXPECT_EQ(memo.getSpaceWidth(), 0);
  t = texts();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[1].X, 15);
}

TEST_F(PaintGlyphs, WavyUnderlineEndsOnTheZigzag) {
  show(u"abcd");
  DynInfoRec wavy = colours(-1, -1);
  wavy.DynStyle = 0x08 | 0x10;  // strikeout with highlight: the special underline
  // The run covers three characters, from 8 to 29, so the zigzag has 21 pixels to fill.
  setRun(0, 3, wavy);
  paint();
  std::vector<TDrawCall> lines;
  // Keeps only the red lines, those of the wavy underline, as the log holds each line drawn with
  // any pen.
  for (const TDrawCall& c : lineCalls(TDrawKind::Line))
    if (c.PenColor == clRed) lines.push_back(c);
  ASSERT_FALSE(lines.empty());
  // Amplitude 1 * 3 / 2 + 1 = 2; the line sits at 14 - 2 - 1 = 11.
  EXPECT_EQ(lines.front().From, (TPoint{8, 13}));
  for (const TDrawCall& c : lines) {
    // Each stroke is a diagonal that goes as far down or up as it goes right.
    EXPECT_EQ(std::abs(c.To.Y - c.From.Y), c.To.X - c.From.X);
    EXPECT_GE(c.To.Y, 11);
    EXPECT_LE(c.To.Y, 13);
  }
  // Ten strokes of 2 pixels reach x = 28, back at the lower edge 13. One pixel is left for the
  // eleventh, which gets from 13 to 12.
  EXPECT_EQ(lines.back().To, (TPoint{29, 12})) << "cut half-way up the eleventh stroke";
  WavyLine(canvas, 0, 5, 0, 0);  // an amplitude below 1 still ends
}

using PaintMarks = PaintFixture;

TEST_F(PaintMarks, EndOfTextLineBelowTheLastLine) {
  show(u"");
  auto lines = windowCalls(TDrawKind::Line);
  ASSERT_EQ(lines.size(), 1u);
  // An empty text still has one line, so the mark lies at 14. It spans the whole client width,
  // margins included.
  EXPECT_EQ(lines[0].From, (TPoint{0, 14}));
  EXPECT_EQ(lines[0].To, (TPoint{400, 14}));
  EXPECT_EQ(lines[0].PenColor, clRed);
  memo.getEndOfTextMark().setColor(-1);
  paint();
  EXPECT_TRUE(windowCalls(TDrawKind::Line).empty());
}

TEST_F(PaintMarks, RightLinePositionAndDashStart) {
  canvas.setCharWidth(u' ', 4);
  show(u"x");
  // Switches the end-of-text mark off, as its line is drawn on the window too and would be counted
  // with the right line.
  memo.getEndOfTextMark().setColor(-1);
  memo.setRightLinePos(80);
  paint();
  auto lines = windowCalls(TDrawKind::Line);
  ASSERT_EQ(lines.size(), 1u);
  // A positive position counts in widths of a space, here 4 pixels, which gives 328. The negative
  // one below is a distance in pixels: 8 + 100 = 108.
  EXPECT_EQ(lines[0].From.X, 8 + 80 * 4);
  memo.setRightLinePos(-100);
  memo.getRightLinePen().setStyle(psDash);
  const TRect band{0, 30, 400, 60};
  paint(&band);
  lines = windowCalls(TDrawKind::Line);
  ASSERT_EQ(lines.size(), 1u);
  // The band starts at 30, but the line begins at 24, the last multiple of 24 before it, so dashes
  // painted in separate bands join up.
  EXPECT_EQ(lines[0].From, (TPoint{108, 24})) << "dashes start on the 24-pixel grid";
  EXPECT_EQ(lines[0].To, (TPoint{108, 60}));
}

TEST_F(PaintMarks, BackgroundPictureTiledOrFixed) {
  TBitmap bitmap;
  bitmap.SetSize(150, 20);
  TPicture picture;
  picture.Assign(&bitmap);
  memo.setBackgroundBmp(picture);
  show(u"a\r\nb");
  // The rectangles are parts of the picture, not places on the line. A width of 400 takes two full
  // tiles of 150 and one cut to 100.
  std::vector<TRect> tiles;
  for (const TDrawCall& c : lineCalls(TDrawKind::Bitmap)) tiles.push_back(c.Rect);
  // Line 1 (client top 14) starts at picture row 14 and goes on with row 0 of the next tiles.
  const std::vector<TRect> expect{{0, 0, 150, 14},  {0, 0, 150, 14},  {0, 0, 100, 14},
                                  {0, 14, 150, 20}, {0, 14, 150, 20}, {0, 14, 100, 20},
                                  {0, 0, 150, 8},   {0, 0, 150, 8},   {0, 0, 100, 8}};
  EXPECT_EQ(tiles, expect);
  EXPECT_TRUE(lineCalls(TDrawKind::Fill).empty()) << "tiles cover the line";
  memo.setOptions(memo.getOptions() + TZorvaMemoOptions{zmoFixedBackground});
  paint();
  const auto fixed = lineCalls(TDrawKind::Bitmap);
  ASSERT_EQ(fixed.size(), 2u);
  EXPECT_EQ(fixed[1].Rect, (TRect{0, 14, 150, 20})) << "the picture rows behind the window row";
  EXPECT_EQ(lineCalls(TDrawKind::Fill).size(), 2u) << "a smaller picture gets the colour behind it";
}

TEST_F(PaintMarks, APaintWhileLockedComesWhenTheLockGoes) {
  show(u"abc");
  memo.BeginUpdate();
  paint();
  EXPECT_TRUE(texts().empty());
  memo.EndUpdate();
  // Calls PumpMessages and not paint(), because paint() would invalidate the control itself and
  // hide a missing repaint request.
  factory.PumpMessages();
  EXPECT_EQ(texts().size(), 1u);
}

TEST_F(PaintMarks, APaintRefusedWhileFormattingComesAfterIt) {
  show(u"abc\r\ndef");
  THeadlessHost& host = *THeadlessHostFactory::HostOf(memo);
  // A progress handler that lets the application repaint while the lines are being formatted.
  int calls = 0;
  memo.OnProgress = [&](TObject*) {
    // Only the first progress call repaints; any later ones are just counted.
    if (calls++ > 0) return;
    memo.Invalidate();
    factory.PumpMessages();
    // Forgets the requests made so far, so the full-window request found below must have come
    // after the refused paint.
    host.clearInvalidations();
  };
  memo.FormatNow(0, 1, true, true);
  // The handler refers to local variables of this test, so it must not stay on the control after
  // they are gone.
  memo.OnProgress = nullptr;
  ASSERT_GE(calls, 1);
  bool whole = false;
  for (const auto& request : host.getInvalidations()) whole = whole || request.Rect == memo.getClientRect();
  EXPECT_TRUE(whole) << "the paint refused while formatting is asked for again";
}

// A paint that lays out paragraphs whose lines changed (here by a bold run set straight in
// the store) moves or widens the lines: the scroll ranges follow once the paint is over.
TEST_F(PaintMarks, APaintThatChangesTheLinesSetsTheScrollRanges) {
  // A bold character is 7 + 3 = 10 pixels wide, so the same paragraph needs more room, and more
  // lines when it wraps.
  canvas.setBoldExtra(3);
  memo.setUpdateMode(umOnNeed);
  const UnicodeView paragraph = u"words that wrap over two lines, or three in bold, and are wider than the view here\r\n";
  UnicodeString text;
  for (int par = 0; par < 40; ++par) text += paragraph;
  // Unlike the fixture's setRun, this does not call EndModifications, so laying out the changed
  // lines is left to the next paint.
  const auto makeBold = [&] {
    TZorvaNavigator from(&memo), to(&memo);
    from.setPos(0);
    to.setPos(memo.getCharCount());
    DynInfoRec bold;
    bold.DynStyle = kDynActive | 0x01;
    SetDynStyleP(memo.getIParList(), from, to, bold, true, true);
  };
  const auto bar = [&](TScrollBarKind kind) { return THeadlessHostFactory::HostOf(memo)->getScrollBar(kind).Max(); };
  // Reads the stored width of the first paragraph's first line, which shows whether a paint has
  // laid it out anew.
  const auto firstLineWidth = [&] {
    TLinesList lines;
    lines.LLPar = memo.getIParList().par(0);
    return lines.GetItem(0).LineWidth;
  };

  memo.setWordWrap(true);
  show(text);
  const int32_t lh = memo.getLineHeightRT();
  const int32_t linesBefore = memo.getIParList().fVisibleLineCount;
  ASSERT_EQ(bar(TScrollBarKind::sbVertical), linesBefore * lh);
  makeBold();
  paint();
  const int32_t lines = memo.getIParList().fVisibleLineCount;
  ASSERT_GT(lines, linesBefore) << "the paint laid the bold lines out";
  EXPECT_EQ(bar(TScrollBarKind::sbVertical), lines * lh);

  memo.setWordWrap(false);
  memo.setScrollBars(ssBoth);
  // Loads the plain text again, so the bold run of the first half is gone before the widths are
  // measured.
  show(text);
  const int32_t widthBefore = firstLineWidth(), barBefore = bar(TScrollBarKind::sbHorizontal);
  ASSERT_GT(widthBefore, memo.getClientWidth());
  makeBold();
  paint();
  ASSERT_GT(firstLineWidth(), widthBefore) << "the paint laid the bold lines out";
  // Compares the growth and not the range itself, so a constant part of the range, such as the
  // margins, drops out.
  EXPECT_EQ(bar(TScrollBarKind::sbHorizontal) - barBefore, firstLineWidth() - widthBefore);
}

TEST_F(PaintMarks, EraseBackgroundIsHandledWithoutDrawing) {
  show(u"abc");
  canvas.ClearDrawLog();
  // A result of 1 tells the system that the background is taken care of, so it does not erase the
  // window before the paint.
  EXPECT_EQ(memo.Perform(WM_ERASEBKGND), 1);
  EXPECT_TRUE(canvas.DrawLog().empty());
}

TEST_F(PaintMarks, FontChangeTellsListeners) {
  struct : IzmsNotify {
    int count = 0;
    void Notify(TComponent*, TzmEvents e) override { count += e.contains(zmeFontChanged); }
  } listener;
  memo.getNotifyList().Add(&listener);
  show(u"abc");
  memo.getFont().setHeight(-20);
  // The listener was there before the text was shown, so a count of 1 means that only the height
  // change told it, and only once.
  EXPECT_EQ(listener.count, 1);
  EXPECT_EQ(memo.getLineHeightRT(), 14) << "the measuring canvas decides the height";
  // The listener is a local object and is destroyed before the control, so the list must let go of
  // it first.
  memo.getNotifyList().Remove(&listener);
}

TEST_F(PaintMarks, DrawLinesOnAForeignCanvas) {
  show(u"ab\r\ncd\r\nef");
  TRecordingCanvas printer;
  printer.Logging = false;
  memo.DrawLines(1, 2, printer, {100, 50}, 20.5f);
  const auto t = printer.CallsOf(TDrawKind::Text, 0);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].Text, u"cd");
  EXPECT_EQ(t[0].X, 108);
  EXPECT_EQ(t[0].Baseline, 60);
  EXPECT_EQ(t[1].Baseline, 50 + 20 + 10) << "20.5 rounds to the even 20";
  EXPECT_TRUE(printer.CallsOf(TDrawKind::Fill, 0).empty()) << "no background on a foreign canvas";
}

}  // namespace
}  // namespace zorva
