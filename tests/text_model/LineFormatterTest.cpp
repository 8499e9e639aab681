#include <gtest/gtest.h>

#include <array>
#include <random>

#include "platform/headless/MeasuringCanvas.h"
#include "text_model/DynRecords.h"
#include "text_model/DynStyle.h"
#include "text_model/ExtFontStyles.h"
#include "text_model/FormatCache.h"
#include "text_model/LineFormatter.h"
#include "text_model/LinesList.h"
#include "text_model/ParAccessors.h"
#include "text_model/TextBuffer.h"
#include "EditFixture.h"
#include "FakeMemo.h"
#include "StoreFixture.h"

namespace zorva {
namespace {

using test::TFakeMemo;

struct ReformatResult {
  int32_t StartLine = 0, LastLine = 0, LineChange = 0, LineCount = 0;
};

// A control with no margins and a canvas of 10 pixels per character (spaces too).
class Formatting : public ::testing::Test {
 protected:
  Formatting() {
    DiscardFormatCache();  // nothing measured on an earlier canvas at this address
    memo.LeftMargin = memo.RightMargin = 0;
    memo.SpaceWidth = 10;
    canvas.setDefaultWidth(10);
    memo.OnSetupFont = [](TCanvas& c, int32_t ext) { c.getFont().setStyle(TFontStyles::fromBits(ext & 0x0F)); };
  }

  ParInfo* par(int32_t i = 0) { return memo.Store.getParPointers(i); }

  ReformatResult reformat(int32_t width, int32_t parNb = 0, int32_t startLine = 0, bool complete = true) {
    ReformatResult r;
    r.StartLine = startLine;
    ReformatParP(memo, &canvas, true, width, nullptr, parNb, r.StartLine, r.LastLine, complete, r.LineChange,
                 r.LineCount);
    return r;
  }

  // Formats every paragraph completely and renumbers, as the control's pipeline does.
  void formatAll(int32_t width) {
    int32_t line = 0;
    for (int32_t i = 0; i < memo.Store.getCount(); ++i) {
      memo.Store.setStartLine(i, line);
      line += reformat(width, i).LineCount;
    }
    memo.Store.fTrueLineCount = memo.Store.fVisibleLineCount = line;
    test::expectValid(memo.Store);
  }

  std::vector<LineInfo> lines(int32_t i = 0) {
    TLinesList view;
    view.LLPar = par(i);
    std::vector<LineInfo> out;
    for (int32_t l = 0; l < view.getCount(); ++l) out.push_back(view.GetItem(l));
    return out;
  }

  std::vector<UnicodeString> lineTexts(int32_t i = 0) {
    const UnicodeString text = test::parText(memo.Store, i);
    std::vector<UnicodeString> out;
    for (const LineInfo& l : lines(i)) out.push_back(text.substr(l.Start, l.Stop - l.Start));
    return out;
  }

  TFakeMemo memo;
  TMeasuringCanvas canvas;
};

using Texts = std::vector<UnicodeString>;

// ---------------------------------------------------------------- breaking

TEST_F(Formatting, WithoutWrapEveryParagraphIsOneLine) {
  memo.WordWrap = false;
  memo.setText(u"aaaa bbbb cccc dddd\r\n\r\nxx");
  formatAll(50);
  EXPECT_EQ(lineTexts(0), Texts{u"aaaa bbbb cccc dddd"});
  EXPECT_EQ(lines(0)[0].LineWidth, 190);
  EXPECT_EQ(lineTexts(1), Texts{u""});
  EXPECT_EQ(memo.FormatState.MaxLineWidth, 190);
  EXPECT_EQ(memo.FormatState.MaxLineNumber, 0);
}

TEST_F(Formatting, WrappedLinesCarryWidthsSpacesAndJustificationStart) {
  memo.setText(u"aa bb cc dd");
  formatAll(50);
  ASSERT_EQ(lineTexts(), (Texts{u"aa bb ", u"cc dd"}));
  const auto l = lines();
  EXPECT_EQ(l[0].LineWidth, 50);
  EXPECT_EQ(l[0].TotalWidth, 60);
  EXPECT_EQ(l[0].Spaces, 1);  // the trailing space is not stretched
  EXPECT_EQ(l[0].JustifyStart, 0);
  // The last line: full width, nothing to stretch.
  EXPECT_EQ(l[1].LineWidth, 50);
  EXPECT_EQ(l[1].TotalWidth, 50);
  EXPECT_EQ(l[1].Spaces, 0);
  EXPECT_EQ(l[1].JustifyStart, 11);
}

TEST_F(Formatting, TrailingBlanksStayOnTheirLineAndLinesNeverStartWithBlanks) {
  memo.setText(u"  aa    bb");
  formatAll(50);
  EXPECT_EQ(lineTexts(), (Texts{u"  aa    ", u"bb"}));
  EXPECT_EQ(lines()[0].LineWidth, 40);
  EXPECT_EQ(lines()[0].TotalWidth, 80);
  EXPECT_EQ(lines()[0].Spaces, 2);  // the leading ones
}

TEST_F(Formatting, AWordWiderThanTheLineIsCutKeepingAtLeastOneCharacter) {
  memo.setText(u"abcdefghij");
  formatAll(35);
  EXPECT_EQ(lineTexts(), (Texts{u"abc", u"def", u"ghi", u"j"}));
  const auto cut = lines();
  for (const LineInfo& l : std::vector<LineInfo>(cut.begin(), cut.end() - 1)) {
    EXPECT_EQ(l.LineWidth, 30);
    EXPECT_EQ(l.TotalWidth, 30);
    EXPECT_EQ(l.Spaces, 0);
    EXPECT_EQ(l.JustifyStart, l.Stop);
  }
  formatAll(5);
  EXPECT_EQ(lines().size(), 10u);
  memo.setText(u"xx abcdefghij y");
  formatAll(35);
  EXPECT_EQ(lineTexts(), (Texts{u"xx ", u"abc", u"def", u"ghi", u"j y"}));
}

TEST_F(Formatting, CuttingNeverSplitsASurrogatePair) {
  const UnicodeString face = u"\U0001F600";
  canvas.setCharWidth(face[0], 6);
  canvas.setCharWidth(face[1], 4);
  memo.setText(u"a" + face + face + face);
  formatAll(25);  // "a" + half a face would fit 16
  EXPECT_EQ(lineTexts(), (Texts{u"a" + face, face + face}));
  formatAll(5);
  EXPECT_EQ(lineTexts(), (Texts{u"a", face, face, face}));
}

TEST_F(Formatting, WordWrapCharactersAllowABreakAfterThem) {
  memo.WordWrapChars = u"-";
  memo.setText(u"well-known");
  formatAll(60);
  EXPECT_EQ(lineTexts(), (Texts{u"well-", u"known"}));
  EXPECT_LT(lines()[0].JustifyStart, lines()[0].Stop);  // a break, not a cut
}

TEST_F(Formatting, TabsGoToTheNextStopStrictlyBeyondX) {
  const struct {
    int32_t tabStops, spaceWidth;
    UnicodeString text;
    int32_t width;
  } cases[] = {
      {4, 10, u"\tx", 50},       // from 0 to the first stop, 40
      {4, 10, u"aaaa\tx", 90},   // exactly on a stop: the next one
      {-40, 10, u"a\tx", 50},    // every 40 pixels
      {0, 10, u"a\tx", 20},      // no width
      {4, 0, u"a\tx", 20},       // a zero space width gives no pitch
  };
  memo.WordWrap = false;
  for (const auto& c : cases) {
    memo.TabStops = c.tabStops;
    memo.SpaceWidth = c.spaceWidth;
    memo.setText(c.text);
    formatAll(1000);
    EXPECT_EQ(lines()[0].LineWidth, c.width) << c.tabStops << " " << c.spaceWidth;
  }
}

TEST_F(Formatting, SpacesAfterTheLastTabAreTheJustifiableOnes) {
  memo.TabStops = 4;
  memo.setText(u"a b\tc d e f");
  formatAll(90);  // "a b" tab to 40, "c d e" to 90, "f" overflows
  ASSERT_EQ(lineTexts(), (Texts{u"a b\tc d e ", u"f"}));
  EXPECT_EQ(lines()[0].JustifyStart, 3);
  EXPECT_EQ(lines()[0].Spaces, 2);
}

TEST_F(Formatting, ColumnModeCountsCharactersButNotStyleCodes) {
  memo.ColumnWrap = 10;
  memo.Store.setStaticFormat(true);
  memo.setText(u"abcde\x02" u"fghij klm");
  formatAll(3);  // the pixel width does not matter
  EXPECT_EQ(lineTexts(), (Texts{u"abcde\x02" u"fghij ", u"klm"}));
  EXPECT_EQ(lines()[0].LineWidth, 10);
  EXPECT_EQ(lines()[1].StartAttrib, TZorvaFontStyles{zfsBold});
  EXPECT_TRUE(canvas.Log.empty());
  memo.setText(u"abcdefghijklm");
  formatAll(3);
  EXPECT_EQ(lineTexts(), (Texts{u"abcdefghij", u"klm"}));
}

// ---------------------------------------------------------------- wrap width

TEST_F(Formatting, WrapWidthFollowsSettings) {
  memo.setText(u"x");
  const struct {
    bool wordWrap;
    TAlignment alignment;
    int32_t columnWrap;
    bool noWrap;
    int32_t expected;
  } cases[] = {
      {true, taLeftJustify, 0, false, 100 - 8 - 6}, {true, taLeftJustify, 12, false, 12},
      {true, taLeftJustify, -300, false, 300},      {false, taCenter, 0, false, 86},
      {false, taLeftJustify, 0, false, kNoWrapWidth - 6}, {true, taLeftJustify, 0, true, kNoWrapWidth},
  };
  memo.LeftMargin = 8;
  memo.RightMargin = 6;
  for (const auto& c : cases) {
    memo.WordWrap = c.wordWrap;
    memo.Alignment = c.alignment;
    memo.ColumnWrap = c.columnWrap;
    par()->ParState.set(zmpNoWrap, c.noWrap);
    EXPECT_EQ(WrapWidth(memo, par(), 100), c.expected);
  }
  memo.WordWrap = true;
  memo.ColumnWrap = 0;
  par()->ParState.exclude(zmpNoWrap);
  EXPECT_EQ(WrapWidth(memo, par(), 5), 1);
}

// ---------------------------------------------------------------- fonts and measuring

TEST_F(Formatting, StyleCodesAndDynamicRunsSwitchTheMeasuringFont) {
  memo.Store.setStaticFormat(true);
  memo.WordWrap = false;
  memo.setText(u"ab\x02" u"cd\x02 ef gh");
  DynInfoRec bold;
  bold.DynStyle = kDynActive | 0x01;
  TDynInfoArray runs;
  runs.PushBack(bold, 10);
  SetParDyns(par(), runs);
  formatAll(1000);
  // ab 20, cd bold 22, space 10, ef 20, space 10, gh bold run 22
  EXPECT_EQ(lines()[0].LineWidth, 104);
  const std::vector<UnicodeString> expected = {u"ab", u"cd", u"ef", u"gh"};
  std::vector<UnicodeString> measured;
  for (const auto& run : canvas.Log)
    if (run.Text.find(u' ') == UnicodeString::npos) measured.push_back(run.Text);
  EXPECT_EQ(measured, expected);  // one call per segment, never per character
}

TEST_F(Formatting, RunIndexAtLineStartCountsRunsStrictlyBefore) {
  memo.setText(u"aaaa bbbb cccc");
  TDynInfoArray runs;
  runs.PushBack(DynInfoRec{}, 2);
  runs.PushBack(DynInfoRec{}, 5);  // exactly at the second line's start
  SetParDyns(par(), runs);
  formatAll(50);
  ASSERT_EQ(lineTexts(), (Texts{u"aaaa ", u"bbbb ", u"cccc"}));
  EXPECT_EQ(lines()[0].StartDynNb, 0u);
  EXPECT_EQ(lines()[1].StartDynNb, 1u);
  EXPECT_EQ(lines()[2].StartDynNb, 2u);
}

TEST_F(Formatting, SpaceKerningIsMeasuredAndTakenOncePerWord) {
  canvas.setKerning(u' ', u' ', -2);  // one space 10, two 18
  canvas.setKerning(u'A', u'V', -3);
  memo.WordWrap = false;
  memo.setText(u"AV  cd");
  formatAll(1000);
  EXPECT_EQ(memo.FormatState.RunningSpaceWidth, 8);
  EXPECT_EQ(memo.FormatState.SpaceKern, 2);
  EXPECT_EQ(lines()[0].LineWidth, (17 - 2) + 8 + 8 + (20 - 2));
}

TEST_F(Formatting, FailedMeasurementsNeitherThrowNorBreakTheLines) {
  canvas.FailNextExtents(1);  // the space pair
  memo.setText(u"aaaa bbbb cccc");
  formatAll(60);
  EXPECT_EQ(memo.FormatState.RunningSpaceWidth, 1);
  EXPECT_EQ(memo.FormatState.SpaceKern, 0);
  EXPECT_EQ(lineTexts(), (Texts{u"aaaa ", u"bbbb ", u"cccc"}));

  canvas.FailExtentsOf(u"bbbb");  // counts no width
  formatAll(60);
  EXPECT_EQ(lineTexts(), (Texts{u"aaaa bbbb ", u"cccc"}));
}

TEST_F(Formatting, NoExtentCallExceedsTheOneShotLimit) {
  memo.MaxOneShotChars = 4;
  memo.WordWrap = false;
  const UnicodeString face = u"\U0001F600";
  memo.setText(u"abc" + face + u"defghij");
  formatAll(1000);
  for (const auto& run : canvas.Log) {
    EXPECT_LE(run.Text.size(), 4u);
    EXPECT_FALSE(run.Text.back() == face[0]) << "split pair";
  }
  EXPECT_EQ(GetTextWidth(canvas, u"abcdefghij", 10, 4), 100);
  EXPECT_EQ(GetTextWidth(canvas, u"abc", 0, 4), 0);
  EXPECT_EQ(GetTextWidth(canvas, u"abc", -3, 4), 0);
}

// The space pair is measured when a paragraph's font is selected, unless the canvas still has
// the font it was measured in last; a failed measurement is tried again.
TEST_F(Formatting, TheSpacePairIsMeasuredAgainOnlyAfterAFontChange) {
  const auto pairMeasurements = [&] {
    size_t n = 0;
    for (const auto& run : canvas.Log) n += run.Text == u" " || run.Text == u"  ";
    canvas.Log.clear();
    return n;
  };
  canvas.setKerning(u' ', u' ', -2);
  memo.setText(u"aa bb\r\ncc dd\r\nee");
  formatAll(1000);
  EXPECT_EQ(pairMeasurements(), 2u);
  formatAll(1000);
  EXPECT_EQ(pairMeasurements(), 0u);
  EXPECT_EQ(memo.FormatState.RunningSpaceWidth, 8);
  EXPECT_EQ(lines(1)[0].LineWidth, 20 + 8 + 20 - 2 * 2);

  canvas.getFont().setHeight(-30);  // another font: the canvas's font generation moves on
  formatAll(1000);
  EXPECT_EQ(pairMeasurements(), 2u);

  memo.Store.setStaticFormat(true);
  memo.setText(u"aa \x02" u"bb\x02 cc");  // regular (as before), bold, regular
  formatAll(1000);
  EXPECT_EQ(pairMeasurements(), 4u);
  EXPECT_EQ(lines()[0].LineWidth, (20 - 2) + 8 + (22 - 2) + 8 + (20 - 2));

  canvas.FailNextExtents(1);
  DiscardFormatCache();
  memo.Store.setStaticFormat(false);
  memo.setText(u"aa bb\r\ncc dd");
  formatAll(1000);
  EXPECT_EQ(pairMeasurements(), 1u + 2u);  // the failed one is not kept: the next paragraph measures
  EXPECT_EQ(memo.FormatState.RunningSpaceWidth, 8);
  EXPECT_EQ(lines(1)[0].LineWidth, 20 + 8 + 20 - 2 * 2);
}

// Formatting takes a shorter path for spaces and words of plain characters when there are no
// word-wrap characters. A word-wrap character the text never contains changes no break, so
// formatting with one must give the same lines, through the general phases only: random
// paragraphs with tabs, style codes, other control characters, surrogate pairs, words wider
// than the line, dynamic runs, small measuring pieces and checkpoints of long lines, formatted
// whole and after an edit, in pixel and column mode.
TEST(PlainWords, GiveTheLinesTheGeneralPhasesGive) {
  static const UnicodeString pieces[] = {u"a",  u"ab", u"iW", u"word", u" ",    u" ",
                                         u"  ", u"\t", u"\x02", u"\x05", u"\xD83D\xDE00", u"abababababab"};
  std::mt19937 rng(4242);
  const auto pick = [&](int32_t n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };
  TMeasuringCanvas canvas;
  canvas.Logging = false;
  canvas.setCharWidth(u'i', 3);
  canvas.setCharWidth(u'W', 17);
  canvas.setKerning(u' ', u' ', -1);
  canvas.setKerning(u'a', u'b', -2);
  for (int round = 0; round < 300; ++round) {
    DiscardFormatCache();
    const bool longLine = round % 25 == 0;
    UnicodeString text;
    for (int n = longLine ? 9000 : pick(60); n > 0; --n) text += pieces[pick(std::size(pieces))];
    if (longLine) {
      ASSERT_GE(text.size(), static_cast<size_t>(kCheckpointMinLength));
    }
    if (pick(3) == 0) text += u"\r\n" + text.substr(0, text.size() / 2);
    const bool staticFormat = pick(2) == 0;
    const bool wordWrap = !longLine && pick(4) != 0;
    const int32_t columnWrap = pick(4) == 0 ? 3 + pick(20) : 0;
    const int32_t tabStops = std::array{3, 0, -40}[static_cast<size_t>(pick(3))];
    const int32_t oneShot = pick(3) == 0 ? 2 + pick(6) : 4096;
    const int32_t width = 5 + pick(300);
    TDynInfoArray runs;
    for (int32_t at = pick(12); at < static_cast<int32_t>(text.size()) / 2; at += 1 + pick(12)) {
      DynInfoRec run;
      run.DynStyle = static_cast<uint8_t>(pick(2) == 0 ? kDynActive | 0x01 : 0);
      runs.PushBack(run, at);
    }
    const auto format = [&](const UnicodeString& wrapChars) {
      TFakeMemo memo;
      memo.WordWrapChars = wrapChars;
      memo.Store.setStaticFormat(staticFormat);
      memo.WordWrap = wordWrap;
      memo.ColumnWrap = columnWrap;
      memo.TabStops = tabStops;
      memo.MaxOneShotChars = oneShot;
      memo.SpaceWidth = 7;
      memo.setText(text);
      SetParDyns(memo.Store.par(0), runs);
      test::formatPending(memo, canvas, width);
      auto whole = test::allLines(memo.Store);
      auto at = static_cast<int32_t>(text.size() - text.size() / 8);
      if (at > 0 && text[static_cast<size_t>(at - 1)] == u'\r') --at;
      test::replaceRange(memo, at, at, u"ab a");
      test::formatPending(memo, canvas, width);
      test::expectValid(memo.Store);
      return std::pair{whole, test::allLines(memo.Store)};
    };
    ASSERT_TRUE(format(u"") == format(u"\xFFFF")) << "round " << round;
  }
}

TEST(ExtFontStyles, DynamicRunsReplaceTheStaticStyle) {
  const TZorvaFontStyles boldFont{zfsBold};
  EXPECT_EQ(AttrToExtFontStyles(boldFont, TZorvaFontStyles{zfsBold, zfsItalic}, 0), 0x02);
  EXPECT_EQ(AttrToExtFontStyles({}, TZorvaFontStyles{zfsHighlight}, 0x05), 0x10);  // inactive run
  EXPECT_EQ(AttrToExtFontStyles(boldFont, TZorvaFontStyles{zfsItalic}, 0x80 | 0x44), 0x04);
  EXPECT_EQ(AttrToExtFontStyles({}, {}, 0x80 | 0x18 | 0x21), 0x80 | 0x21);  // special underline
  EXPECT_EQ(AttrToExtFontStyles({}, {}, 0x0300 | 0x80 | 0x02), 0x0302);
}

// ---------------------------------------------------------------- records

TEST_F(Formatting, ParagraphsTurnExtendedOnlyWhenTheCompactFormCannotHoldThem) {
  memo.setText(u"short\r\naaaa bbbb\r\n" + UnicodeString(7000, u'x'));
  memo.WordWrap = false;
  formatAll(50);
  EXPECT_FALSE(par(0)->extended());
  EXPECT_FALSE(par(1)->extended());
  EXPECT_TRUE(par(2)->extended());  // 70000 pixels do not fit 16 bits
  memo.WordWrap = true;
  formatAll(50);
  EXPECT_TRUE(par(1)->extended());
  EXPECT_EQ(lines(1).size(), 2u);
  memo.WordWrap = false;
  formatAll(50);
  EXPECT_EQ(lines(1).size(), 1u);
  EXPECT_EQ(lines(1)[0].LineWidth, 90);
}

TEST_F(Formatting, WithoutCanvasAParagraphIsOneLineOfNoWidth) {
  memo.Store.setStaticFormat(true);
  memo.setText(u"aaaa bbbb cccc");
  formatAll(50);
  SetStartAttrib(par(), {zfsItalic});
  ReformatResult r;
  ReformatParP(memo, nullptr, true, 50, nullptr, 0, r.StartLine, r.LastLine, true, r.LineChange, r.LineCount);
  EXPECT_EQ(r.LineChange, -2);
  EXPECT_EQ(r.LineCount, 1);
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0].Stop, 14);
  EXPECT_EQ(lines()[0].LineWidth, 0);
  EXPECT_EQ(lines()[0].JustifyStart, 14);
  EXPECT_EQ(GetStartAttrib(par()), TZorvaFontStyles{zfsItalic});
}

TEST_F(Formatting, KeywordMatchingRunsOnceBeforeTheFirstFormat) {
  memo.KeywordsActive = true;
  std::vector<int32_t> matched;
  memo.OnApplyKeywords = [&](int32_t p) { matched.push_back(p); };
  memo.setText(u"a\r\nb");
  formatAll(50);
  formatAll(50);
  EXPECT_EQ(matched, (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(par(1)->ParState.contains(zmpFormatted));
  EXPECT_TRUE(par(1)->ParState.contains(zmpKeywDone));
}

// ---------------------------------------------------------------- partial formatting

// Replaces text[from, to) of paragraph 0 by insert and adjusts its line records as insertion
// does: from lies on line l1 and to on line l2; line l1 then stops after the inserted text,
// lines between become empty there, line l2 starts there and later lines move.
void editInPlace(TFakeMemo& memo, int32_t from, int32_t to, UnicodeView insert, int32_t l1, int32_t l2) {
  ParInfo* p = memo.Store.getParPointers(0);
  UnicodeString text = test::parText(memo.Store, 0);
  text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), insert);
  MakeOwnTextBuffer(&memo.Store, 0, p);
  FreeTextBuffer(p->ParText);
  p->ParText = nullptr;
  if (!text.empty()) {
    p->ParText = AllocTextBuffer(static_cast<int32_t>(text.size()) + 1);
    std::copy(text.begin(), text.end(), p->ParText);
    p->ParText[text.size()] = 0;
  }
  const int32_t change = static_cast<int32_t>(insert.size()) - (to - from);
  const int32_t joint = from + static_cast<int32_t>(insert.size());
  SetParLength(p, static_cast<int32_t>(text.size()));
  memo.Store.fTextLen += change;
  TLinesList view;
  view.LLPar = p;
  for (int32_t l = l1; l < view.getCount(); ++l) {
    LineInfo info = view.GetItem(l);
    if (l1 < l2 && l < l2) {
      if (l > l1) info.Start = joint;
      info.Stop = joint;
    } else if (l == l2) {
      if (l1 < l2) info.Start = joint;
      info.Stop += change;
    } else {
      info.Start += change;
      info.Stop += change;
      info.JustifyStart += change;
    }
    if (l == 0) SetFirstLine(p, info);
    else view.SetItem(l, info);
  }
}

void editInPlace(TFakeMemo& memo, int32_t from, int32_t to, UnicodeView insert, int32_t line) {
  editInPlace(memo, from, to, insert, line, line);
}

int32_t lineOf(const std::vector<LineInfo>& lines, int32_t offset) {
  int32_t l = 0;
  while (l + 1 < static_cast<int32_t>(lines.size()) && lines[static_cast<size_t>(l)].Stop <= offset) ++l;
  return l;
}

TEST_F(Formatting, ASpaceTypedAtALineStartHangsOnThePreviousLine) {
  memo.setText(u"aaaa bbbb");
  formatAll(50);
  editInPlace(memo, 5, 5, u" ", 1);
  const auto r = reformat(50, 0, 1, false);
  EXPECT_EQ(lineTexts(), (Texts{u"aaaa  ", u"bbbb"}));
  EXPECT_EQ(lines()[0].TotalWidth, 60);
  EXPECT_EQ(r.StartLine, 0);
}

TEST_F(Formatting, ShorteningAWordLetsItJoinThePreviousLine) {
  memo.setText(u"aaaa bbbb cccc dd");
  formatAll(120);
  ASSERT_EQ(lineTexts(), (Texts{u"aaaa bbbb ", u"cccc dd"}));
  editInPlace(memo, 10, 12, u"", 1);
  const auto r = reformat(120, 0, 1, false);
  EXPECT_EQ(lineTexts(), (Texts{u"aaaa bbbb cc ", u"dd"}));
  EXPECT_EQ(lines()[0].Spaces, 2);
  EXPECT_EQ(r.StartLine, 0);
  EXPECT_EQ(r.LineChange, 0);
}

TEST_F(Formatting, PartialFormattingStopsWhereTheOldBreaksResume) {
  UnicodeString text;
  for (int i = 0; i < 40; ++i) text += u"abcd ";
  memo.setText(text);
  formatAll(100);  // two words per line, 20 lines
  editInPlace(memo, 51, 52, u"X", 5);
  const auto r = reformat(100, 0, 5, false);
  EXPECT_EQ(r.StartLine, 5);
  EXPECT_LE(r.LastLine, 7);
  EXPECT_EQ(r.LineChange, 0);
  EXPECT_EQ(r.LineCount, 20);
  test::expectValid(memo.Store);
}

// Random paragraphs: formatting from an edited line with early stop must give the lines
// formatting from scratch gives.
TEST_F(Formatting, IncrementalFormattingMatchesFormattingFromScratch) {
  std::mt19937 rng(12345);
  const char16_t alphabet[] = {u'a', u'b', u'i', u'W', u' ', u' ', u'\t', u'-', 2, u'e'};
  memo.WordWrapChars = u"-";
  memo.TabStops = 3;
  memo.Store.setStaticFormat(true);
  canvas.setCharWidth(u'i', 3);
  canvas.setCharWidth(u'W', 17);
  TFakeMemo fresh;
  fresh.LeftMargin = fresh.RightMargin = 0;
  fresh.SpaceWidth = memo.SpaceWidth;
  fresh.WordWrapChars = memo.WordWrapChars;
  fresh.TabStops = memo.TabStops;
  fresh.Store.setStaticFormat(true);
  fresh.OnSetupFont = memo.OnSetupFont;
  for (int round = 0; round < 600; ++round) {
    UnicodeString text;
    const int length = std::uniform_int_distribution<int>(0, 80)(rng);
    for (int i = 0; i < length; ++i) text += alphabet[rng() % std::size(alphabet)];
    const int32_t width = std::uniform_int_distribution<int32_t>(5, 150)(rng);
    memo.setText(text);
    formatAll(width);
    // An edit within one display line or across several.
    const auto before = lines();
    const int32_t from = static_cast<int32_t>(rng() % (text.size() + 1));
    const int32_t span = round % 2 == 0 ? 3 : 30;
    const int32_t to = std::min<int32_t>(from + static_cast<int32_t>(rng() % span), static_cast<int32_t>(text.size()));
    const int32_t l1 = lineOf(before, from), l2 = lineOf(before, to);
    UnicodeString insert;
    for (int i = static_cast<int>(rng() % 4); i > 0; --i) insert += alphabet[rng() % std::size(alphabet)];
    editInPlace(memo, from, to, insert, l1, l2);
    const auto r = reformat(width, 0, l1, false);
    memo.Store.fTrueLineCount = memo.Store.fVisibleLineCount = r.LineCount;
    test::expectValid(memo.Store);

    fresh.setText(test::parText(memo.Store, 0));
    int32_t s = 0, last = 0, change = 0, count = 0;
    ReformatParP(fresh, &canvas, true, width, nullptr, 0, s, last, true, change, count);
    TLinesList view;
    view.LLPar = fresh.Store.getParPointers(0);
    const auto got = lines();
    ASSERT_EQ(got.size(), static_cast<size_t>(view.getCount())) << "round " << round;
    for (size_t l = 0; l < got.size(); ++l) {
      LineInfo want = view.GetItem(static_cast<int32_t>(l));
      want.TotalColumns = got[l].TotalColumns;
      ASSERT_EQ(got[l], want) << "round " << round << " line " << l;
    }
  }
}

// ---------------------------------------------------------------- checkpoints of long lines

// A document with long paragraphs on a canvas with kerning (a space pair kerns too, so every
// word subtracts a space kern). Each test starts and ends with no checkpoints kept.
class LongLines : public ::testing::Test {
 protected:
  LongLines() {
    DiscardFormatCache();
    memo.Store.setStaticFormat(true);
    memo.WordWrapChars = u"-";
    memo.TabStops = 3;
    memo.SpaceWidth = 7;
    canvas.Logging = false;
    canvas.setCharWidth(u'i', 3);
    canvas.setKerning(u'w', u'o', -2);
    canvas.setKerning(u'o', u'r', 1);
    canvas.setKerning(u' ', u' ', -1);
  }
  ~LongLines() override { DiscardFormatCache(); }

  static UnicodeString words(size_t units, bool tabs = true) {
    static const char16_t* pieces[] = {u"word ", u"io ", u"wo-ri ", u"\x02bold\x02 ", u"  two ", u"tab\tx "};
    const size_t kinds = std::size(pieces) - (tabs ? 0 : 1);
    UnicodeString text;
    for (size_t i = 0; text.size() < units; ++i) text += pieces[(i * 5 + i / 7) % kinds];
    return text;
  }

  void load(const UnicodeString& text, int32_t width) {
    width_ = width;
    memo.setText(text);
    test::formatPending(memo, canvas, width_);
  }
  void edit(int32_t a, int32_t b, UnicodeView text) {
    test::replaceRange(memo, a, b, text);
    test::formatPending(memo, canvas, width_);
  }
  void restyle(int32_t a, int32_t b, uint8_t dynStyle) {
    TZorvaNavigator n1(&memo), n2(&memo);
    n1.setPos(a);
    n2.setPos(b);
    DynInfoRec rec;
    rec.DynStyle = dynStyle;
    SetDynStyleP(memo.Store, n1, n2, rec, (dynStyle & kDynActive) != 0, true);
    InvalidateNavs(memo.Navigators, a, n2.getParNumber());
    test::formatPending(memo, canvas, width_);
  }
  // The lines of every paragraph formatted whole with nothing kept; the checkpoints are
  // then those of this format.
  std::vector<std::vector<LineInfo>> fromScratch() {
    DiscardFormatCache();
    memo.Store.MarkUnformatted();
    memo.Store.fModStartPar = memo.Store.fModStartLine = 0;
    memo.Store.fModStopPar = memo.Store.getCount() - 1;
    test::formatPending(memo, canvas, width_);
    return test::allLines(memo.Store);
  }
  template <class F>
  size_t measuredBy(F f) {
    return test::unitsMeasuredBy(canvas, f);
  }

  // Random edits and restyles, mostly near the end of a long paragraph where the checkpoints
  // matter; after every few steps (the steps between resume from checkpoints recorded by
  // resumed formats) the lines must be those of a format from scratch.
  void runRandomEdits(bool wordWrap, unsigned seed, bool tabs = true) {
    std::mt19937 rng(seed);
    static const char16_t* parts[] = {u"w", u"o", u"i", u" ", u"  ", u"\t", u"-", u"\x02", u"\x03", u"word ",
                                      u"\xD83D\xDE00", u"\r\n"};
    memo.WordWrap = wordWrap;
    const UnicodeString text = words(40000, tabs);
    load(text + u"\r\nshort one\r\n" + text, 900);
    for (int step = 0; step < 120; ++step) {
      const UnicodeString whole = test::wholeText(memo);
      const auto size = static_cast<uint32_t>(whole.size());
      int32_t a = static_cast<int32_t>(step % 2 == 0 ? size - rng() % 6000 : rng() % (size + 1));
      int32_t b = std::min<int32_t>(static_cast<int32_t>(size), a + static_cast<int32_t>(rng() % 6));
      if (a > 0 && whole[static_cast<size_t>(a - 1)] == u'\r') --a;
      if (b > 0 && whole[static_cast<size_t>(b - 1)] == u'\r') --b;
      b = std::max(a, b);
      if (step % 9 == 4) {
        const uint8_t styles[] = {kDynActive | 0x01, kDynActive | 0x10, 0};
        restyle(a, std::min<int32_t>(static_cast<int32_t>(size), a + 50), styles[rng() % 3]);
      } else {
        UnicodeString insert;
        for (int k = static_cast<int>(rng() % 3); k > 0; --k) insert += parts[rng() % (std::size(parts) - (rng() % 30 != 0))];
        edit(a, b, insert);
      }
      test::expectValid(memo.Store);
      if (step % 5 == 4) {
        const auto incremental = test::allLines(memo.Store);
        ASSERT_TRUE(incremental == fromScratch()) << "step " << step;
      }
    }
  }

  TFakeMemo memo;
  TMeasuringCanvas canvas;
  int32_t width_ = 0;
};

TEST_F(LongLines, RandomEditsWithoutWrapAgreeWithFormattingFromScratch) { runRandomEdits(false, 21); }
TEST_F(LongLines, RandomEditsWithWrapAgreeWithFormattingFromScratch) { runRandomEdits(true, 22); }
// Without tabs in the text, a resumed line also ends early where it meets its old layout.
TEST_F(LongLines, RandomEditsOfLinesWithoutTabsAgreeWithFormattingFromScratch) { runRandomEdits(false, 23, false); }

// A long line without tabs that is its whole paragraph ends where its new layout meets the
// old one after the edit: an edit in its middle measures only around the edit, with style
// codes and dynamic runs after it too; a shifted end that no longer fits wraps the line.
TEST_F(LongLines, AnEditInTheMiddleMeasuresOnlyAroundIt) {
  memo.WordWrap = false;
  const UnicodeString text = words(60000, false);
  const auto middle = static_cast<int32_t>(text.size() / 2);
  load(text, 900);
  restyle(middle + 9000, middle + 9100, kDynActive | 0x01);
  restyle(middle + 20000, middle + 20050, kDynActive | 0x10);
  ASSERT_EQ(test::allLines(memo.Store), fromScratch());
  const struct {
    const char* name;
    int32_t from, to;
    const char16_t* text;
  } cases[] = {
      {"insert", middle, middle, u"wider"},
      {"delete", middle + 1, middle + 4, u""},
      {"style code", middle, middle, u"\x02"},
      {"space", middle, middle, u" "},
  };
  for (const auto& c : cases) {
    EXPECT_LT(measuredBy([&] { edit(c.from, c.to, c.text); }), 3u * kCheckpointInterval) << c.name;
    EXPECT_EQ(test::allLines(memo.Store), fromScratch()) << c.name;
  }

  memo.WordWrap = true;
  memo.ColumnWrap = 10000000;
  fromScratch();
  memo.ColumnWrap = GetFirstLine(memo.Store.par(0)).TotalWidth + 2;
  fromScratch();
  ASSERT_EQ(GetLineCount(memo.Store.par(0)), 1);
  edit(middle, middle, u"wwwww");
  EXPECT_EQ(GetLineCount(memo.Store.par(0)), 2);
  EXPECT_EQ(test::allLines(memo.Store), fromScratch());
}

// Splitting a long line that is its whole paragraph in two, and joining the halves again,
// measures only around the break when the layouts kept go to the paragraphs made, as the
// control hands them over.
TEST_F(LongLines, ASplitAndAJoinMeasureOnlyAroundTheBreak) {
  memo.WordWrap = false;
  const UnicodeString text = words(60000, false);
  // At a word start.
  const auto middle = static_cast<int32_t>(text.find(u" word ", text.size() / 2)) + 1;
  load(text, 900);
  const size_t split = measuredBy([&] {
    const int32_t kept = KeptLayoutTail(&memo, 0, memo.Store.par(0));
    test::replaceRange(memo, middle, middle, u"\r\n");
    KeepLayoutForTail(&memo, 0, kept, 1, memo.Store.par(1), GetParLength(memo.Store.par(1)));
    test::formatPending(memo, canvas, width_);
  });
  EXPECT_LT(split, 3u * kCheckpointInterval);
  const auto splitLines = test::allLines(memo.Store);
  const size_t join = measuredBy([&] {
    const int32_t kept = KeptLayoutTail(&memo, 1, memo.Store.par(1));
    const int32_t tailLength = GetParLength(memo.Store.par(1));
    test::replaceRange(memo, middle, middle + 2, u"");
    KeepLayoutForJoin(&memo, 0, memo.Store.par(0), 1, kept, tailLength);
    test::formatPending(memo, canvas, width_);
  });
  EXPECT_LT(join, 3u * kCheckpointInterval);
  const auto joinedLines = test::allLines(memo.Store);
  EXPECT_EQ(joinedLines, fromScratch());
  edit(middle, middle, u"\r\n");
  EXPECT_EQ(splitLines, fromScratch());
}

// A keystroke near the end of a long unwrapped paragraph measures only from the last
// checkpoint; an edit at its start, or in place so that the text pointer and length stay
// the same, still gives the lines formatting from scratch gives.
TEST_F(LongLines, AnEditResumesAtTheLastCheckpointBeforeIt) {
  memo.WordWrap = false;
  const UnicodeString text = words(30000);
  const auto length = static_cast<int32_t>(text.size());
  // Without word-wrap characters, words of plain characters take a shorter path, which keeps
  // checkpoints too.
  memo.WordWrapChars.clear();
  UnicodeString plain;
  while (plain.size() < text.size()) plain += u"word io  two ";
  load(plain, 900);
  const auto plainLength = static_cast<int32_t>(plain.size());
  EXPECT_LT(measuredBy([&] { edit(plainLength - 3, plainLength - 3, u"x"); }), 2u * kCheckpointInterval);
  EXPECT_EQ(test::allLines(memo.Store), fromScratch());
  memo.WordWrapChars = u"-";

  load(text, 900);
  const size_t measured = measuredBy([&] { edit(length - 3, length - 3, u"x"); });
  EXPECT_GT(measured, 0u);
  EXPECT_LT(measured, 2u * kCheckpointInterval);
  auto lines = test::allLines(memo.Store);
  EXPECT_EQ(lines, fromScratch());

  EXPECT_GT(measuredBy([&] { edit(0, 0, u"ww"); }), text.size() / 2);
  lines = test::allLines(memo.Store);
  EXPECT_EQ(lines, fromScratch());

  ParInfo* par = memo.Store.par(0);
  const char16_t* before = par->ParText;
  par->ParText[length - 100] = u'W';  // same buffer, same length
  par->ParState.exclude(zmpFormatted);
  int32_t s = 0, last = 0, change = 0, count = 0;
  ReformatParP(memo, &canvas, true, width_, par, 0, s, last, true, change, count);
  ASSERT_EQ(par->ParText, before);
  lines = test::allLines(memo.Store);
  EXPECT_EQ(lines, fromScratch());
}

// What the layout depends on besides text and runs: a change of any of it formats the long
// line whole again.
TEST_F(LongLines, ASettingOrFontChangeFormatsTheWholeLineAgain) {
  const struct {
    const char* name;
    std::function<void(TFakeMemo&)> change;
  } cases[] = {
      {"tab stops", [](TFakeMemo& m) { m.TabStops = 5; }},
      {"word-wrap characters", [](TFakeMemo& m) { m.WordWrapChars = u"o"; }},
      {"right margin", [](TFakeMemo& m) { m.RightMargin = 20; }},
      {"font styles", [](TFakeMemo& m) { m.FontStyles = TZorvaFontStyles{zfsBold}; }},
      {"font height", [](TFakeMemo& m) { m.OnSetupFont = [](TCanvas& c, int32_t) { c.getFont().setHeight(-20); }; }},
      {"column mode", [](TFakeMemo& m) { m.ColumnWrap = 5000000; }},
  };
  memo.WordWrap = false;
  const UnicodeString text = words(20000);
  const auto length = static_cast<int32_t>(text.size());
  // TotalColumns is the store's, not formatting's: a compact paragraph reports its length.
  const auto layout = [](TFakeMemo& m) {
    auto lines = test::allLines(m.Store);
    for (auto& par : lines)
      for (LineInfo& line : par) line.TotalColumns = 0;
    return lines;
  };
  for (const auto& c : cases) {
    TFakeMemo fresh;
    for (TFakeMemo* m : {&memo, &fresh}) {
      m->WordWrap = false;
      m->Store.setStaticFormat(true);
      m->WordWrapChars = u"-";
      m->TabStops = 3;
      m->SpaceWidth = 7;
    }
    load(text, 900);
    c.change(memo);
    c.change(fresh);
    edit(length - 3, length - 3, u"x");
    fresh.setText(test::parText(memo.Store, 0));
    test::formatPending(fresh, canvas, width_);
    EXPECT_EQ(layout(memo), layout(fresh)) << c.name;
    memo.OnSetupFont = nullptr;
    memo.FontStyles = {};
    memo.ColumnWrap = 0;
    memo.RightMargin = 8;
  }
}

}  // namespace
}  // namespace zorva
