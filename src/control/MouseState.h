// TzmMouse: what the editor control does with the mouse: clicks placing the caret, Shift and
// Alt clicks, double clicks and word dragging, whole-line selection in the left margin,
// dragging the selection to move or copy it, automatic scrolling while the button is held
// outside the text (a timer-driven state machine), cursors of dynamic runs, context clicks
// and the middle click. Owned by its control.
#pragma once

#include <cstdint>

#include "control/MemoTypes.h"
#include "platform/core/Types.h"
#include "platform/window/Cursors.h"
#include "platform/window/Input.h"

namespace zorva {

class TZorvaMemo;
struct TDropText;

// The WM_TIMER id of automatic scrolling.
inline constexpr uintptr_t kAutoScrollTimer = 0x7A4D;

// Milliseconds between two automatic scrolling steps at a speed step; 0 for 0 and above 7.
uint32_t AutoScrollInterval(int32_t speed);

class TzmMouse {
 public:
  explicit TzmMouse(TZorvaMemo& memo) : m(memo) {}

  // Each runs the platform's handling (the mouse events) at the point the control's rules
  // put it.
  void Move(TShiftState shift, int32_t x, int32_t y);
  void Down(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  void Up(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  void DoubleClick();
  // WM_SETCURSOR in the client area: true when the right arrow of line selection shows.
  bool SetCursor();
  // One step of automatic scrolling (WM_TIMER).
  void AutoScrollStep();
  // Button released elsewhere, capture or focus lost, window gone: no more steps.
  void StopAutoScroll();
  // The window system took the capture away (WM_CAPTURECHANGED): the press ends as if its
  // release went elsewhere; a drag ends where it began.
  void CaptureLost() { buttonLost(); }
  // Escape during a drag: the drag ends where the mouse is, the text stays.
  bool CancelDrag();
  // Ctrl going down or up during a drag inside the control: the copy or move cursor.
  void DragModifierChanged(bool ctrl);
  // Text dropped from outside (or from the window system's drag this control started).
  bool DropText(const TDropText& drop);
  // The window goes: every mouse state ends.
  void Reset();

  bool IsDown() const { return fMouseDown; }
  bool Dragging() const { return fDragging; }
  TMouseScrollType ScrollDirection() const { return fMouseScroll; }
  int32_t ScrollRate() const { return fScrollRate; }

 private:
  // Puts the mouse navigator under (x, y); false when its paragraph is not formatted (unless
  // format asks to format it).
  bool locate(int32_t x, int32_t y, bool format);
  bool inMarginZone(int32_t x) const;
  void hover(int32_t x);
  void saveCursor();
  void restoreCursor();
  // The automatic scrolling the position asks for; starts, re-speeds or stops the timer.
  // True when a step ran now (its synthetic move placed the selection).
  bool followEdges(int32_t x, int32_t y, TShiftState shift);
  // The release of the button that went down here went elsewhere (seen at a move without
  // it, or told by the capture's loss). The press ends; a drag ends where it began.
  void buttonLost();
  void extendLineSelection();
  void followDrag(TShiftState shift, int32_t x, int32_t y);
  // The dragged text leaves the window: the window system's drag takes it where it has one.
  void dragOut();
  void extendSelection(int32_t x);
  void dragWords();
  void pressLeft(TShiftState shift, int32_t x, int32_t y);
  void clickInMargin();
  // Ends a drag with the button released at the mouse navigator: moves or copies the text
  // unless the drag was outside.
  void drop(bool copy);
  void endDrag();
  // Inserts text at the mouse navigator and selects it, the caret at its start.
  void insertAtMouse(UnicodeView text);
  // The run under the mouse at a click: its context for listeners, OnContext and LastContext.
  // False when a listener or the handler set LastContext to 0.
  bool contextClick(bool right);
  void popup(int32_t x, int32_t y);
  // Start of visible line `line`; the start of the line after it (the end of the text on
  // the last line).
  int32_t lineStart(int32_t line);
  int32_t nextLineStart(int32_t line);

  TZorvaMemo& m;
  int32_t fLastX = 0;
  int32_t fLastY = 0;
  int32_t fMouseDownPos = 0;
  bool fMouseDown = false;
  bool fDblClick = false;
  bool fDragging = false;
  bool fDraggingOutside = false;
  bool fMouseInContext = false;
  bool fMouseInSel = false;
  TMouseScrollType fMouseScroll = msNoScroll;
  int32_t fScrollRate = 0;
  TShiftState fScrollShift;  // the modifiers the synthetic moves of automatic scrolling carry
  TCursor fCursor = crIBeam;  // the control's cursor to restore
  // The double-clicked word, which stays selected while dragging by words.
  int32_t fWordStart = 0;
  int32_t fWordStop = 0;
};

}  // namespace zorva
