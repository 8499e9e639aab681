/*
 * Translates Qt key strokes into virtual-key messages and typed characters. VirtualKeyOf is the
 * base of both: KeyMessage adds the scan code and flags to its result, and TypedChars uses it to
 * pick control characters before falling back on the stroke's text. The two are independent, so a
 * key without a virtual-key code can still type. Shift states are derived separately from the
 * modifiers. The functions keep no state between calls; what they need comes in with the stroke.
 */
#include "qt/QtKeys.h"

#include <array>
#include <string_view>
#include <utility>

namespace zorva::qt {

namespace {

constexpr uint16_t VK_CLEAR = 0x0C;
constexpr uint16_t VK_PAUSE = 0x13;
constexpr uint16_t VK_CAPITAL = 0x14;
constexpr uint16_t VK_SPACE = 0x20;
constexpr uint16_t VK_SNAPSHOT = 0x2C;
constexpr uint16_t VK_HELP = 0x2F;
constexpr uint16_t VK_LWIN = 0x5B;
constexpr uint16_t VK_NUMPAD0 = 0x60;
constexpr uint16_t VK_MULTIPLY = 0x6A;
constexpr uint16_t VK_ADD = 0x6B;
constexpr uint16_t VK_SUBTRACT = 0x6D;
constexpr uint16_t VK_DECIMAL = 0x6E;
constexpr uint16_t VK_DIVIDE = 0x6F;
constexpr uint16_t VK_F1 = 0x70;
constexpr uint16_t VK_F10 = 0x79;
constexpr uint16_t VK_NUMLOCK = 0x90;
constexpr uint16_t VK_SCROLL = 0x91;
constexpr uint16_t VK_OEM_1 = 0xBA;       // ;:
constexpr uint16_t VK_OEM_PLUS = 0xBB;    // =+
constexpr uint16_t VK_OEM_COMMA = 0xBC;   // ,<
constexpr uint16_t VK_OEM_MINUS = 0xBD;   // -_
constexpr uint16_t VK_OEM_PERIOD = 0xBE;  // .>
constexpr uint16_t VK_OEM_2 = 0xBF;       // /?
constexpr uint16_t VK_OEM_3 = 0xC0;       // `~
constexpr uint16_t VK_OEM_4 = 0xDB;       // [{
constexpr uint16_t VK_OEM_5 = 0xDC;       // \|
constexpr uint16_t VK_OEM_6 = 0xDD;       // ]}
constexpr uint16_t VK_OEM_7 = 0xDE;       // '"

// Keys that are not letters, digits or function keys, with their shifted forms (US layout).
constexpr std::array<std::pair<int, uint16_t>, 68> kKeyTable{{
    {Qt::Key_Escape, VK_ESCAPE},     {Qt::Key_Tab, VK_TAB},           {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Backspace, VK_BACK},    {Qt::Key_Return, VK_RETURN},     {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Insert, VK_INSERT},     {Qt::Key_Delete, VK_DELETE},     {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_Print, VK_SNAPSHOT},    {Qt::Key_SysReq, VK_SNAPSHOT},   {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Home, VK_HOME},         {Qt::Key_End, VK_END},           {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},             {Qt::Key_Right, VK_RIGHT},       {Qt::Key_Down, VK_DOWN},
    {Qt::Key_PageUp, VK_PRIOR},      {Qt::Key_PageDown, VK_NEXT},     {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},   {Qt::Key_Meta, VK_LWIN},         {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},        {Qt::Key_CapsLock, VK_CAPITAL},  {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL}, {Qt::Key_Menu, VK_APPS},         {Qt::Key_Help, VK_HELP},
    {Qt::Key_Space, VK_SPACE},       {Qt::Key_Semicolon, VK_OEM_1},   {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},    {Qt::Key_Plus, VK_OEM_PLUS},     {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},    {Qt::Key_Minus, VK_OEM_MINUS},   {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Greater, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},    {Qt::Key_QuoteLeft, VK_OEM_3},   {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4}, {Qt::Key_BraceLeft, VK_OEM_4},   {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},         {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},  {Qt::Key_QuoteDbl, VK_OEM_7},    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},               {Qt::Key_NumberSign, '3'},       {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},          {Qt::Key_AsciiCircum, '6'},      {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},         {Qt::Key_ParenLeft, '9'},        {Qt::Key_ParenRight, '0'},
    {Qt::Key_Dead_Circumflex, '6'},  {Qt::Key_Dead_Grave, VK_OEM_3},  {Qt::Key_Dead_Acute, VK_OEM_7},
    {Qt::Key_Dead_Tilde, VK_OEM_3},  {Qt::Key_Dead_Diaeresis, VK_OEM_7},
}};

// Covers only the keypad keys that differ from the main block: keypad 7 gives 0x60 + 7 = 0x67. For
// others, such as Enter or the arrows, 0 sends VirtualKeyOf on to its ordinary lookups.
uint16_t keypadKey(int qtKey) {
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<uint16_t>(VK_NUMPAD0 + (qtKey - Qt::Key_0));
  switch (qtKey) {
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Period:
    case Qt::Key_Comma: return VK_DECIMAL;
    case Qt::Key_Slash: return VK_DIVIDE;
    default: return 0;
  }
}

// Scan codes of the keyboard's first code set (US layout).
uint16_t scanCodeOf(uint16_t vk) {
  // Scan codes run along the physical rows, so the place in a row gives the code: 'D' is at index
  // 2 of the second row, 0x1E + 2 = 0x20.
  constexpr std::string_view rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  constexpr uint16_t rowStarts[] = {0x10, 0x1E, 0x2C};
  for (int r = 0; r < 3; ++r)
    if (const auto i = rows[r].find(static_cast<char>(vk)); vk >= 'A' && vk <= 'Z' && i != std::string_view::npos)
      return static_cast<uint16_t>(rowStarts[r] + i);
  // '5' gives 0x02 + 4 = 0x06. '0' sits after '9' on the keyboard, so it is in the table instead.
  if (vk >= '1' && vk <= '9') return static_cast<uint16_t>(0x02 + (vk - '1'));
  // F1 to F10 run from 0x3B to 0x44; F11 and F12 lie outside that run and are in the table as
  // VK_F1 + 10 and + 11.
  if (vk >= VK_F1 && vk <= VK_F10) return static_cast<uint16_t>(0x3B + (vk - VK_F1));
  static constexpr std::array<std::pair<uint16_t, uint16_t>, 46> table{{
      {'0', 0x0B},           {VK_ESCAPE, 0x01},     {VK_OEM_MINUS, 0x0C},   {VK_OEM_PLUS, 0x0D},
      {VK_BACK, 0x0E},       {VK_TAB, 0x0F},        {VK_OEM_4, 0x1A},       {VK_OEM_6, 0x1B},
      {VK_RETURN, 0x1C},     {VK_CONTROL, 0x1D},    {VK_OEM_1, 0x27},       {VK_OEM_7, 0x28},
      {VK_OEM_3, 0x29},      {VK_SHIFT, 0x2A},      {VK_OEM_5, 0x2B},       {VK_OEM_COMMA, 0x33},
      {VK_OEM_PERIOD, 0x34}, {VK_OEM_2, 0x35},      {VK_DIVIDE, 0x35},      {VK_MULTIPLY, 0x37},
      {VK_MENU, 0x38},       {VK_SPACE, 0x39},      {VK_CAPITAL, 0x3A},     {VK_NUMLOCK, 0x45},
      {VK_SCROLL, 0x46},     {VK_HOME, 0x47},       {VK_UP, 0x48},          {VK_PRIOR, 0x49},
      {VK_SUBTRACT, 0x4A},   {VK_LEFT, 0x4B},       {VK_CLEAR, 0x4C},       {VK_RIGHT, 0x4D},
      {VK_ADD, 0x4E},        {VK_END, 0x4F},        {VK_DOWN, 0x50},        {VK_NEXT, 0x51},
      {VK_INSERT, 0x52},     {VK_DELETE, 0x53},     {VK_F1 + 10, 0x57},     {VK_F1 + 11, 0x58},
      {VK_LWIN, 0x5B},       {VK_APPS, 0x5D},       {VK_NUMPAD0 + 7, 0x47}, {VK_NUMPAD0 + 8, 0x48},
      {VK_NUMPAD0 + 9, 0x49}, {VK_DECIMAL, 0x53},
  }};
  // Keypad digits share scan codes with the navigation keys: keypad 0 and Insert both give 0x52.
  // The extended flag tells the two blocks apart.
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 6) {
    constexpr uint16_t lowPad[] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D};
    return lowPad[vk - VK_NUMPAD0];
  }
  for (const auto& [key, scan] : table)
    if (key == vk) return scan;
  // Keys without an entry, such as Pause or F13, still get their message, with scan code 0.
  return 0;
}

// Keys of the separate navigation block and the keypad's Enter and divide key.
bool isExtended(const TKeyStroke& stroke, uint16_t vk) {
  // With NumLock off the keypad sends the same navigation keys as the separate block; only this
  // modifier shows where they came from.
  const bool keypad = stroke.Modifiers.testFlag(Qt::KeypadModifier);
  switch (vk) {
    case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: return !keypad;
    // Both Enter keys have become VK_RETURN by now, so the Qt key has to decide.
    case VK_RETURN: return stroke.Key == Qt::Key_Enter;
    // VK_DIVIDE comes only from the keypad. It shares scan code 0x35 with the main slash key, and
    // the flag separates them.
    case VK_DIVIDE: case VK_APPS: case VK_LWIN: case VK_NUMLOCK: return true;
    default: return false;
  }
}

bool altGr(const TKeyStroke& stroke) {
  const Qt::KeyboardModifiers m = stroke.Modifiers;
  // AltGr may arrive as a modifier of its own or as Ctrl and Alt together; both count.
  return m.testFlag(Qt::GroupSwitchModifier) || (m.testFlag(Qt::ControlModifier) && m.testFlag(Qt::AltModifier));
}

// Ctrl with a letter or one of the keys that have a control character.
std::u16string controlChars(uint16_t vk) {
  // Ctrl+C gives 'C' - 'A' + 1 = 3.
  if (vk >= 'A' && vk <= 'Z') return {static_cast<char16_t>(vk - 'A' + 1)};
  switch (vk) {
    case VK_OEM_4: return {u'\x1B'};
    case VK_OEM_5: return {u'\x1C'};
    case VK_OEM_6: return {u'\x1D'};
    // With Ctrl, Backspace and Enter type other characters than they do alone: 0x7F instead of
    // 0x08, and line feed instead of carriage return.
    case VK_BACK: return {u'\x7F'};
    case VK_RETURN: return {u'\n'};
    default: return {};
  }
}

// A letter or digit key typing its own character: with Ctrl+Alt a combination that types
// nothing, where an AltGr character differs from the key (or comes with a key of its own).
bool isPlainKeyText(const TKeyStroke& stroke) {
  const bool letterOrDigit =
      (stroke.Key >= Qt::Key_A && stroke.Key <= Qt::Key_Z) || (stroke.Key >= Qt::Key_0 && stroke.Key <= Qt::Key_9);
  if (!letterOrDigit || stroke.Text.size() != 1) return false;
  // Qt's letter keys have the code of the capital, hence the upper-casing. Ctrl+Alt+Q with the
  // text "q" is plain, while the same key with the text "@" is an AltGr character.
  return stroke.Text.at(0).toUpper().unicode() == stroke.Key;
}

}  // namespace

bool IsEditingStroke(const TKeyStroke& stroke) {
  // Shift is not in the mask, so Shift with an arrow key remains an editing stroke.
  if (stroke.Modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  switch (stroke.Key) {
    case Qt::Key_Backspace: case Qt::Key_Delete: case Qt::Key_Insert: case Qt::Key_Return: case Qt::Key_Enter:
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_PageUp: case Qt::Key_PageDown: return true;
    // Text that starts with a control character does not count, which leaves out Tab and Escape.
    default: return !stroke.Text.isEmpty() && stroke.Text.at(0).unicode() >= 0x20 && stroke.Text.at(0).unicode() != 0x7F;
  }
}

uint16_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
  // The keypad has to be looked up first: keypad 5 has the same Qt key as the main 5 and would
  // otherwise come out as '5' instead of 0x65.
  if (modifiers.testFlag(Qt::KeypadModifier))
    if (const uint16_t vk = keypadKey(qtKey)) return vk;
  // For letters and digits the Qt key, the ASCII capital or digit and the virtual-key code are the
  // same number.
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return static_cast<uint16_t>(qtKey);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<uint16_t>(VK_F1 + (qtKey - Qt::Key_F1));
  for (const auto& [key, vk] : kKeyTable)
    if (key == qtKey) return vk;
  return 0;
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers) {
  TShiftState state;
  if (modifiers.testFlag(Qt::ShiftModifier)) state.include(TShiftStateE::ssShift);
  if (modifiers.testFlag(Qt::ControlModifier)) state.include(TShiftStateE::ssCtrl);
  if (modifiers.testFlag(Qt::AltModifier)) state.include(TShiftStateE::ssAlt);
  return state;
}

TShiftState ShiftStateAfter(const TKeyStroke& stroke, bool press) {
  TShiftState state = ShiftStateOf(stroke.Modifiers);
  // The modifiers may or may not count the key that is changing, so its own flag is forced: a
  // Shift release whose modifiers still list Shift yields a state without ssShift. Other held
  // modifiers stay as reported.
  TShiftStateE own;
  switch (stroke.Key) {
    case Qt::Key_Shift: own = TShiftStateE::ssShift; break;
    case Qt::Key_Control: own = TShiftStateE::ssCtrl; break;
    case Qt::Key_Alt: own = TShiftStateE::ssAlt; break;
    default: return state;
  }
  if (press)
    state.include(own);
  else
    state.exclude(own);
  return state;
}

intptr_t KeyLParam(uint16_t scanCode, bool extended, bool altHeld, bool wasDown, bool released) {
  // The low 16 bits hold the repeat count 1. The scan code is cut to eight bits so that it cannot
  // reach the flags above it: pressing A (0x1E) gives 0x001E0001, and releasing it gives
  // 0xC01E0001.
  uint32_t bits = 1 | (static_cast<uint32_t>(scanCode & 0xFF) << 16);
  if (extended) bits |= 1u << 24;
  if (altHeld) bits |= 1u << 29;
  if (wasDown) bits |= 1u << 30;
  if (released) bits |= 1u << 31;
  // The bits are unsigned until here, so where intptr_t has 64 bits a release is not sign-extended
  // into the upper half.
  return static_cast<intptr_t>(bits);
}

std::optional<TMessage> KeyMessage(const TKeyStroke& stroke, bool press) {
  const uint16_t vk = VirtualKeyOf(stroke.Key, stroke.Modifiers);
  if (vk == 0) return std::nullopt;
  // The Alt key itself counts as Alt being held, whatever the modifiers say, so without Ctrl both
  // its press and its release are system messages.
  const bool alt = stroke.Modifiers.testFlag(Qt::AltModifier) || stroke.Key == Qt::Key_Alt;
  const bool altAlone = alt && !stroke.Modifiers.testFlag(Qt::ControlModifier);
  const bool system = altAlone || vk == VK_F10;
  const uint32_t msg = press ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  // A release follows a key that was down, and so does a repeated press; only the first press
  // reports the key as up before.
  const bool wasDown = !press || stroke.AutoRepeat;
  // The context bit takes altAlone rather than system, so F10 without Alt is a system key with
  // that bit clear.
  return TMessage{msg, vk, KeyLParam(scanCodeOf(vk), isExtended(stroke, vk), altAlone, wasDown, !press), 0};
}

std::u16string TypedChars(const TKeyStroke& stroke) {
  const Qt::KeyboardModifiers m = stroke.Modifiers;
  const bool ctrl = m.testFlag(Qt::ControlModifier);
  const bool alt = m.testFlag(Qt::AltModifier);
  const uint16_t vk = VirtualKeyOf(stroke.Key, m);
  // AltGr is tested first because Ctrl+Alt would otherwise end in the Ctrl branch and lose its
  // character. An AltGr stroke that is not plain key text goes on to the lookups below.
  if (altGr(stroke)) {
    if (isPlainKeyText(stroke)) return {};
  } else if (ctrl) {
    return controlChars(vk);
  } else if (alt) {
    return {};
  }
  // These characters follow from the key and not from its text, so Shift+Tab, which Qt reports as
  // Backtab, types a tab as well.
  switch (vk) {
    case VK_BACK: return {u'\b'};
    case VK_TAB: return {u'\t'};
    case VK_RETURN: return {u'\r'};
    case VK_ESCAPE: return {u'\x1B'};
    default: break;
  }
  std::u16string chars;
  // Control characters in the text are dropped, so a Delete key that comes with 0x7F types
  // nothing. Surrogates pass unchanged and stay in order.
  for (const QChar c : stroke.Text)
    if (c.unicode() >= 0x20 && c.unicode() != 0x7F) chars.push_back(c.unicode());
  return chars;
}

}  // namespace zorva::qt
