/*
 * Reads and writes paragraph properties in whichever of two forms the record has: compact fields
 * inside it, or an extension record on the heap. Getters answer a default for what the compact
 * form cannot hold, and setters extend the paragraph only when a value needs it. An extended
 * paragraph stays so until FreeParResources clears it. Separately, a flag tells whether the text
 * is the paragraph's own allocation or lies in a shared buffer.
 */
#include "text_model/ParAccessors.h"

#include <cstring>

#include "text_model/DynRecords.h"
#include "text_model/ParagraphsList.h"
#include "text_model/TextBuffer.h"

namespace zorva {

// The longest compact length is 65534; 65535 already extends the paragraph. Only the number
// changes here, not the text.
void SetParLength(ParInfo* par, int32_t n) {
  if (!par->extended()) {
    if (n < kCompactLengthLimit) {
      par->Compact.ParLength = static_cast<uint16_t>(n);
      return;
    }
    SetParExtras(par);
  }
  par->ParExtra->ParLength = n;
}

void SetExtendedFirstLine(ParInfo* par, const LineInfo& line) {
  SetParExtras(par);
  par->ParExtra->FirstLine = line;
}

TZorvaFontStyles GetStartAttrib(const ParInfo* par) {
  return par->extended() ? par->ParExtra->FirstLine.StartAttrib : TZorvaFontStyles();
}

// An empty style on a compact paragraph is what GetStartAttrib answers anyway, so no extension is
// allocated for it.
void SetStartAttrib(ParInfo* par, TZorvaFontStyles styles) {
  if (!par->extended()) {
    if (styles.empty()) return;
    SetParExtras(par);
  }
  par->ParExtra->FirstLine.StartAttrib = styles;
}

TColor zmsGetParForegnd(const ParInfo* par) { return par->extended() ? par->ParExtra->Foregnd : -1; }

TColor zmsGetParBackgnd(const ParInfo* par) { return par->extended() ? par->ParExtra->Backgnd : -1; }

void zmsSetParForegnd(ParInfo* par, TColor c) {
  if (!par->extended()) {
    if (isNoColor(c)) return;
    SetParExtras(par);
  }
  par->ParExtra->Foregnd = c;
}

void zmsSetParBackgnd(ParInfo* par, TColor c) {
  if (!par->extended()) {
    if (isNoColor(c)) return;
    SetParExtras(par);
  }
  par->ParExtra->Backgnd = c;
}

TObject* GetParObject(const ParInfo* par) { return par->extended() ? par->ParExtra->pObject : nullptr; }

void SetParObject(ParInfo* par, TObject* object) {
  if (!par->extended()) {
    if (object == nullptr) return;
    SetParExtras(par);
  }
  par->ParExtra->pObject = object;
}

void SetParExtras(ParInfo* par) {
  if (par->extended()) return;
  auto* extra = new ParExtraInfo;
  extra->ParLength = par->Compact.ParLength;
  extra->FirstLine = CompactFirstLine(par->Compact.ParLength, par->Compact.LineWidth);
  extra->StartDynAttrib = DefaultDynInfo();
  TakeCompactDyns(par, extra);
  extra->StartBlockCount = par->BlockState.contains(zmbStartBlock) ? 1 : 0;
  extra->StopBlockCount = par->BlockState.contains(zmbEndBlock) ? 1 : 0;
  // ParExtra shares its storage with Compact, so everything taken from the compact fields must be
  // read before this assignment. The flag follows at once, since extended() decides which of the
  // two is read.
  par->ParExtra = extra;
  par->ParState.include(zmpHasExtra);
}

// The copy is made before ReleaseSharedText, which may free the buffer and sets ParText to null.
// The flag comes last because ReleaseSharedText does nothing once it is set. An empty paragraph
// gets the flag with a null ParText.
void MakeOwnTextBuffer(TParagraphsList* list, int32_t index, ParInfo* par) {
  if (par == nullptr) par = list->getParPointers(index);
  if (par->ParState.contains(zmpOwnTextBuffer)) return;
  const int32_t length = GetParLength(par);
  char16_t* own = nullptr;
  if (length > 0) {
    own = AllocTextBuffer(length + 1);
    std::memcpy(own, par->ParText, static_cast<size_t>(length) * sizeof(char16_t));
    own[length] = 0;
  }
  list->ReleaseSharedText(par);
  par->ParText = own;
  par->ParState.include(zmpOwnTextBuffer);
}

// Text in a shared buffer is only forgotten, without telling the buffer list; CleanUp can rely on
// this because it frees all buffers afterwards. The application object is left alone.
void FreeParResources(ParInfo* par) {
  if (par->ParState.contains(zmpOwnTextBuffer)) FreeTextBuffer(par->ParText);
  par->ParText = nullptr;
  if (par->extended()) {
    RemoveRef(par->ParExtra->StartDynAttrib);
    delete par->ParExtra;
  } else {
    TakeCompactDyns(par, nullptr);
  }
  // Also wipes the extension pointer, which shares these bytes; with the flags cleared, the record
  // reads as an empty compact paragraph.
  par->Compact = {0, 0, 0};
  par->ParState = {};
  par->BlockState = {};
}

}  // namespace zorva

