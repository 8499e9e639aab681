// Text access of the control: the whole text, ranges of positions, loading and saving streams.
#include <algorithm>

#include "control/DeferredFailure.h"
#include "control/FindText.h"
#include "control/ZorvaMemo.h"

namespace zorva {

UnicodeString TZorvaMemo::getText() { return GetTextPart(0, getCharCount()); }

// The range is half open and clamped to the text, so GetTextPart(-3, 5) on ten characters yields
// characters 0 to 4, and an empty or inverted range yields an empty string.
UnicodeString TZorvaMemo::GetTextPart(int32_t start, int32_t stop) {
  start = std::max(start, 0);
  stop = std::min(stop, getCharCount());
  if (stop <= start) return {};
  UnicodeString text;
  text.reserve(static_cast<size_t>(stop - start));  // filled by appending, never zeroed first
  TZorvaNavigator nav(this);
  nav.setPos(start);
  nav.AppendText(text, stop - start);
  return text;
}

// Unlike GetTextPart, an empty range still gives a buffer: (4, 4) returns one zeroed element. Null
// comes back only when stop lies before start after clamping, as for (12, 15) on ten characters.
// The caller owns the buffer.
std::unique_ptr<char16_t[]> TZorvaMemo::GetTextPartBuf(int32_t start, int32_t stop) {
  start = std::max(start, 0);
  stop = std::min(stop, getCharCount());
  if (stop < start) return nullptr;
  auto buffer = std::make_unique<char16_t[]>(static_cast<size_t>(stop - start) + 1);
  copyText(start, stop - start, buffer.get());
  return buffer;
}

// bufSize counts elements, and one is held back from the text: with bufSize 5 and ten characters,
// four are copied and 4 is returned.
int32_t TZorvaMemo::GetTextBuf(char16_t* buffer, int32_t bufSize) {
  if (bufSize <= 0) return 0;
  const int32_t n = std::min(getCharCount(), bufSize - 1);
  copyText(0, n, buffer);
  return n;
}

int32_t TZorvaMemo::GetSelTextBuf(char16_t* buffer, int32_t bufSize) {
  if (bufSize <= 0) return 0;
  const int32_t n = std::min(fSelStop->getPos() - fSelStart->getPos(), bufSize - 1);
  copyText(fSelStart->getPos(), n, buffer);
  return n;
}

// Own navigators: the control's scratch navigators may be in use by the caller.
void TZorvaMemo::copyText(int32_t start, int32_t length, char16_t* buffer) {
  TZorvaNavigator nav(this);
  nav.setPos(start);
  nav.GetTextBuf(buffer, length);
}

// An index outside the text gives 0 instead of failing.
char16_t TZorvaMemo::Chars(int32_t i) {
  if (i < 0 || i >= getCharCount()) return 0;
  TZorvaNavigator nav(this);
  nav.setPos(i);
  return nav.getText();
}

bool TZorvaMemo::FindTxt(UnicodeView text, bool goForward, bool matchCase, bool wholeWordsOnly, bool global) {
  return FindTextP(*this, text, goForward, matchCase, wholeWordsOnly, global);
}

// Replaces the text as an edit: everything is selected and handed to SetSelTextBuf, the route undo
// replay takes too. The start is set before the length because the length counts from it.
void TZorvaMemo::SetTextBuf(UnicodeView text) {
  setSelStart(0);
  setSelLength(getCharCount());
  SetSelTextBuf(text);
  setSelStart(0);
  if (fLockedCount == 0) SetTopLeft(0, fLeftOrigin, 0);  // new text shows from its first line
}

// Emptying is a load of an empty stream, so it sets fModified and fires OnParse, OnProgress and
// the change notifications like any other load.
void TZorvaMemo::Clear() {
  TMemoryStream empty;
  LoadFromStream(empty, false);
}

// Loading fires OnProgress from inside the store's reader and OnParse after it. A handler's
// exception ends the load: the bookkeeping after it is still done and the exception passes on.
// A handler may also destroy the control: the store then lives until the reader has stopped.
void TZorvaMemo::LoadFromStream(TStream& stream, bool ascii) {
  // The flag is held by a local copy because it must still be readable once a handler has
  // destroyed the control and its members.
  const std::shared_ptr<bool> alive = fAlive;
  const std::shared_ptr<TParagraphsList> store = fParagraphs;
  fModified = true;
  const int32_t linesBefore = store->fTrueLineCount;
  TDeferredFailure failure;
  ++fLockedCount;
  failure.Run([&] { readStream(stream, ascii, alive); });
  // From here on no member may be touched if the control is gone; the same test follows each later
  // call that runs a handler.
  if (!*alive) return failure.Raise();
  fLoadingContent = false;
  // Runs even after a failed load and before OnParse, so the handler meets navigators at 0 and no
  // selection left from the old text.
  settleAfterLoad();
  if (!failure.Failed() && OnParse) failure.Run([&] { OnParse(this, 0, getCharCount()); });
  if (!*alive) return failure.Raise();
  // Undoes the lock taken above; the test keeps the count from going negative if it already
  // dropped to 0 during the load.
  if (fLockedCount > 0) --fLockedCount;
  fLeftOrigin = fTopOrigin = 0;
  // Under an outer lock the change in line count is kept for later: 100 lines before and 130 after
  // store 30.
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
  // Starts from the control's own setting; what the variable holds after the read is adopted only
  // with zmoAutoLineBreak.
  TzmsLineBreak detected = static_cast<TzmsLineBreak>(fLineBreak);
  fParagraphs->LoadFromStream(stream, ascii, fNull, fOptions.contains(zmoDiscardTrailingSpaces), detected,
                              progressCallback(alive), fProgressInterval);
  if (fOptions.contains(zmoAutoLineBreak)) fLineBreak = static_cast<TZorvaLineBreak>(detected);
}

TNotifyEvent TZorvaMemo::progressCallback(const std::shared_ptr<bool>& alive) {
  if (!OnProgress) return {};
  // Throwing is the way out of the store's reader or writer when the handler has destroyed the
  // control. The lambda holds its own share of the flag, so the test after the handler does not
  // read the control.
  return [this, alive](TObject*) {
    OnProgress(this);
    if (!*alive) throw TControlDestroyed{};
  };
}

void TZorvaMemo::settleAfterLoad() {
  recountWidestLines();
  fStartLineSelection = -1;
  fSelLen = 0;
  fBlockSelection = false;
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
  // While locked or without a window nothing is formatted or painted here. In umOnNeed mode the
  // view is only invalidated, with no formatting at this point.
  if (isLoading() || fLockedCount > 0 || !HandleAllocated()) return;
  Invalidate();
  if (fUpdateMode == umImmediate) {
    formatAllNow(false);
  } else if (fUpdateMode == umBackground) {
    // The first screen is there when the call returns; the thread formats the rest.
    FormatNow(0, lastParagraphOnScreen(), false, false);
    signalFormatThread();
  }
  // Ranges come before positions, since the positions are divided by the scale factors that the
  // range calls compute.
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
  // The flag is reset before a failure is passed on, so an interrupted save does not leave the
  // control marked as saving.
  if (*alive) fSavingContent = false;
  failure.Raise();
}

}  // namespace zorva
