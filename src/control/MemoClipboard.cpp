// The clipboard commands of the control: the selection as Unicode text, a column block marked
// by a one-byte format, and the window system's selection buffer.
#include "control/ZorvaMemo.h"
#include "platform/services/Clipboard.h"
#include "platform/window/Messages.h"
#include "text_model/StyleCodes.h"

namespace zorva {

namespace {

// Marks the text on the clipboard as a column block when it holds one byte 2.
const AnsiString kBlockFormat = "Borland IDE Block Type";
constexpr char kColumnBlockMark = 2;

bool clipboardHoldsColumnBlock(const TClipboard& clipboard) {
  if (!clipboard.HasFormat(kBlockFormat)) return false;
  const std::string mark = clipboard.GetFormatData(kBlockFormat);
  return !mark.empty() && mark[0] == kColumnBlockMark;
}

}  // namespace

UnicodeString TZorvaMemo::clipboardText() {
  if (fBlockSelection) return SelectedBlockText();
  if (fOptions.contains(zmoPlainClipboard)) return StripCodes(getSelText());
  return getSelText();
}

void TZorvaMemo::CopyToClipboard() {
  if (fSelLen == 0) return;
  TClipboard& clipboard = Clipboard();
  TClipboardOpen open(clipboard);
  clipboard.SetAsText(clipboardText());
  if (fBlockSelection) clipboard.SetFormatData(kBlockFormat, std::string(1, kColumnBlockMark));
}

void TZorvaMemo::CutToClipboard() {
  if (fSelLen == 0) return;
  CopyToClipboard();
  setSelText(u"");
}

void TZorvaMemo::PasteFromClipboard() {
  const TClipboard& clipboard = Clipboard();
  TKeptBlockScope kept(*this, fOptions.contains(zmoNoOverwriteBlocks));
  const bool columnBlock = fOptions.contains(zmoBlockSelection) && clipboardHoldsColumnBlock(clipboard);
  if (clipboard.HasText()) pasteText(clipboard.GetAsText(), columnBlock);
  kept.End();
}

void TZorvaMemo::pasteText(UnicodeView text, bool columnBlock) {
  setUndoBreak(true);
  if (columnBlock) InsertBlock(text);
  else setSelText(text);
  setUndoBreak(true);
}

bool TZorvaMemo::editMessage(uint32_t msg) {
  switch (msg) {
    case WM_CUT:
      if (!CanCut()) return false;
      CutToClipboard();
      ScrollInView();
      return true;
    case WM_COPY:
      if (!CanCopy()) return false;
      CopyToClipboard();
      return true;
    case WM_PASTE:
      if (!CanPaste()) return false;
      PasteFromClipboard();
      ScrollInView();
      return true;
    case WM_UNDO: return CanUndo() && Undo();
    default: return false;
  }
}

void TZorvaMemo::PasteSelectionBuffer(int32_t position) {
  // Read first: the buffer may be this control's selection, which moving the caret drops.
  const std::optional<UnicodeString> text = Clipboard().GetSelectionText();
  setSelStart(position);
  if (text && !text->empty()) pasteText(*text, false);
}

void TZorvaMemo::publishSelectionBuffer() {
  if (fSelLen == 0) return;
  // Asked later, when another application pastes: the selection as it is then.
  Clipboard().SetSelectionSource([this, alive = std::weak_ptr<bool>(fAlive)] {
    const std::shared_ptr<bool> live = alive.lock();
    return live && *live && fSelLen != 0 ? clipboardText() : UnicodeString();
  });
}

}  // namespace zorva
