// Keyboard and mouse input: shift states, mouse buttons and the virtual-key codes the
// controls handle.
#pragma once

#include <cstdint>

#include "platform/core/Set.h"
#include "platform/window/Messages.h"

namespace zorva {

enum class TShiftStateE { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateE, uint16_t>;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// The buttons and modifier keys of a mouse message's key flags (Alt is not among them).
constexpr TShiftState KeysToShiftState(uint16_t keys) {
  TShiftState s;
  if (keys & MK_SHIFT) s.include(TShiftStateE::ssShift);
  if (keys & MK_CONTROL) s.include(TShiftStateE::ssCtrl);
  if (keys & MK_LBUTTON) s.include(TShiftStateE::ssLeft);
  if (keys & MK_RBUTTON) s.include(TShiftStateE::ssRight);
  if (keys & MK_MBUTTON) s.include(TShiftStateE::ssMiddle);
  return s;
}

// ---- virtual-key codes (WParam of key messages); letters and digits are their upper-case
// ASCII codes
inline constexpr uint16_t VK_BACK = 0x08;
inline constexpr uint16_t VK_TAB = 0x09;
inline constexpr uint16_t VK_RETURN = 0x0D;
inline constexpr uint16_t VK_SHIFT = 0x10;
inline constexpr uint16_t VK_CONTROL = 0x11;
inline constexpr uint16_t VK_MENU = 0x12;
inline constexpr uint16_t VK_ESCAPE = 0x1B;
inline constexpr uint16_t VK_PRIOR = 0x21;
inline constexpr uint16_t VK_NEXT = 0x22;
inline constexpr uint16_t VK_END = 0x23;
inline constexpr uint16_t VK_HOME = 0x24;
inline constexpr uint16_t VK_LEFT = 0x25;
inline constexpr uint16_t VK_UP = 0x26;
inline constexpr uint16_t VK_RIGHT = 0x27;
inline constexpr uint16_t VK_DOWN = 0x28;
inline constexpr uint16_t VK_INSERT = 0x2D;
inline constexpr uint16_t VK_DELETE = 0x2E;
inline constexpr uint16_t VK_APPS = 0x5D;

}  // namespace zorva
