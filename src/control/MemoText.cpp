// Text access of the control: the whole text, loading and saving streams.
#include "control/DeferredFailure.h"
#include "control/ZorvaMemo.h"

namespace zorva {

UnicodeString TZorvaMemo::getText() {
  TZorvaNavigator nav(this);
  UnicodeString text(static_cast<size_t>(getCharCount()) + 1, u'\0');
  nav.GetTextBuf(text.data(), getCharCount());
  text.resize(static_cast<size_t>(getCharCount()));
  return text;
}

void TZorvaMemo::SetTextBuf(UnicodeView text) {
  setSelStart(0);
  setSelLength(getCharCount());
  SetSelTextBuf(text);
  setSelStart(0);
}

void TZorvaMemo::Clear() {
  TMemoryStream empty;
  LoadFromStream(empty, false);
}

// Loading fires OnProgress from inside the store's reader and OnParse after it. A handler's
// exception ends the load: the bookkeeping after it is still done and the exception passes on.
// A handler may also destroy the control: the store then lives until the reader has stopped.
void TZorvaMemo::LoadFromStream(TStream& stream, bool ascii) {
  const std::shared_ptr<bool> alive = fAlive;
  const std::shared_ptr<TParagraphsList> store = fParagraphs;
  fModified = true;
  const int32_t linesBefore = store->fTrueLineCount;
  TDeferredFailure failure;
  ++fLockedCount;
  failure.Run([&] { readStream(stream, ascii, alive); });
  if (!*alive) return failure.Raise();
  fLoadingContent = false;
  settleAfterLoad();
  if (!failure.Failed() && OnParse) failure.Run([&] { OnParse(this, 0, getCharCount()); });
  if (!*alive) return failure.Raise();
  if (fLockedCount > 0) --fLockedCount;
  fLeftOrigin = fTopOrigin = 0;
  if (fLockedCount > 0) store->fModLinesOffset = store->fTrueLineCount - linesBefore;
  else clearModificationRange();
  if (!failure.Failed() && OnProgress) failure.Run([&] { OnProgress(this); });
  if (!*alive) return failure.Raise();
  showLoadedText();
  if (!failure.Failed()) {
    Change();
    if (!*alive || !fNotifyList.Walk(this, TzmEvents{zmeNewContent})) return;
  }
  failure.Raise();
}

void TZorvaMemo::readStream(TStream& stream, bool ascii, const std::shared_ptr<bool>& alive) {
  CleanUp();
  fLoadingContent = true;
  fLoadStreamSize = stream.getSize();
  TzmsLineBreak detected = static_cast<TzmsLineBreak>(fLineBreak);
  fParagraphs->LoadFromStream(stream, ascii, fNull, fOptions.contains(zmoDiscardTrailingSpaces), detected,
                              progressCallback(alive), fProgressInterval);
  if (fOptions.contains(zmoAutoLineBreak)) fLineBreak = static_cast<TZorvaLineBreak>(detected);
}

TNotifyEvent TZorvaMemo::progressCallback(const std::shared_ptr<bool>& alive) {
  if (!OnProgress) return {};
  return [this, alive](TObject*) {
    OnProgress(this);
    if (!*alive) throw TControlDestroyed{};
  };
}

void TZorvaMemo::settleAfterLoad() {
  fFormatState.MaxLineWidth = 0;
  fFormatState.MaxLineNumber = -1;
  fStartLineSelection = -1;
  fSelLen = 0;
  fExtraCols.clear();
  fXCaretRunningPos = kNoCaretX;
  fcp = fSelStart;
  for (int i = 0; i < fNavigators.getCount(); ++i) {
    auto* nav = static_cast<TZorvaNavigator*>(fNavigators.Get(i));
    nav->Invalidate();
    nav->fPos = 0;
  }
}

void TZorvaMemo::showLoadedText() {
  if (isLoading() || fLockedCount > 0 || !HandleAllocated()) return;
  Invalidate();
  if (fUpdateMode == umImmediate) {
    formatAllNow(false);
  } else if (fUpdateMode == umBackground) {
    // The first screen is there when the call returns; the thread formats the rest.
    FormatNow(0, lastParagraphOnScreen(), false, false);
    signalFormatThread();
  }
  setVScrollParams();
  setHScrollParams();
  setScrollPositions();
  UpdateCaret(false);
}

void TZorvaMemo::SaveToStream(TStream& stream, bool ascii) {
  const std::shared_ptr<bool> alive = fAlive;
  const std::shared_ptr<TParagraphsList> store = fParagraphs;
  TDeferredFailure failure;
  fSavingContent = true;
  failure.Run([&] {
    store->SaveToStream(stream, ascii, fStripStrayCtrlCodes, fOptions.contains(zmoDiscardTrailingSpaces),
                        static_cast<TzmsLineBreak>(fLineBreak), progressCallback(alive), fProgressInterval);
  });
  if (*alive) fSavingContent = false;
  failure.Raise();
}

}  // namespace zorva
