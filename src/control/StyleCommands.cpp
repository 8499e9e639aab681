// The static style commands: a pair of style codes around the selection.
#include <cstdlib>

#include "control/ScopedFlag.h"
#include "control/UpdateBatch.h"
#include "control/ZorvaMemo.h"
#include "text_model/ColumnModel.h"
#include "text_model/ParAccessors.h"

namespace zorva {

void TZorvaMemo::SetBold() { SetSelAttrib(kCodeBold); }
void TZorvaMemo::SetItalic() { SetSelAttrib(kCodeItalic); }
void TZorvaMemo::SetUnderline() { SetSelAttrib(kCodeUnderline); }
void TZorvaMemo::SetHighlight() { SetSelAttrib(kCodeHighlight); }
void TZorvaMemo::SetAltFont() { SetSelAttrib(kCodeAltFont); }

void TZorvaMemo::SetSelAttrib(char16_t code) {
  if (!getStaticFormat()) return;
  if (fBlockSelection) {
    styleColumnBlock(code);
    return;
  }
  const bool empty = fSelLen == 0;
  const bool backward = fSelLen < 0;
  TZorvaNavigator start(this);  // stays before the new text; follows codes stripped before it
  start.setPos(fSelStart->getPos());
  UnicodeString text(1, code);
  text += getSelText();
  text.push_back(code);
  {
    TFlagGuard noCheck(fNoCheckFormat);
    // The two codes of an empty selection cancel each other: they are not stripped.
    TValueGuard<bool> strip(fStripStrayCtrlCodes, fStripStrayCtrlCodes && !empty);
    setSelText(text);
  }
  const int32_t stop = fcp->getPos();
  if (empty) {
    setSelStart(stop - 1);  // between the codes: typing goes on in the toggled style
    return;
  }
  const int32_t from = backward ? stop : start.getPos();
  setSelStart(from);
  setSelLength((backward ? start.getPos() : stop) - from);
}

// Each line of the block gets its own pair of codes; the codes take no column, so the block
// stays where it was.
void TZorvaMemo::styleColumnBlock(char16_t code) {
  const TRect block = getColumnBlockXY();
  const bool caretAtTop = fcp == fSelStart;
  const int32_t startCol = fBlockStartCol;
  const int32_t stopCol = fBlockStopCol;
  setSelLength(0);  // the block is put back once each line has its codes
  {
    TUpdateBatch batch(*this);  // one modification pass, one undo group
    TFlagGuard noCheck(fNoCheckFormat);
    const UnicodeString codeText(1, code);
    for (int32_t p = block.Top; p <= block.Bottom; ++p) {
      const ParInfo* par = fParagraphs->par(p);
      const int32_t from = ColToOffset(par, block.Left, fTabStops, true);
      const int32_t to = ColToOffset(par, block.Right, fTabStops, true);
      if (from >= to) continue;
      const int32_t parStart = fParagraphs->getStartOffset(p);
      setSelStart(parStart + to);
      SetSelTextBuf(codeText);
      setSelStart(parStart + from);
      SetSelTextBuf(codeText);
    }
  }
  if (caretAtTop) SelectBlock(startCol, block.Bottom, stopCol, block.Top);
  else SelectBlock(startCol, block.Top, stopCol, block.Bottom);
}

}  // namespace zorva
