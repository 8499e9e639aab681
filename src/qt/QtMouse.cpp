/*
 * Maps Qt mouse buttons and modifiers to message numbers and MK_* flags, with plain lookups that
 * keep no state.
 */
#include "qt/QtMouse.h"

#include "platform/window/Messages.h"

namespace zorva::qt {

uint32_t MouseMessage(Qt::MouseButton button, TMouseAction action) {
  uint32_t down = 0;
  switch (button) {
    case Qt::LeftButton: down = WM_LBUTTONDOWN; break;
    case Qt::RightButton: down = WM_RBUTTONDOWN; break;
    case Qt::MiddleButton: down = WM_MBUTTONDOWN; break;
    default: return 0;
  }
  // Each button's messages are down, up, double click in this order.
  switch (action) {
    // The offsets rely on the numbering: WM_LBUTTONDOWN is 0x201, so its up is 0x202 and its
    // double click 0x203.
    case TMouseAction::Down: return down;
    case TMouseAction::Up: return down + 1;
    case TMouseAction::DoubleClick: return down + 2;
  }
  return 0;
}

uint16_t MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  // Flags are combined, so left button plus Shift gives MK_LBUTTON | MK_SHIFT. Alt has no flag
  // here and is ignored.
  uint16_t keys = 0;
  if (buttons.testFlag(Qt::LeftButton)) keys |= MK_LBUTTON;
  if (buttons.testFlag(Qt::RightButton)) keys |= MK_RBUTTON;
  if (buttons.testFlag(Qt::MiddleButton)) keys |= MK_MBUTTON;
  if (modifiers.testFlag(Qt::ShiftModifier)) keys |= MK_SHIFT;
  if (modifiers.testFlag(Qt::ControlModifier)) keys |= MK_CONTROL;
  return keys;
}

}  // namespace zorva::qt
