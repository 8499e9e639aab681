// A focused control on the headless backend that keys are sent to as window messages.
#pragma once

#include <string>

#include "MemoFixture.h"

namespace zorva::test {

inline const TShiftState kNoMods{};
inline const TShiftState kShift{TShiftStateE::ssShift};
inline const TShiftState kCtrl{TShiftStateE::ssCtrl};
inline const TShiftState kAlt{TShiftStateE::ssAlt};
inline const TShiftState kCtrlShift{TShiftStateE::ssCtrl, TShiftStateE::ssShift};
inline const TShiftState kShiftAlt{TShiftStateE::ssShift, TShiftStateE::ssAlt};

struct KeyFixture : MemoFixture {
  KeyFixture() {
    memo.setUpdateMode(umImmediate);
    memo.setScrollTime(0);
    showWindow();
    memo.SetFocus();
  }
  // Sets the text and puts the caret at pos.
  void start(const UnicodeString& text, int32_t pos = 0) {
    memo.setText(text);
    memo.setSelStart(pos);
  }
  // A key going down and up, with the modifiers held.
  void press(uint16_t vk, TShiftState mods = {}) {
    factory.KeyShiftState = mods;
    memo.Perform(WM_KEYDOWN, vk, 0);
    memo.Perform(WM_KEYUP, vk, 0);
    factory.KeyShiftState = {};
  }
  void press(uint16_t vk, TShiftState mods, int times) {
    for (int i = 0; i < times; ++i) press(vk, mods);
  }
  // Characters as a keyboard types them: one WM_CHAR each.
  void type(UnicodeView chars) {
    for (const char16_t c : chars) memo.Perform(WM_CHAR, c, 0);
  }
  // A key with its character: Ctrl+letter and Enter, Tab, Backspace as the platform sends them.
  void pressTyping(uint16_t vk, char16_t c, TShiftState mods = {}) {
    factory.KeyShiftState = mods;
    memo.Perform(WM_KEYDOWN, vk, 0);
    memo.Perform(WM_CHAR, c, 0);
    memo.Perform(WM_KEYUP, vk, 0);
    factory.KeyShiftState = {};
  }
  void withOptions(std::initializer_list<TZorvaMemoOption> add, std::initializer_list<TZorvaMemoOption> remove = {}) {
    TZorvaMemoOptions options = memo.getOptions();
    for (const TZorvaMemoOption o : add) options.include(o);
    for (const TZorvaMemoOption o : remove) options.exclude(o);
    memo.setOptions(options);
  }
  std::string text() {
    const UnicodeString t = memo.getText();
    return std::string(t.begin(), t.end());  // the tests' texts are ASCII and style codes
  }
};

}  // namespace zorva::test
