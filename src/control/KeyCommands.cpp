// The key-down order: platform handling first, the scrolling of a display-only control, hot
// keys, then the table of editing and movement keys and how a move completes.
#include "control/KeyCommands.h"

#include <algorithm>

#include "control/KeySupport.h"
#include "control/MouseState.h"
#include "control/ScopedFlag.h"
#include "control/ZorvaMemo.h"

namespace zorva {

namespace {

constexpr uint16_t kFirstCharacterKey = 48;  // '0': keys from here on are typed, not commands

bool isArrow(uint16_t key) { return key >= VK_LEFT && key <= VK_DOWN; }

}  // namespace

void TzmKeyCommands::KeyDown(uint16_t& key, TShiftState shift) {
  const TMods mods{shift.contains(TShiftStateE::ssShift), shift.contains(TShiftStateE::ssCtrl),
                   shift.contains(TShiftStateE::ssAlt)};
  const bool shiftAlt = mods.Shift && mods.Alt && !mods.Ctrl;
  m.fBlockOperation = (m.fBlockOperation && mods.Alt) || shiftAlt;
  if (m.fLockedCount > 0) return;
  if (m.fMouse->Dragging()) {
    if (key == VK_ESCAPE && m.fMouse->CancelDrag()) key = 0;
    else if (key == VK_CONTROL) m.fMouse->DragModifierChanged(true);
    return;
  }
  TFlagGuard internal(m.fInternalScroll);
  if (m.fDisplayOnly) {
    scrollDisplayOnly(key, mods.Ctrl);
    return;
  }
  if (key == VK_APPS) {
    m.showContextMenu({m.fCaretX, m.fCaretY});
    key = 0;
    return;
  }
  if (mods.Ctrl && !mods.Alt) {
    // A style change a hot key makes is reported by the caret update that follows.
    m.fsStyle = m.getSelStyle();
    m.fsPos = m.fcp->getPos();
    if (!m.fReadOnly && m.fEnableHotKeys && hotKey(key, mods)) {
      key = 0;
      m.ScrollInView();
      return;
    }
  }
  if (key >= kFirstCharacterKey) return;
  TZorvaMemo::TSelMoveBatch batch(m);
  const TKeyEnd end = editingKey(key, mods);
  if (end == TKeyEnd::Moved) completeMove(mods);
  if (end != TKeyEnd::Stop) settle(mods);
  batch.End();
}

void TzmKeyCommands::KeyUp(uint16_t key) {
  m.fReceivedKeyUp = true;
  if (key == VK_CONTROL && m.fMouse->Dragging()) m.fMouse->DragModifierChanged(false);
}

// ---- a display-only control: the keys scroll the view and stay unconsumed

void TzmKeyCommands::scrollDisplayOnly(uint16_t key, bool ctrl) {
  switch (key) {
    case VK_PRIOR:
      if (ctrl) m.ScrollToTopLine(0);
      else m.ScrollPages(-1);
      break;
    case VK_NEXT:
      if (ctrl) m.ScrollToTopLine(m.getLastTopLine());
      else m.ScrollPages(1);
      break;
    case VK_END: m.setLeftOrigin(m.getMaxLeftOrigin()); break;
    case VK_HOME: m.setLeftOrigin(0); break;
    case VK_LEFT: m.ScrollSideways(-1); break;
    case VK_RIGHT: m.ScrollSideways(1); break;
    case VK_UP: m.ScrollLines(-1); break;
    case VK_DOWN: m.ScrollLines(1); break;
    default: break;
  }
}

// ---- hot keys: Ctrl without Alt

bool TzmKeyCommands::hotKey(uint16_t key, TMods mods) {
  switch (key) {
    case 'B': m.SetBold(); return true;
    case 'F': m.SetAltFont(); return true;
    case 'H': m.SetHighlight(); return true;
    case 'J': m.SetItalic(); return true;
    case 'U': m.SetUnderline(); return true;
    case 'P': m.setSelText(u"\r\n\f"); return true;
    case 'T': m.setSelText(u"\t"); return true;
    case 'Z':
      if (mods.Shift) m.Redo();
      else m.Undo();
      return true;
    default: return false;
  }
}

// ---- the table of editing and movement keys

TzmKeyCommands::TKeyEnd TzmKeyCommands::editingKey(uint16_t& key, TMods mods) {
  const uint16_t code = key;
  key = 0;  // consumed; keys the table does not handle are given back
  FormatIfNeeded(m, m.fcp->getParNumber());
  m.ftmpnav1->Assign(*m.fcp);
  if (mods.Shift && mods.Alt && !mods.Ctrl && m.fOptions.contains(zmoBlockSelection) && !m.fWordWrap &&
      !m.fBlockSelection && isArrow(code)) {
    const int32_t col = m.getSelCol();
    const int32_t line = m.fcp->getParNumber();
    m.SelectBlock(col, line, col, line);
    m.ftmpnav1->Assign(*m.fcp);
  }
  // With Alt, a move does nothing more unless a column block takes the arrow keys.
  const bool altEnds = mods.Alt && !(m.fBlockSelection && isArrow(code));
  switch (code) {
    case VK_BACK: return backspace(mods.Ctrl);
    case VK_TAB:
      if (mods.Alt) key = code;
      return mods.Alt ? TKeyEnd::Stop : TKeyEnd::Edited;  // the character handler inserts the tab
    case VK_DELETE: return deleteKey(mods);
    case VK_INSERT: return altEnds ? TKeyEnd::Stop : insertKey(mods);
    case VK_PRIOR: return altEnds ? TKeyEnd::Stop : pageUp(mods);
    case VK_NEXT: return altEnds ? TKeyEnd::Stop : pageDown(mods);
    case VK_END: return altEnds ? TKeyEnd::Stop : moveHomeEnd(true, mods);
    case VK_HOME: return altEnds ? TKeyEnd::Stop : moveHomeEnd(false, mods);
    case VK_LEFT: return altEnds ? TKeyEnd::Stop : moveLeft(mods);
    case VK_RIGHT: return altEnds ? TKeyEnd::Stop : moveRight(mods);
    case VK_UP: return altEnds ? TKeyEnd::Stop : moveUp(mods);
    case VK_DOWN: return altEnds ? TKeyEnd::Stop : moveDown(mods);
    default: key = code; return TKeyEnd::Stop;
  }
}

// With Shift the selection reaches from its anchor to the target; without, the selection
// collapses there, or with persistent blocks only the caret moves.
void TzmKeyCommands::completeMove(TMods mods) {
  TZorvaNavigator& target = *m.ftmpnav1;
  const int32_t to = target.getPos();
  if (!mods.Shift) {
    if (m.fSelLen != 0 && m.fOptions.contains(zmoPersistentBlocks)) {
      m.MoveCp(to);
      return;
    }
    if (m.fSelLen != 0) {
      m.invalidateSelection();
      m.fsSelLenDirty = true;
    }
    m.fSelLen = 0;
    m.fSelStart->Assign(target);
    m.fSelStop->Assign(target);
    m.fcp = m.fSelStart;
    return;
  }
  m.selectFromAnchor(m.selectionAnchor(), target);
}

void TzmKeyCommands::settle(TMods mods) {
  m.setUndoBreak(true);
  m.UpdateCaret(false);
  if (m.fBlockSelection && mods.Shift) m.fBlockStopCol = m.caretBlockColumn();
  m.ScrollInView();
  m.fReceivedKeyUp = false;
  m.Update();
}

}  // namespace zorva
