// TzmKeyCommands: what the editor control does with keys: the key-down table of moves,
// selections, deletions and hot keys, the character handler that inserts text, and the
// scrolling keys of a display-only control. Owned by its control.
#pragma once

#include <cstdint>

#include "platform/core/Types.h"
#include "platform/window/Input.h"

namespace zorva {

class TZorvaMemo;
class TZorvaNavigator;

class TzmKeyCommands {
 public:
  explicit TzmKeyCommands(TZorvaMemo& memo) : m(memo) {}

  // After the control's OnKeyDown: key 0 when the key was consumed.
  void KeyDown(uint16_t& key, TShiftState shift);
  // After the control's OnKeyPress.
  void KeyPress(char16_t key);
  void KeyUp(uint16_t key);
  // The blanks a smart tab inserts: up to the start of the next word of the nearest longer
  // line above.
  UnicodeString SmartTabText();

 private:
  // What a key of the table left to do.
  enum class TKeyEnd : uint8_t {
    Stop,    // nothing more
    Edited,  // the caret settles: caret update, scrolling, repaint
    Moved,   // the target navigator is the new caret, then as Edited
  };
  struct TMods {
    bool Shift, Ctrl, Alt;
  };

  void scrollDisplayOnly(uint16_t key, bool ctrl);
  bool hotKey(uint16_t key, TMods mods);
  TKeyEnd editingKey(uint16_t& key, TMods mods);
  void completeMove(TMods mods);
  void settle(TMods mods);

  // Moves (KeyMoves.cpp): each leaves the target in the control's move navigator.
  TKeyEnd moveLeft(TMods mods);
  TKeyEnd moveRight(TMods mods);
  TKeyEnd moveHomeEnd(bool end, TMods mods);
  TKeyEnd moveUp(TMods mods);
  TKeyEnd moveDown(TMods mods);
  TKeyEnd pageUp(TMods mods);
  TKeyEnd pageDown(TMods mods);
  void verticalMove(int32_t line, TMods mods);
  void wordRightSelecting();
  // A move without Shift drops the selection unless blocks are persistent.
  void dropSelectionUnlessPersistent(TMods mods);
  // The target inside a collapsed block: where the visible text goes on.
  void leaveHiddenBackward();
  void leaveHiddenForward();

  // Deleting keys (KeyEdits.cpp).
  TKeyEnd backspace(bool ctrl);
  TKeyEnd deleteKey(TMods mods);
  TKeyEnd insertKey(TMods mods);
  void selectBackIndent();
  void selectPreviousCharacter(bool overCodes);
  void selectNextCharacter(bool overCodes);
  // Virtual spaces from the caret's x up to x (client pixels), the caret at its paragraph end.
  void padToX(int32_t x);

  // Characters (CharHandler.cpp).
  void controlCharacter(char16_t c);
  void tab();
  void enter();
  void typeCharacter(char16_t c);
  bool caretAtParEnd();

  TZorvaMemo& m;
};

}  // namespace zorva
