// Text access of the control: the whole text, ranges of positions, loading and saving streams.
#include <algorithm>

#include "control/FindText.h"
#include "control/ZorvaMemo.h"

namespace zorva {

UnicodeString TZorvaMemo::getText() { return GetTextPart(0, getCharCount()); }

UnicodeString TZorvaMemo::GetTextPart(int32_t start, int32_t stop) {
  start = std::max(start, 0);
  stop = std::min(stop, getCharCount());
  if (stop <= start) return {};
  UnicodeString text(static_cast<size_t>(stop - start) + 1, u'\0');
  copyText(start, stop - start, text.data());
  text.resize(static_cast<size_t>(stop - start));
  return text;
}

std::unique_ptr<char16_t[]> TZorvaMemo::GetTextPartBuf(int32_t start, int32_t stop) {
  start = std::max(start, 0);
  stop = std::min(stop, getCharCount());
  if (stop < start) return nullptr;
  auto buffer = std::make_unique<char16_t[]>(static_cast<size_t>(stop - start) + 1);
  copyText(start, stop - start, buffer.get());
  return buffer;
}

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

char16_t TZorvaMemo::Chars(int32_t i) {
  if (i < 0 || i >= getCharCount()) return 0;
  TZorvaNavigator nav(this);
  nav.setPos(i);
  return nav.getText();
}

bool TZorvaMemo::FindTxt(UnicodeView text, bool goForward, bool matchCase, bool wholeWordsOnly, bool global) {
  return FindTextP(*this, text, goForward, matchCase, wholeWordsOnly, global);
}

void TZorvaMemo::SetTextBuf(UnicodeView text) {
  setSelStart(0);
  setSelLength(getCharCount());
  SetSelTextBuf(text);
  setSelStart(0);
  if (fLockedCount == 0) SetTopLeft(0, fLeftOrigin, 0);  // new text shows from its first line
}

void TZorvaMemo::Clear() {
  TMemoryStream empty;
  LoadFromStream(empty, false);
}

void TZorvaMemo::LoadFromStream(TStream& stream, bool ascii) {
  TParagraphsList& list = *fParagraphs;
  fModified = true;
  const int32_t linesBefore = list.fTrueLineCount;
  bool completed = false;
  {
    ++fLockedCount;
    struct Finish {
      TZorvaMemo& memo;
      int32_t linesBefore;
      ~Finish() { memo.finishLoad(linesBefore); }
    } finish{*this, linesBefore};
    CleanUp();
    fLoadingContent = true;
    fLoadStreamSize = stream.getSize();
    TzmsLineBreak detected = static_cast<TzmsLineBreak>(fLineBreak);
    list.LoadFromStream(stream, ascii, fNull, fOptions.contains(zmoDiscardTrailingSpaces), detected,
                        OnProgress ? TNotifyEvent([this](TObject*) { OnProgress(this); }) : TNotifyEvent(),
                        fProgressInterval);
    if (fOptions.contains(zmoAutoLineBreak)) fLineBreak = static_cast<TZorvaLineBreak>(detected);
    completed = true;
  }
  if (!isLoading() && fLockedCount == 0 && HandleAllocated()) {
    Invalidate();
    if (fUpdateMode == umImmediate) {
      FormatNow(0, list.getCount() - 1, true, false);
      list.fUpdateStopPar = -1;
      settleUpdateRange();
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
  if (completed) {
    Change();
    fNotifyList.Walk(this, TzmEvents{zmeNewContent});
  }
}

void TZorvaMemo::finishLoad(int32_t linesBefore) {
  TParagraphsList& list = *fParagraphs;
  fLoadingContent = false;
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
  if (OnParse) OnParse(this, 0, getCharCount());
  if (fLockedCount > 0) --fLockedCount;
  fLeftOrigin = fTopOrigin = 0;
  if (OnProgress) OnProgress(this);
  if (fLockedCount > 0) list.fModLinesOffset = list.fTrueLineCount - linesBefore;
  else clearModificationRange();
}

void TZorvaMemo::SaveToStream(TStream& stream, bool ascii) {
  struct Saving {
    bool& flag;
    ~Saving() { flag = false; }
  } saving{fSavingContent};
  fSavingContent = true;
  fParagraphs->SaveToStream(stream, ascii, fStripStrayCtrlCodes, fOptions.contains(zmoDiscardTrailingSpaces),
                            static_cast<TzmsLineBreak>(fLineBreak),
                            OnProgress ? TNotifyEvent([this](TObject*) { OnProgress(this); }) : TNotifyEvent(),
                            fProgressInterval);
}

}  // namespace zorva
