// Key translation: Qt key events as the virtual-key messages and typed characters the
// controls receive.
#pragma once

#include <QString>
#include <Qt>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/window/Input.h"
#include "platform/window/Messages.h"

namespace zorva::qt {

// What a key event says, independent of the event class.
struct TKeyStroke {
  int Key = 0;  // Qt::Key
  Qt::KeyboardModifiers Modifiers;
  QString Text;
  bool AutoRepeat = false;
};

// A key that types or edits without Ctrl, Alt or Meta: the control takes it before the
// application's shortcuts; combinations with those modifiers go to the shortcuts first.
bool IsEditingStroke(const TKeyStroke& stroke);

// The virtual-key code of a Qt key; 0 when it has none.
uint16_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

// Shift, Ctrl and Alt of the modifiers.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers);

// Shift, Ctrl and Alt once the event has happened: a modifier key counts as held from its
// press on and as released from its release on.
TShiftState ShiftStateAfter(const TKeyStroke& stroke, bool press);

// WM_KEYDOWN / WM_SYSKEYDOWN or WM_KEYUP / WM_SYSKEYUP for the stroke (Alt without Ctrl, or
// F10, makes it a system key); none for keys without a virtual-key code.
std::optional<TMessage> KeyMessage(const TKeyStroke& stroke, bool press);

// The characters a press types, as WM_CHAR carries them: Ctrl+letter gives 1 to 26, Alt
// without Ctrl types nothing, AltGr (Ctrl+Alt) types its character, and Backspace, Tab,
// Enter and Escape type their control characters.
std::u16string TypedChars(const TKeyStroke& stroke);

// LParam of a key message: repeat count 1, the scan code, the extended-key flag, the
// context code (Alt held), the previous key state and the transition state.
intptr_t KeyLParam(uint16_t scanCode, bool extended, bool altHeld, bool wasDown, bool released);

}  // namespace zorva::qt
