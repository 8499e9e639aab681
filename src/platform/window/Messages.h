// Window messages: the message record, the message numbers and the packing of their
// parameters. The numbers are those of the protocol companions of the controls rely on.
#pragma once

#include <cstdint>

namespace zorva {

struct TMessage {
  uint32_t Msg = 0;
  uintptr_t WParam = 0;
  intptr_t LParam = 0;
  intptr_t Result = 0;
};

// ---- window messages
inline constexpr uint32_t WM_SIZE = 0x0005;
inline constexpr uint32_t WM_SETFOCUS = 0x0007;
inline constexpr uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr uint32_t WM_SETCURSOR = 0x0020;
inline constexpr uint32_t WM_GETDLGCODE = 0x0087;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_CHAR = 0x0102;
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr uint32_t WM_IME_STARTCOMPOSITION = 0x010D;
inline constexpr uint32_t WM_IME_ENDCOMPOSITION = 0x010E;
inline constexpr uint32_t WM_TIMER = 0x0113;
inline constexpr uint32_t WM_HSCROLL = 0x0114;
inline constexpr uint32_t WM_VSCROLL = 0x0115;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
inline constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr uint32_t WM_MOUSEHWHEEL = 0x020E;
// Sent to the window that loses the mouse capture to another window or to the system.
inline constexpr uint32_t WM_CAPTURECHANGED = 0x0215;
inline constexpr uint32_t WM_CUT = 0x0300;
inline constexpr uint32_t WM_COPY = 0x0301;
inline constexpr uint32_t WM_PASTE = 0x0302;
inline constexpr uint32_t WM_UNDO = 0x0304;
// The first number free for a window class's own messages.
inline constexpr uint32_t WM_USER = 0x0400;

// ---- WM_GETDLGCODE answers: the keys a control takes before the dialog handles them
inline constexpr intptr_t DLGC_WANTARROWS = 0x0001;
inline constexpr intptr_t DLGC_WANTTAB = 0x0002;
inline constexpr intptr_t DLGC_WANTALLKEYS = 0x0004;
inline constexpr intptr_t DLGC_HASSETSEL = 0x0008;
inline constexpr intptr_t DLGC_WANTCHARS = 0x0080;

// ---- component messages (between the platform's controls)
inline constexpr uint32_t CM_BASE = 0xB000;
inline constexpr uint32_t CM_FONTCHANGED = CM_BASE + 14;
inline constexpr uint32_t CM_CTL3DCHANGED = CM_BASE + 16;
inline constexpr uint32_t CM_TEXTCHANGED = CM_BASE + 18;
// Text dragged over the window or dropped on it from another application or from a drag the
// window started itself (LParam: a TDropText*); Result 1 when the window takes it.
inline constexpr uint32_t CM_DROPTEXT = CM_BASE + 60;

// ---- scroll-bar request codes (low word of WParam of WM_VSCROLL and WM_HSCROLL; the
// high word holds the thumb position for SB_THUMBTRACK and SB_THUMBPOSITION)
inline constexpr uint16_t SB_LINEUP = 0;
inline constexpr uint16_t SB_LINELEFT = 0;
inline constexpr uint16_t SB_LINEDOWN = 1;
inline constexpr uint16_t SB_LINERIGHT = 1;
inline constexpr uint16_t SB_PAGEUP = 2;
inline constexpr uint16_t SB_PAGELEFT = 2;
inline constexpr uint16_t SB_PAGEDOWN = 3;
inline constexpr uint16_t SB_PAGERIGHT = 3;
inline constexpr uint16_t SB_THUMBPOSITION = 4;
inline constexpr uint16_t SB_THUMBTRACK = 5;
inline constexpr uint16_t SB_TOP = 6;
inline constexpr uint16_t SB_LEFT = 6;
inline constexpr uint16_t SB_BOTTOM = 7;
inline constexpr uint16_t SB_RIGHT = 7;
inline constexpr uint16_t SB_ENDSCROLL = 8;

// ---- mouse-message key flags (WParam of mouse messages, low word of WParam of WM_MOUSEWHEEL)
inline constexpr uint16_t MK_LBUTTON = 0x0001;
inline constexpr uint16_t MK_RBUTTON = 0x0002;
inline constexpr uint16_t MK_SHIFT = 0x0004;
inline constexpr uint16_t MK_CONTROL = 0x0008;
inline constexpr uint16_t MK_MBUTTON = 0x0010;

// One notch of the wheel.
inline constexpr int32_t WHEEL_DELTA = 120;
// Hit-test code of WM_SETCURSOR (low word of LParam): the client area.
inline constexpr uint16_t HTCLIENT = 1;

// ---- packing
constexpr uint16_t LoWord(uintptr_t value) { return static_cast<uint16_t>(value & 0xFFFF); }
constexpr uint16_t HiWord(uintptr_t value) { return static_cast<uint16_t>((value >> 16) & 0xFFFF); }
constexpr uint32_t MakeLong(uint16_t low, uint16_t high) {
  return static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16);
}
constexpr uintptr_t MakeWParam(uint16_t low, uint16_t high) { return MakeLong(low, high); }
constexpr intptr_t MakeLParam(uint16_t low, uint16_t high) {
  return static_cast<intptr_t>(MakeLong(low, high));
}

// Client coordinates of mouse messages: two signed 16-bit values, x in the low word.
constexpr intptr_t PointToLParam(int32_t x, int32_t y) {
  return MakeLParam(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
}
constexpr int32_t XFromLParam(intptr_t lparam) {
  return static_cast<int16_t>(LoWord(static_cast<uintptr_t>(lparam)));
}
constexpr int32_t YFromLParam(intptr_t lparam) {
  return static_cast<int16_t>(HiWord(static_cast<uintptr_t>(lparam)));
}

// WM_MOUSEWHEEL: key flags in the low word of WParam, the signed delta in the high word.
constexpr uintptr_t WheelWParam(int32_t delta, uint16_t keys) {
  return MakeWParam(keys, static_cast<uint16_t>(delta));
}
constexpr int32_t WheelDeltaFromWParam(uintptr_t wparam) { return static_cast<int16_t>(HiWord(wparam)); }

// WM_VSCROLL / WM_HSCROLL: the request code and the signed 16-bit thumb position.
constexpr uintptr_t ScrollWParam(uint16_t code, int32_t position = 0) {
  return MakeWParam(code, static_cast<uint16_t>(position));
}
constexpr uint16_t ScrollCodeFromWParam(uintptr_t wparam) { return LoWord(wparam); }
constexpr int32_t ScrollPosFromWParam(uintptr_t wparam) { return static_cast<int16_t>(HiWord(wparam)); }

}  // namespace zorva
