// The control's key handlers hand the keys to its keyboard commands.
#include "control/KeyCommands.h"
#include "control/ZorvaMemo.h"

namespace zorva {

void TZorvaMemo::KeyDown(uint16_t& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  if (key != 0) fKeyCommands->KeyDown(key, shift);
}

void TZorvaMemo::KeyPress(char16_t& key) {
  TCustomControl::KeyPress(key);
  if (key != 0) fKeyCommands->KeyPress(key);
  if (fInComposition) setCompositionWindow(false);
}

void TZorvaMemo::KeyUp(uint16_t& key, TShiftState shift) {
  fKeyCommands->KeyUp(key);
  TCustomControl::KeyUp(key, shift);
}

UnicodeString TZorvaMemo::SmartTabText() { return fKeyCommands->SmartTabText(); }

}  // namespace zorva
