// A control stand-in for tests of the text model: a store, its navigators and settings.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Canvas.h"
#include "text_model/ModelHost.h"
#include "text_model/Navigator.h"
#include "text_model/ParagraphsList.h"

namespace zorva::test {

// Given as character codes: 9, 10 and 13 are tab, LF and CR.
inline TSysCharSet defaultDelimiters() {
  return TSysCharSet{9, 10, 13, ' ', '$', '%', '&', ',', '.', '/', ':', ';', '<', '=', '>'};
}

// Answers the text model from plain public fields, so a test changes a setting by assigning the
// field. No setter reacts to that: lines already formatted stay as they are until the test formats
// again.
class TFakeMemo : public TComponent, public IzmModelHost {
 public:
  // Loads an empty text, so a test that never calls setText still starts with a store that has
  // been through a load.
  TFakeMemo() : TComponent(nullptr) { setText(u""); }
  // As the control does: every navigator still registered is detached and destroyed.
  ~TFakeMemo() override {
    // Each navigator is taken off the list before it is detached and deleted, so the loop ends
    // whatever Detach does. Since delete is used, a navigator declared as a local variable must be
    // gone before the memo, which holds when it is declared after it.
    while (Navigators.getCount() > 0) {
      auto* nav = static_cast<TZorvaNavigator*>(Navigators.Last());
      Navigators.Delete(Navigators.getCount() - 1);
      nav->Detach();
      delete nav;
    }
  }
  const char* ClassName() const override { return "TFakeMemo"; }

  // Replaces the document (loaded as UTF-16, breaks of any kind) and invalidates navigators.
  void setText(UnicodeView text) {
    Store.CleanUp();
    TMemoryStream s;
    s.WriteBuffer(text.data(), static_cast<int64_t>(text.size() * 2));
    // Writing left the stream at its end, and loading reads from the current position.
    s.setPosition(0);
    TzmsLineBreak lineBreak = zsbCRLF;
    Store.LoadFromStream(s, false, 0, false, lineBreak);
    for (int i = 0; i < Navigators.getCount(); ++i) {
      auto* nav = static_cast<TZorvaNavigator*>(Navigators.Get(i));
      // The old document's paragraphs are gone, so nothing a navigator remembers about them may be
      // used again. Position 0 exists in any text, even an empty one.
      nav->Invalidate();
      nav->fPos = 0;
    }
  }

  TParagraphsList& getStore() override { return Store; }
  TList& getNavigators() override { return Navigators; }
  bool getWordWrap() const override { return WordWrap; }
  TAlignment getAlignment() const override { return Alignment; }
  bool getJustified() const override { return Justified; }
  int32_t getColumnWrap() const override { return ColumnWrap; }
  int32_t getTabStops() const override { return TabStops; }
  int32_t getLeftMargin() const override { return LeftMargin; }
  int32_t getRightMargin() const override { return RightMargin; }
  int32_t getMaxOneShotChars() const override { return MaxOneShotChars; }
  int32_t getSpaceWidth() const override { return SpaceWidth; }
  const UnicodeString& getWordWrapChars() const override { return WordWrapChars; }
  const TSysCharSet& getDelimiters() const override { return Delimiters; }
  TZorvaFontStyles getFontStyles() const override { return FontStyles; }
  // Selects the style bits of the extended style; OnSetupFont may do more.
  void SetupFont(TCanvas& canvas, int32_t extStyle) override {
    LastExtStyle = extStyle;
    // Only the low four bits reach the font: 0x1F selects the same styles as 0x0F. The full value
    // is kept in LastExtStyle and goes to the hook, which runs last and can therefore override the
    // font set here.
    canvas.getFont().setStyle(TFontStyles::fromBits(static_cast<uint8_t>(extStyle & 0x0F)));
    if (OnSetupFont) OnSetupFont(canvas, extStyle);
  }
  TzmFormatState& getFormatState() override { return FormatState; }
  TDisplayGeometry getDisplayGeometry() override { return Display; }
  bool getKeywordsActive() const override { return KeywordsActive; }
  void ApplyKeywordsListP(int32_t par) override {
    // Calling an empty std::function throws, so without a hook this does nothing.
    if (OnApplyKeywords) OnApplyKeywords(par);
  }

  TParagraphsList Store;
  TList Navigators;
  bool WordWrap = true;
  TAlignment Alignment = taLeftJustify;
  bool Justified = false;
  int32_t ColumnWrap = 0;
  int32_t TabStops = 8;
  int32_t LeftMargin = 8;
  int32_t RightMargin = 8;
  int32_t MaxOneShotChars = 4096;
  int32_t SpaceWidth = 1;
  UnicodeString WordWrapChars;
  TSysCharSet Delimiters = defaultDelimiters();
  TZorvaFontStyles FontStyles;
  TzmFormatState FormatState;
  TDisplayGeometry Display;
  bool KeywordsActive = false;
  // Stays at -1 until the first SetupFont call.
  int32_t LastExtStyle = -1;
  std::function<void(TCanvas&, int32_t)> OnSetupFont;
  std::function<void(int32_t)> OnApplyKeywords;
};

}  // namespace zorva::test
