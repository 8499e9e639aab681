// Mouse translation: Qt buttons and modifiers as the mouse messages' numbers and key flags.
#pragma once

#include <Qt>
#include <cstdint>


namespace zorva::qt {

enum class TMouseAction { Down, Up, DoubleClick };

// The message for an action of one button; 0 for buttons the messages do not name.
uint32_t MouseMessage(Qt::MouseButton button, TMouseAction action);

// The key flags of a mouse message: the buttons held and Shift and Ctrl.
uint16_t MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

}  // namespace zorva::qt
