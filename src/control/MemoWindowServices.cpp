// The control meets the window system: the built-in context menu and the input method's
// composition window.
#include "control/ZorvaMemo.h"
#include "platform/services/Clipboard.h"
#include "platform/services/PopupMenu.h"

namespace zorva {

namespace {

// The tags link an item to its command. Separators carry 0, which matches no command, so both
// switches pass over them.
enum TPopupCommand : int32_t { pcUndo = 100, pcRedo = 101, pcCut = 102, pcCopy = 103, pcPaste = 104, pcSelectAll = 105 };

}  // namespace

// The menu is built on first use and stays owned by the control; callers get a reference only.
TPopupMenu& TZorvaMemo::InternalPopup() {
  if (!fInternalPopup) createInternalPopup();
  return *fInternalPopup;
}

void TZorvaMemo::createInternalPopup() {
  auto menu = std::make_unique<TPopupMenu>();
  menu->Items = {{u"&Undo", pcUndo},  {u"&Redo", pcRedo},   {u"-", 0}, {u"Cu&t", pcCut},
                 {u"&Copy", pcCopy},  {u"&Paste", pcPaste}, {u"-", 0}, {u"&Select all", pcSelectAll}};
  menu->OnPopup = [this](TPopupMenu& opened) { internalPopupOpens(opened); };
  menu->OnClick = [this](TPopupMenu&, const TMenuItem& item) { internalPopupCommand(item.Tag); };
  fInternalPopup = std::move(menu);
}

// Item states are worked out afresh at each opening. OnInternalPopup comes last, so its handler
// sees these states and can override them.
void TZorvaMemo::internalPopupOpens(TPopupMenu& menu) {
  const bool selected = fSelLen != 0;
  for (TMenuItem& item : menu.Items) {
    switch (item.Tag) {
      case pcUndo: item.Enabled = CanUndo(); break;
      case pcRedo: item.Enabled = CanRedo(); break;
      case pcCut: item.Enabled = selected && canEdit(); break;
      case pcCopy: item.Enabled = selected; break;
      case pcPaste: item.Enabled = canEdit() && Clipboard().HasText(); break;
      default: break;
    }
  }
  if (OnInternalPopup) OnInternalPopup(&menu);
}

void TZorvaMemo::internalPopupCommand(int32_t tag) {
  // The menu may have been open while the control became read-only: the commands check again.
  switch (tag) {
    case pcUndo:
      if (CanUndo()) Undo();
      break;
    case pcRedo:
      if (CanRedo()) Redo();
      break;
    case pcCut:
      if (CanCut()) CutToClipboard();
      break;
    // Copying and selecting all return without scrolling. The editing commands go on to
    // ScrollInView, even when their check refused them.
    case pcCopy: CopyToClipboard(); return;
    case pcPaste:
      if (CanPaste()) PasteFromClipboard();
      break;
    case pcSelectAll: SelectAll(); return;
    default: return;
  }
  ScrollInView();
}

// An assigned fPopupMenu takes precedence, and zmoNoDefaultPopup suppresses only the built-in
// menu. Popup gets screen coordinates when there is a window host, otherwise the point unchanged.
void TZorvaMemo::showContextMenu(TPoint client) {
  TPopupMenu* menu = fPopupMenu;
  if (menu == nullptr) {
    if (fOptions.contains(zmoNoDefaultPopup)) return;
    menu = &InternalPopup();
  }
  const IWindowHost* host = getWindowHost();
  menu->Popup(host ? host->ClientToScreen(client) : client);
}

// The composition window is placed at the caret; without setFont the host receives a null font
// pointer.
void TZorvaMemo::setCompositionWindow(bool setFont) {
  if (IWindowHost* host = getWindowHost()) host->SetCompositionWindow({fCaretX, fCaretY}, setFont ? &fFont : nullptr);
}

}  // namespace zorva
