// Every property's value after construction, and what setting each one sets off.
#include <gtest/gtest.h>

#include "MemoFixture.h"
#include "text_model/DynRecords.h"
#include "text_model/ParAccessors.h"

namespace zorva {
namespace {

using ::testing::PrintToString;

// One line of the defaults table. Both values are kept as printed text, so that properties of
// different types fit in one array and a mismatch can be shown as it stands.
struct TDefault {
  const char* property;
  std::string actual;
  std::string expected;
};

template <typename A, typename E>
TDefault row(const char* property, const A& actual, const E& expected) {
  // The expected value is first converted to the property's own type, because the comparison is
  // made on text: a character and an integer of the same value print differently, and a string
  // literal would print as a pointer.
  return {property, PrintToString(actual), PrintToString(static_cast<A>(expected))};
}

TEST(MemoDefaults, EveryPropertyAfterConstruction) {
  // No host factory, bounds or window, so the values are those the constructor leaves. Measured
  // ones differ from a control on a window: the space width is 1 here, and CaretX is 0 although
  // the left margin is 8.
  TZorvaMemo m(nullptr);
  // An empty control is not a control without text structure: it has one paragraph and one line,
  // and that paragraph already counts as formatted. Code that loops over paragraphs can meet an
  // empty one but starts from a count of 1.
  const TDefault rows[] = {
      row("Alignment", m.getAlignment(), taLeftJustify),
      row("AltFont.Name", m.getAltFont().getName(), TFont().getName()),
      row("ApplyKeyWords", m.getApplyKeyWords(), true),
      row("ApplyStartStopKeys", m.getApplyStartStopKeys(), true),
      row("BackgroundBmp.Width", m.getBackgroundBmp().getWidth(), 0),
      row("BorderStyle", m.getBorderStyle(), bsSingle),
      row("CaretWidth", m.getCaretWidth(), 1),
      row("CaretX", m.getCaretX(), 0),
      row("CaretY", m.getCaretY(), 0),
      row("CharCount", m.getCharCount(), 0),
      row("CollapseHandler", m.getCollapseHandler() == nullptr, true),
      row("Color", m.getColor(), clWindow),
      row("ColumnBlockSelection", m.getColumnBlockSelection(), false),
      row("ColumnWrap", m.getColumnWrap(), 0),
      row("DisplayOnly", m.getDisplayOnly(), false),
      row("EnableHotKeys", m.getEnableHotKeys(), true),
      row("Encoding", m.getEncoding() == nullptr, true),
      row("EndOfTextMark.Color", m.getEndOfTextMark().getColor(), clRed),
      row("ExtraCols", toUtf8(m.getExtraCols()), ""),
      row("Font.Name", toUtf8(m.getFont().getName()), "Arial"),
      row("FormatCompleted", m.getFormatCompleted(), 1),
      row("HideSelection", m.getHideSelection(), true),
      row("HighlightBackgnd", m.getHighlightBackgnd(), clWindow),
      row("HighlightColor", m.getHighlightColor(), 0x0000FF),
      row("Highlighter", m.getHighlighter() == nullptr, true),
      row("Justified", m.getJustified(), false),
      row("Keywords.Count", m.getKeywords().GetCount(), 0),
      row("KeywordsUpperCase", m.getKeywordsUpperCase(), false),
      row("LastContext", m.LastContext, 0),
      row("LeftMargin", m.getLeftMargin(), 8),
      row("LeftOrigin", m.getLeftOrigin(), 0),
      row("LineBreak", m.getLineBreak(), zbCRLF),
      row("LineCount", m.getLineCount(), 1),
      row("MaxLineNumber", m.getMaxLineNumber(), -1),
      row("MaxLineWidth", m.getMaxLineWidth(), 0),
      row("MaxOneShotChars", m.getMaxOneShotChars(), 4096),
      row("Modified", m.getModified(), false),
      row("MouseWheelFactor", m.getMouseWheelFactor(), -1),
      row("NullReplacement", m.getNullReplacement(), 0),
      row("Options", m.getOptions().bits(), kDefaultMemoOptions.bits()),
      row("Overwrite", m.getOverwrite(), false),
      row("ParagraphCount", m.getParagraphCount(), 1),
      row("PassOverCodes", m.getPassOverCodes(), true),
      row("ProgressInterval", m.getProgressInterval(), 300),
      row("ReadOnly", m.getReadOnly(), false),
      row("RightLinePen.Color", m.getRightLinePen().getColor(), 0x808080),
      row("RightLinePos", m.getRightLinePos(), 0),
      row("RightMargin", m.getRightMargin(), 8),
      row("ScrollBars", m.getScrollBars(), ssVertical),
      row("ScrollTime", m.getScrollTime(), 300),
      row("SelBackColor", m.getSelBackColor(), clHighlight),
      row("SelLength", m.getSelLength(), 0),
      row("SelStart", m.getSelStart(), 0),
      row("SelTextColor", m.getSelTextColor(), clHighlightText),
      row("Separators", m.getSeparators(), "\t\n\r $%&,./:;<=>"),
      row("ShowEndParSelected", m.getShowEndParSelected(), true),
      row("ShowNonPrintChars", m.getShowNonPrintChars().bits(), 0),
      row("SpaceWidth", m.getSpaceWidth(), 1),
      row("SpecUnderline.Color", m.getSpecUnderline().getColor(), clRed),
      row("StartStopKeys.Count", m.getStartStopKeys().getCount(), 0),
      row("StaticFormat", m.getStaticFormat(), false),
      row("StripStrayCtrlCodes", m.getStripStrayCtrlCodes(), true),
      row("TabStops", m.getTabStops(), 8),
      row("TopOrigin", m.getTopOrigin(), 0),
      row("UndoMaxLevel", m.getUndoMaxLevel(), 65536),
      row("UndoMaxSpace", m.getUndoMaxSpace(), 4194304),
      row("UpdateMode", m.getUpdateMode(), umBackground),
      row("UpperCaseType", m.getUpperCaseType(), zmuAscii),
      row("WantTabs", m.getWantTabs(), true),
      row("Width x Height", std::make_pair(m.getWidth(), m.getHeight()), std::make_pair(100, 60)),
      row("WordWrap", m.getWordWrap(), true),
      row("WordWrapChars", toUtf8(m.getWordWrapChars()), ""),
  };
  // A failed row does not stop the loop, so one run reports every default that differs, each with
  // its property name.
  for (const TDefault& r : rows) EXPECT_EQ(r.actual, r.expected) << r.property;
  // The getters ran while the table was built, so this also checks that reading the properties
  // above does not create a window.
  EXPECT_FALSE(m.HandleAllocated()) << "no window before one is asked for";
}

// A headless backend that counts the windows it makes.
struct TCountingFactory : THeadlessHostFactory {
  using THeadlessHostFactory::THeadlessHostFactory;
  // Grows over the life of the factory, which the cases of a test share, so a case has to compare
  // it with the value from before its setter.
  int created = 0;
  std::unique_ptr<IWindowHost> CreateWindowHost(TWinControl& control, const TCreateParams& params) override {
    ++created;
    return THeadlessHostFactory::CreateWindowHost(control, params);
  }
};

// One bit for each effect, so that a setter's effects combine into one number: a new layout with a
// repaint is 1 | 2 = 3.
enum TEffect : uint8_t { efReformat = 1, efRepaint = 2, efRecreate = 4, efReapply = 8 };

// Turns a set of effects into words so that a failed case reads well: 3 becomes \"reformat +
// repaint\" and 0 becomes \"nothing\". The bits are tested in a fixed order, so equal sets give
// equal text.
std::string effectNames(int effects) {
  std::string out;
  for (auto [bit, name] : {std::pair{efReformat, "reformat"}, std::pair{efRepaint, "repaint"},
                           std::pair{efRecreate, "recreate window"}, std::pair{efReapply, "re-apply keywords"}})
    if ((effects & bit) != 0) out += out.empty() ? name : std::string(" + ") + name;
  return out.empty() ? "nothing" : out;
}

// A control with its window, its text formatted and parsed, and nothing waiting to repaint.
struct MemoSettings : ::testing::Test {
  // The factory is built from the clock and the canvas, so both are declared before it; members
  // are constructed in this order and destroyed in reverse.
  TVirtualClock clock{1000};
  TMeasuringCanvas canvas;
  TCountingFactory factory{clock, &canvas};

  // What setting one property set off, after prepare brought the control to the state the
  // case needs.
  int effectsOf(void (*prepare)(TZorvaMemo&), void (*set)(TZorvaMemo&), bool designing) {
    canvas.Logging = false;
    // Each case gets a new control, so a property changed by one case cannot alter the result of
    // the next.
    TZorvaMemo m(nullptr);
    m.setHostFactory(&factory);
    // Just 100 pixels high, so that the last of the many paragraphs lies far below the view. Its
    // state then shows what a setter dropped, because formatting the visible part does not reach
    // it.
    m.SetBounds(0, 0, 400, 100);
    // Under umImmediate a setter would format everything again before returning, and under
    // umBackground the thread could do so; either would hide the lost formatting that is looked
    // for below.
    m.setUpdateMode(umOnNeed);
    UnicodeString text;
    for (int i = 0; i < 60; ++i) text += u"words to wrap across lines when the width is small\r\n";
    m.setText(text);
    m.HandleNeeded();
    // Runs before the formatting, pumping and clearing below, so that whatever the preparation
    // itself sets off is settled and not counted as an effect of the setter.
    if (prepare != nullptr) prepare(m);
    m.SetDesigning(designing);
    TParagraphsList& list = m.getIParList();
    const int32_t last = list.getCount() - 1;
    // Formats through to the last paragraph, which puts the formatted flag there. Without it the
    // flag would be missing from the start and every case would seem to reformat.
    m.FormatNow(0, last, true, false);
    // A run no highlighting made: it goes when the keywords are applied again.
    TZorvaNavigator run(&m);
    run.setPos(list.getStartOffset(last) + 3);
    DynInfoRec bold;
    bold.DynStyle = 0x80 | 0x01;
    run.AddDyn(bold);
    // Pending messages are handled first and the invalidations cleared after, since handling them
    // could add new ones. From here on, an invalidation on the host comes from the setter.
    factory.PumpMessages();
    THeadlessHostFactory::HostOf(m)->clearInvalidations();
    // Taken after the window exists, so its first creation is not taken for a recreation.
    const int createdBefore = factory.created;

    set(m);

    // Fetched again after the setter, because a setter such as setBorderStyle replaces the window,
    // and a host found earlier may be gone. No messages are pumped in between: the effects are
    // read as the setter left them.
    THeadlessHost* host = THeadlessHostFactory::HostOf(m);
    int effects = 0;
    // The last paragraph was formatted just before, so a missing flag means that the setter
    // discarded the layout.
    if (!list.par(last)->ParState.contains(zmpFormatted)) effects |= efReformat;
    if (host != nullptr && !host->getInvalidations().empty()) effects |= efRepaint;
    if (factory.created != createdBefore) effects |= efRecreate;
    // The run added above is the marker: as no highlighting made it, it disappears when keywords
    // are applied again or the text is read anew, and it survives the other setters.
    if (GetDynCount(list.par(last)) == 0) effects |= efReapply;
    return effects;
  }
};

// Selects 5 characters from position 2, in the first paragraph and so on screen. The selection
// colours and HideSelection cause a repaint just when there is a selection to draw.
void selectSome(TZorvaMemo& m) {
  m.setSelStart(2);
  m.setSelLength(5);
}
// Prepares the cases whose effect depends on wrapping: alignment costs a repaint with it and a new
// layout without it, while ColumnWrap costs a new layout with it and nothing without it.
void noWrap(TZorvaMemo& m) { m.setWordWrap(false); }

TEST_F(MemoSettings, WhatEachSetterSetsOff) {
  struct Case {
    const char* what;
    void (*prepare)(TZorvaMemo&);
    void (*set)(TZorvaMemo&);
    bool designing;
    int effects;
  };
  // Discarding the layout also marks the view for repainting, so the cases that lay the text out
  // again expect both bits.
  constexpr int kLayout = efReformat | efRepaint;
  // A new window lays the text out again.
  constexpr int kNewWindow = efRecreate | efReformat | efRepaint;
  // At design time the text is laid out again at once.
  constexpr int kReapplyAtDesign = efRepaint | efReapply;
  // Several properties appear twice, with the state or the mode that changes the outcome: with and
  // without wrapping or a selection, at design time and at run time. The keyword settings act at
  // once at design time, whereas at run time ApplyKeyWords and Separators are expected to change
  // nothing until something else applies them. The repeated WordWrap value checks that setting an
  // unchanged property does no work.
  const Case cases[] = {
      {"WordWrap", nullptr, [](TZorvaMemo& m) { m.setWordWrap(false); }, false, kLayout},
      {"WordWrap, same value", nullptr, [](TZorvaMemo& m) { m.setWordWrap(true); }, false, 0},
      {"Alignment under word wrap", nullptr, [](TZorvaMemo& m) { m.setAlignment(taCenter); }, false, efRepaint},
      {"Alignment without word wrap", noWrap, [](TZorvaMemo& m) { m.setAlignment(taCenter); }, false, kLayout},
      {"Justified", nullptr, [](TZorvaMemo& m) { m.setJustified(true); }, false, efRepaint},
      {"BorderStyle", nullptr, [](TZorvaMemo& m) { m.setBorderStyle(bsNone); }, false, kNewWindow},
      {"ScrollBars, horizontal added", nullptr, [](TZorvaMemo& m) { m.setScrollBars(ssBoth); }, false, kNewWindow},
      {"ScrollBars, vertical removed", nullptr, [](TZorvaMemo& m) { m.setScrollBars(ssNone); }, false, kNewWindow},
      {"HideSelection with a selection", selectSome, [](TZorvaMemo& m) { m.setHideSelection(false); }, false,
       efRepaint},
      {"HideSelection without one", nullptr, [](TZorvaMemo& m) { m.setHideSelection(false); }, false, 0},
      {"SelBackColor with a selection", selectSome, [](TZorvaMemo& m) { m.setSelBackColor(clRed); }, false,
       efRepaint},
      {"SelTextColor without one", nullptr, [](TZorvaMemo& m) { m.setSelTextColor(clRed); }, false, 0},
      {"HighlightColor", nullptr, [](TZorvaMemo& m) { m.setHighlightColor(clBlue); }, false, efRepaint},
      {"HighlightBackgnd", nullptr, [](TZorvaMemo& m) { m.setHighlightBackgnd(clBlue); }, false, efRepaint},
      {"RightLinePos", nullptr, [](TZorvaMemo& m) { m.setRightLinePos(40); }, false, efRepaint},
      {"ShowNonPrintChars", nullptr, [](TZorvaMemo& m) { m.setShowNonPrintChars(TzmNonPrintChars{zmNPTab}); },
       false, efRepaint},
      {"KeywordsUpperCase", nullptr, [](TZorvaMemo& m) { m.setKeywordsUpperCase(true); }, false, efRepaint},
      {"Color", nullptr, [](TZorvaMemo& m) { m.setColor(clYellow); }, false, efRepaint},
      {"EndOfTextMark pen", nullptr, [](TZorvaMemo& m) { m.getEndOfTextMark().setColor(clBlue); }, false,
       efRepaint},
      {"RightLinePen pen", nullptr, [](TZorvaMemo& m) { m.getRightLinePen().setWidth(2); }, false, efRepaint},
      {"SpecUnderline pen", nullptr, [](TZorvaMemo& m) { m.getSpecUnderline().setColor(clBlue); }, false,
       efRepaint},
      {"TabStops", nullptr, [](TZorvaMemo& m) { m.setTabStops(4); }, false, kLayout},
      {"LeftMargin", nullptr, [](TZorvaMemo& m) { m.setLeftMargin(30); }, false, kLayout},
      {"RightMargin without word wrap", noWrap, [](TZorvaMemo& m) { m.setRightMargin(30); }, false, efRepaint},
      {"ColumnWrap", nullptr, [](TZorvaMemo& m) { m.setColumnWrap(20); }, false, kLayout},
      {"ColumnWrap without word wrap", noWrap, [](TZorvaMemo& m) { m.setColumnWrap(20); }, false, 0},
      {"WordWrapChars", nullptr, [](TZorvaMemo& m) { m.setWordWrapChars(u"-"); }, false, kLayout},
      {"AltFont", nullptr,
       [](TZorvaMemo& m) {
         // Just the height departs from a default TFont, so this case covers a change of size, not
         // of typeface.
         TFont font;
         font.setHeight(-20);
         m.setAltFont(font);
       },
       false, kLayout},
      {"LineHeight", nullptr, [](TZorvaMemo& m) { m.setLineHeight(30); }, false, efRepaint},
      // The text is read again, without the runs of the old one.
      {"StaticFormat", nullptr, [](TZorvaMemo& m) { m.setStaticFormat(true); }, false,
       kLayout | efReapply},
      {"Options: paragraph backgrounds", nullptr,
       [](TZorvaMemo& m) { m.setOptions(m.getOptions() + TZorvaMemoOptions{zmoKeepParBackgnd}); }, false, efRepaint},
      {"Options: selection colours without a selection", nullptr,
       [](TZorvaMemo& m) { m.setOptions(m.getOptions() + TZorvaMemoOptions{zmoWindowsSelColors}); }, false, 0},
      {"Options: auto scroll bars at design time", nullptr,
       [](TZorvaMemo& m) { m.setOptions(m.getOptions() - TZorvaMemoOptions{zmoAutoScrollBars}); }, true,
       kReapplyAtDesign},
      {"Options: auto scroll bars at run time", nullptr,
       [](TZorvaMemo& m) { m.setOptions(m.getOptions() - TZorvaMemoOptions{zmoAutoScrollBars}); }, false, 0},
      {"ApplyKeyWords at run time", nullptr, [](TZorvaMemo& m) { m.setApplyKeyWords(false); }, false, 0},
      {"ApplyKeyWords at design time", nullptr, [](TZorvaMemo& m) { m.setApplyKeyWords(false); }, true,
       kReapplyAtDesign},
      {"ApplyStartStopKeys at design time", nullptr, [](TZorvaMemo& m) { m.setApplyStartStopKeys(false); }, true,
       kReapplyAtDesign},
      {"UpperCaseType at design time", nullptr, [](TZorvaMemo& m) { m.setUpperCaseType(zmuAnsi); }, true,
       kReapplyAtDesign},
      {"Separators at design time", nullptr, [](TZorvaMemo& m) { m.setSeparators(" "); }, true,
       kReapplyAtDesign},
      {"Separators at run time", nullptr, [](TZorvaMemo& m) { m.setSeparators(" "); }, false, 0},
      // Stored only: read where they act.
      {"CaretWidth, not focused", nullptr, [](TZorvaMemo& m) { m.setCaretWidth(3); }, false, 0},
      {"DisplayOnly, not focused", nullptr, [](TZorvaMemo& m) { m.setDisplayOnly(true); }, false, 0},
      {"Overwrite, not focused", nullptr, [](TZorvaMemo& m) { m.setOverwrite(true); }, false, 0},
      {"WantTabs", nullptr, [](TZorvaMemo& m) { m.setWantTabs(false); }, false, 0},
      {"EnableHotKeys", nullptr, [](TZorvaMemo& m) { m.setEnableHotKeys(false); }, false, 0},
      {"ReadOnly", nullptr, [](TZorvaMemo& m) { m.setReadOnly(true); }, false, 0},
      {"PassOverCodes", nullptr, [](TZorvaMemo& m) { m.setPassOverCodes(false); }, false, 0},
      {"ProgressInterval", nullptr, [](TZorvaMemo& m) { m.setProgressInterval(50); }, false, 0},
      {"ScrollTime", nullptr, [](TZorvaMemo& m) { m.setScrollTime(0); }, false, 0},
      {"MouseWheelFactor", nullptr, [](TZorvaMemo& m) { m.setMouseWheelFactor(3); }, false, 0},
      {"LineBreak", nullptr, [](TZorvaMemo& m) { m.setLineBreak(zbLF); }, false, 0},
      {"NullReplacement", nullptr, [](TZorvaMemo& m) { m.setNullReplacement(u'?'); }, false, 0},
      {"StripStrayCtrlCodes", nullptr, [](TZorvaMemo& m) { m.setStripStrayCtrlCodes(false); }, false, 0},
      {"ShowEndParSelected", nullptr, [](TZorvaMemo& m) { m.setShowEndParSelected(false); }, false, 0},
      {"UndoMaxLevel", nullptr, [](TZorvaMemo& m) { m.setUndoMaxLevel(2); }, false, 0},
      {"UndoMaxSpace", nullptr, [](TZorvaMemo& m) { m.setUndoMaxSpace(100); }, false, 0},
      {"Encoding", nullptr, [](TZorvaMemo& m) { m.setEncoding(TEncoding::UTF8()); }, false, 0},
      {"UpdateMode", nullptr, [](TZorvaMemo& m) { m.setUpdateMode(umImmediate); }, false, 0},
  };
  // The sets are compared as words, exactly and not by inclusion: an extra effect, such as a
  // needless reformat, fails a case just as a missing one does.
  for (const Case& c : cases)
    EXPECT_EQ(effectNames(effectsOf(c.prepare, c.set, c.designing)), effectNames(c.effects)) << c.what;
}

}  // namespace
}  // namespace zorva
