// The modification pipeline: SetSelTextBuf, the modification pass, formatting now, in the
// background and from scratch, and the integrity check.
#include <algorithm>
#include <optional>
#include <utility>

#include "control/DeferredFailure.h"
#include "control/FormatThread.h"
#include "control/ScopedFlag.h"
#include "control/ZorvaMemo.h"
#include "highlighting/HighlightRuns.h"
#include "platform/core/Clock.h"
#include "platform/core/Exceptions.h"
#include "text_model/DynRecords.h"
#include "text_model/FormatCache.h"
#include "text_model/LineFormatter.h"
#include "text_model/NavigatorAdjust.h"
#include "text_model/ParAccessors.h"
#include "text_model/StoreIntegrity.h"

namespace zorva {

namespace {

// A selection end on the second position of a break goes back to its paragraph end.
void leaveBreakSecondHalf(TZorvaNavigator& nav) {
  // A break takes two positions. In a paragraph of 5 characters offset 6 is its second half and
  // becomes 5, so an edit does not split the break.
  if (nav.getParOffset() > GetParLength(nav.getPar())) nav.setPos(nav.getPos() - 1);
}

// The time one background step may take before it returns. It is checked between paragraphs, so a
// single long paragraph can exceed it.
constexpr uint64_t kBackgroundStepMs = 25;

// How far past the selection end the key of a run beginning right there reaches (its
// StartKlen); 0 when no keyword or section key begins there. Call after RightOfDyn.
int32_t keyReachAt(TZorvaNavigator& nav) {
  const int32_t k = nav.getDynNb();
  if (k == 0) return 0;
  const TDynInfoArray& runs = GetDynArray(nav.getPar());
  const auto i = static_cast<size_t>(k - 1);
  // Run numbers count from 1 and the array from 0, hence k - 1. A run that starts elsewhere or has
  // no level yields 0.
  return runs.Offset(i) == nav.getParOffset() && IsLevelled(runs[i]) ? runs[i].StartKlen : 0;
}

// Re-parsing reaches at least `reach` characters past nav, within its paragraph.
void reachPast(TZorvaNavigator& nav, TZorvaNavigator& end, int32_t reach) {
  const int32_t parNb = nav.getParNumber();
  // The reach is cut at the paragraph's end: from offset 8 with reach 5 in a paragraph of 10
  // characters it ends at 10. An end that lies further on is left alone.
  const int32_t to = std::min(nav.getParOffset() + reach, GetParLength(nav.getPar()));
  if (end.getParNumber() == parNb && end.getParOffset() < to) end.moveTo(parNb, to);
}

}  // namespace

// A handler's exception during the edit (OnParse, OnChange and the listeners) passes on once
// the edit is complete; a handler that destroys the control ends the edit at once.
void TZorvaMemo::SetSelTextBuf(UnicodeView t) {
  const std::shared_ptr<bool> alive = fAlive;
  UnicodeString replaced;  // a copy only for a handler that may replace it
  UnicodeView text = t;
  if (OnBeforeChange) {
    replaced.assign(t);
    OnBeforeChange(this, replaced);
    text = replaced;
  }
  if (!*alive || !fNotifyList.Walk(this, TzmEvents{zmeBeforeChange})) return;
  TParagraphsList& list = *fParagraphs;

  leaveBreakSecondHalf(*fSelStart);
  leaveBreakSecondHalf(*fSelStop);
  const int32_t length = fSelStop->getPos() - fSelStart->getPos();
  fSelLen = fSelLen < 0 ? -length : length;
  if (length == 0 && text.empty()) return;
  if (fBlockSelection && length != 0) {  // an empty block is only a caret
    deleteColumnBlock();
    if (text.empty()) return;
  }

  fExtraCols.clear();
  fXCaretRunningPos = kNoCaretX;
  fModified = true;
  const int32_t oldStop = fSelStop->getPos();
  const int32_t oldStopPar = fSelStop->getParNumber();
  const int32_t countBefore = list.getCount();
  fSelStop->RightOfDyn();
  fOldFinalDyn = fSelStop->getDynAttr();
  const int32_t removedKeyReach = keyReachAt(*fSelStop);
  const int32_t fromPar = fSelStart->getParNumber();
  const TParStates stopFlags = fSelStop->getPar()->ParState * TParStates{zmpSSDone, zmpKeywDone};  // its runs' parsing
  // What is kept of the layouts of a paragraph split, or of the second of two joined.
  const int32_t keptLayoutTail = fromPar == oldStopPar ? KeptLayoutTail(this, fromPar, fSelStart->getPar())
                                 : oldStopPar == fromPar + 1 ? KeptLayoutTail(this, oldStopPar, fSelStop->getPar())
                                                             : -1;
  tallyWidestLines(fromPar, oldStopPar, false);
  fStartLineSelection = -1;

  // Recorded once the insertion succeeded, so that a failed one leaves the history as it was.
  std::optional<TUndoChange> undoChange;
  if (recordsUndo()) undoChange = undoChangeHere();
  int32_t lengthChange = 0, linesChange = 0;
  bool removedDyn = false;
  {
    TCounterGuard lock(fLockedCount);
    // A replay puts back exactly the text recorded: no codes restored, no blanks trimmed.
    try {
      list.InsertBuf(text, *fSelStart, *fSelStop, fOptions.contains(zmoDiscardTrailingSpaces) && !fInUndo,
                     !fNoCheckFormat && !fInUndo, lengthChange, linesChange, removedDyn);
    } catch (...) {
      tallyWidestLines(fromPar, oldStopPar, true);  // refused before anything changed
      throw;
    }
  }
  tallyWidestLines(fromPar, oldStopPar + list.getCount() - countBefore, true);
  const TSplitTail splitTail = splitTailKept(fromPar, stopFlags);
  if (keptLayoutTail > 0) {
    const int32_t tailLength = GetParLength(fSelStop->getPar()) - fSelStop->getParOffset();
    if (oldStopPar == fromPar && fSelStop->getParNumber() > fromPar)
      KeepLayoutForTail(this, fromPar, keptLayoutTail, fSelStop->getParNumber(), fSelStop->getPar(), tailLength);
    else if (oldStopPar > fromPar && fSelStop->getParNumber() == fromPar)
      KeepLayoutForJoin(this, fromPar, fSelStop->getPar(), oldStopPar, keptLayoutTail, tailLength);
  }
  ++fTextChanges;
  if (undoChange) {
    fUndo.Record(std::move(*undoChange), fSelStop->getPos());
    fUndoBatchPending = false;
  }
  const DynInfoRec runAtStart = fSelStart->getDynAttr();
  if (fLockedCount > 0) fSelStart->getPar()->ParState.exclude(zmpFormatted);
  editedUpText(fSelStart->getParNumber(), oldStopPar, list.getCount() - countBefore);
  TDeferredFailure failure;
  failure.Run([&] {
    AdjustNavigators(*this, {fSelStart->getPos(), oldStop, lengthChange, list.getCount() - countBefore, oldStopPar},
                     {fSelStart, fSelStop});
  });

  // What must be parsed again: the new text lies between the format navigators.
  fformnav1->Assign(*fSelStart);
  fformnav2->Assign(*fSelStop);
  // A key that began at the old selection end goes with the edit; the text it covered may now
  // hold a key it ruled out (a stop key overlapping a start key), though the state after the
  // edit looks the same as before.
  if (removedDyn) reachPast(*fSelStop, *fformnav2, removedKeyReach);
  if (extendReparseRange(removedDyn, runAtStart)) {
    if (OnParse) {
      ++fLockedCount;
      fSelStart->getPar()->ParState.exclude(zmpFormatted);
      failure.Run([&] { OnParse(this, fSelStart->getPos(), fSelStop->getPos()); });
      if (!*alive) return failure.Raise();
      --fLockedCount;
    }
    reparseEditedRange();
  }
  if (splitTail.Par >= 0) rehighlightSplitTail(splitTail);

  fExtraCols.clear();
  fSelLen = 0;
  fBlockSelection = false;
  if (fInStripCodes) return failure.Raise();
  if (list.fStaticFormat && fStripStrayCtrlCodes && !fInUndo)
    failure.Run([&] { stripStrayCodes(fSelStart->getParNumber(), fSelStop->getParNumber()); });
  if (!*alive) return failure.Raise();
  fSelStart->Assign(*fSelStop);
  fcp = fSelStart;
  if (fLockedCount == 0) failure.Run([this] { EndModifications(); });
  if (!*alive) return failure.Raise();
  list.fNoCompleteFormat = false;
  failure.Raise();
}

// A handler of the nested edits may throw or destroy the control: the flags are restored by
// hand, and the selection end is kept as a position, not as a navigator the control would free.
void TZorvaMemo::stripStrayCodes(int32_t fromPar, int32_t toPar) {
  const std::shared_ptr<bool> alive = fAlive;
  int32_t end = fSelStop->getPos();
  const bool noCheckBefore = std::exchange(fNoCheckFormat, true);
  const bool inStripBefore = std::exchange(fInStripCodes, true);
  TDeferredFailure failure;
  failure.Run([&] {
    TParagraphsList& list = *fParagraphs;
    for (int32_t p = fromPar; p <= toPar && p < list.getCount(); ++p) {
      for (int32_t i = 0; i < GetParLength(list.par(p));) {
        const ParInfo* par = list.par(p);
        const UnicodeView text(par->ParText, static_cast<size_t>(GetParLength(par)));
        const int64_t j = FindCancellingCode(text, static_cast<size_t>(i));
        if (j < 0) {
          ++i;
          continue;
        }
        for (const int64_t at : {j, static_cast<int64_t>(i)}) {
          const int32_t pos = list.getStartOffset(p) + static_cast<int32_t>(at);
          setSelStart(pos);
          if (!*alive) return;
          setSelLength(1);
          if (!*alive) return;
          SetSelTextBuf(u"");
          if (!*alive) return;
          if (pos < end) --end;
        }
      }
    }
  });
  if (!*alive) return failure.Raise();
  fNoCheckFormat = noCheckBefore;
  fInStripCodes = inStripBefore;
  fSelStop->setPos(end);
  failure.Raise();
}

void TZorvaMemo::EndUpdate() {
  if (fLockedCount > 0) --fLockedCount;
  if (fLockedCount > 0) return;
  const std::shared_ptr<bool> alive = fAlive;
  TDeferredFailure failure;
  failure.Run([this] { EndModifications(); });
  if (!*alive) return failure.Raise();
  releasePendingPaint();
  failure.Raise();
}

void TZorvaMemo::releasePendingPaint() {
  if (!fPaintPending || fNoPaint || fLockedCount > 0 || !HandleAllocated()) return;
  fPaintPending = false;
  Invalidate();  // a paint was refused while painting was held back
}

int32_t TZorvaMemo::lastParagraphOnScreen() {
  TParagraphsList& list = *fParagraphs;
  const int32_t lineHeight = getLineHeightRT();
  const int32_t lastLine = fDisplayTop->getVisibleLineNumber() + getClientHeight() / lineHeight + 1;
  int32_t b = fDisplayTop->getParNumber();
  while (b + 1 < list.getCount() && list.getStartLine(b + 1) <= lastLine) ++b;
  return b;
}

void TZorvaMemo::formatParagraph(int32_t par, int32_t startLine, bool complete, int32_t& firstChanged,
                                 int32_t& lineChange) {
  TParagraphsList& list = *fParagraphs;
  int32_t lastLine = 0, count = 0;
  TCanvas* canvas = formatCanvas();
  // The formatter notes the paragraph as the widest when it is wider than all the others.
  tallyWidestLines(par, par, false);
  try {
    ReformatParP(*this, canvas, true, canvas != nullptr ? lineWidth() : getWidth(), list.par(par), par,
                 startLine, lastLine, complete, lineChange, count);
  } catch (...) {
    tallyWidestLines(par, par, true);  // whatever lines it has now
    throw;
  }
  tallyWidestLines(par, par, true);
  firstChanged = startLine;
  if (lineChange == 0) return;
  list.fTrueLineCount += lineChange;
  if (list.par(par)->ParState.contains(zmpHidden)) return;  // it takes no visible lines
  list.UpdateLines(par + 1, lineChange);
  list.fVisibleLineCount += lineChange;
}

void TZorvaMemo::navigatorsDropLines(int32_t fromPar, int32_t toPar) {
  for (int i = 0; i < fNavigators.getCount(); ++i) {
    auto* nav = static_cast<TZorvaNavigator*>(fNavigators.Get(i));
    // -1 marks the line within the paragraph as unknown, since the breaks have moved; the text
    // position remains valid.
    if (nav->fPar != nullptr && nav->fParNb >= fromPar && nav->fParNb <= toPar) nav->fParLine = -1;
  }
}

void TZorvaMemo::clearModificationRange() {
  TParagraphsList& list = *fParagraphs;
  // An empty range starts past the end and stops at -1, so that the first edit can set both with a
  // minimum and a maximum. UpdateCaret also reads the -1 as a sign that no edit is waiting.
  list.fModStartLine = list.fTrueLineCount;
  list.fModStartPar = list.getCount();
  list.fModStopPar = -1;
  list.fModLinesOffset = 0;
}

void TZorvaMemo::EndModifications() {
  TParagraphsList& list = *fParagraphs;
  if (list.fModStartLine >= 0 && list.fModStopPar >= 0 && list.fModStartPar < list.getCount()) {
    const int32_t p = list.fModStartPar;
    const int32_t maxWidthBefore = fFormatState.MaxLineWidth;
    list.fModStopPar = std::min(std::max(list.fModStopPar, p), list.getCount() - 1);
    const int32_t screenEnd = std::max(lastParagraphOnScreen(), p);
    {
      TCounterGuard lock(fLockedCount);
      ParseStartStopNow(screenEnd);
    }
    // After the parse: a block it unfolded counts in fModLinesOffset, as an edit's lines do.
    const int32_t visibleBefore = list.fVisibleLineCount;
    int32_t firstInPar = std::max(0, list.fModStartLine - list.getStartLine(p)), change = 0;
    const bool complete = !(p == list.fModStopPar && list.fNoCompleteFormat);
    formatParagraph(p, firstInPar, complete, firstInPar, change);
    const int32_t firstLine = list.getStartLine(p) + firstInPar;
    int32_t q = p;
    const int32_t topPar = fDisplayTop->getParNumber();
    if (p >= topPar || list.fModStopPar >= topPar)
      while (q + 1 < list.getCount() && q + 1 <= screenEnd &&
             (q + 1 <= list.fModStopPar || !list.par(q + 1)->ParState.contains(zmpFormatted)))
        ++q;
    list.fUpdateStartPar = list.fUpdateStartPar == p ? q + 1 : std::min(list.fUpdateStartPar, q + 1);
    list.fUpdateStopPar = std::max(list.fUpdateStopPar, list.fModStopPar);
    settleUpdateRange();
    for (int32_t par = p + 1, first = 0; par <= q; ++par) formatParagraph(par, 0, true, first, change);
    navigatorsDropLines(p, q);
    if (HandleAllocated()) showModification(q, firstLine, list.fVisibleLineCount - visibleBefore + list.fModLinesOffset,
                                            maxWidthBefore);
  }
  clearModificationRange();
  // The caret follows the edit also when a handler of Change throws.
  const std::shared_ptr<bool> alive = fAlive;
  TDeferredFailure failure;
  if (list.fModified) {
    list.fModified = false;
    failure.Run([this] { Change(); });
    if (!*alive) return failure.Raise();
  }
  if (HandleAllocated()) UpdateCaret(false);
  failure.Raise();
}

void TZorvaMemo::showModification(int32_t q, int32_t firstLine, int32_t shift, int32_t maxWidthBefore) {
  TParagraphsList& list = *fParagraphs;
  refitLineHeight();
  const int32_t lineHeight = getLineHeightRT();
  const int32_t lastLine = lastLineOfPar(q);
  const int32_t origin = originOfDisplayTop(lineHeight);
  const int64_t dy = int64_t{shift} * lineHeight - (int64_t{origin} - fTopOrigin);
  bool rangeChanged = false;
  if (shift != 0 || origin != fTopOrigin) {
    fTopOrigin = origin;
    rangeChanged = setVScrollParams();
    setVScrollPosition();
  }
  showEditedLines(firstLine, lastLine, dy);
  if ((!fWordWrap || fColumnWrap > 0) && fFormatState.MaxLineWidth != maxWidthBefore) setHScrollParams();
  if (rangeChanged || list.fUpdateStartPar < list.getCount()) {
    if (fUpdateMode == umImmediate) formatPending(false);
    else if (fUpdateMode == umBackground && !isDesigning()) signalFormatThread();
  }
}

void TZorvaMemo::FormatNow(int32_t startPar, int32_t stopPar, bool all, bool progress) {
  TParagraphsList& list = *fParagraphs;
  stopPar = std::min(stopPar, list.getCount() - 1);
  const int32_t pendingStart = list.fUpdateStartPar;
  if (!all) startPar = std::max(startPar, pendingStart);
  if (startPar > stopPar) return;
  // A progress handler that throws stops the formatting; what was formatted is accounted for.
  const std::shared_ptr<bool> alive = fAlive;
  TDeferredFailure failure;
  if (progress) {
    for (int32_t p = list.fLastStartStopParsed + 1; p <= stopPar && !failure.Failed(); ++p) {
      ParseStartStopNow(p);
      failure.Run([this] { fireProgress(false); });
      if (!*alive) return failure.Raise();
    }
  } else {
    ParseStartStopNow(stopPar);
  }
  const int32_t visibleBefore = list.fVisibleLineCount;
  const int32_t maxWidthBefore = fFormatState.MaxLineWidth;
  int32_t firstFormatted = -1, lastFormatted = -1;
  {
    TNoPaintScope noPaint(*this);
    int32_t firstChanged = 0, change = 0;
    for (int32_t p = startPar; p <= stopPar && !failure.Failed(); ++p) {
      if (all || !list.par(p)->ParState.contains(zmpFormatted)) {
        formatParagraph(p, 0, true, firstChanged, change);
        if (firstFormatted < 0) firstFormatted = p;
        lastFormatted = p;
      }
      list.fUpdateStartPar = p + 1;
      if (progress) failure.Run([this] { fireProgress(false); });
      if (!*alive) return failure.Raise();
    }
  }
  navigatorsDropLines(startPar, stopPar);
  if (startPar <= pendingStart) settleUpdateRange();
  else list.fUpdateStartPar = pendingStart;
  viewAfterFormatting(startPar, visibleBefore, maxWidthBefore);
  if (firstFormatted >= 0 && !fPainting)
    invalidateFormatted(firstFormatted, lastFormatted, list.fVisibleLineCount != visibleBefore);
  if (startPar <= pendingStart && progress && !failure.Failed()) fireProgress(true);
  failure.Raise();
}

void TZorvaMemo::Reformat() {
  TParagraphsList& list = *fParagraphs;
  fFormatState.MaxLineNumber = -1;
  fStartLineSelection = -1;
  if (isLoading()) return;
  if (HandleAllocated()) setHScrollParams();
  list.MarkUnformatted();
  if (fLockedCount > 0) {
    list.fModStartPar = 0;
    list.fModStartLine = 0;
    list.fModStopPar = list.getCount() - 1;
    return;
  }
  if (fCanvas != nullptr) {
    formatAllNow(true);
    return;
  }
  if (!HandleAllocated()) return;
  if (isDesigning() || fUpdateMode == umImmediate) {
    formatAllNow(isDesigning());
  } else {
    if (fUpdateMode == umBackground) signalFormatThread();
    Invalidate();  // the lines on screen are laid out again as they are painted
  }
}

void TZorvaMemo::backgroundStep() {
  TParagraphsList& list = *fParagraphs;
  if (fLockedCount > 0 || list.fUpdateStartPar >= list.getCount()) return;
  const int32_t first = list.fUpdateStartPar;
  const int32_t visibleBefore = list.fVisibleLineCount;
  const int32_t maxWidthBefore = fFormatState.MaxLineWidth;
  const uint64_t start = GetTickCount64();
  int32_t firstChanged = 0, change = 0, firstFormatted = -1, lastFormatted = -1;
  while (list.fUpdateStartPar <= list.fUpdateStopPar && list.fUpdateStartPar < list.getCount() &&
         GetTickCount64() - start < kBackgroundStepMs) {
    const int32_t p = list.fUpdateStartPar;
    if (!list.par(p)->ParState.contains(zmpFormatted)) {
      if (!list.par(p)->ParState.contains(zmpSSDone)) ParseStartStopNow(p);
      formatParagraph(p, 0, true, firstChanged, change);
      if (firstFormatted < 0) firstFormatted = p;
      lastFormatted = p;
    }
    list.fUpdateStartPar = p + 1;
  }
  navigatorsDropLines(first, list.fUpdateStartPar - 1);
  settleUpdateRange();
  viewAfterFormatting(first, visibleBefore, maxWidthBefore);
  if (firstFormatted >= 0)
    invalidateFormatted(firstFormatted, lastFormatted, list.fVisibleLineCount != visibleBefore);
  // Signalled before the handlers run: one that throws leaves the rest to the next step, one
  // that stops the thread or destroys the control leaves nothing behind.
  const bool done = list.fUpdateStartPar == list.getCount();
  if (!done) signalFormatThread();
  const std::shared_ptr<bool> alive = fAlive;
  fireProgress(false);
  if (*alive && done) fireProgress(true);
}

void TZorvaMemo::formatAllNow(bool progress) {
  const std::shared_ptr<bool> alive = fAlive;
  FormatNow(0, getParagraphCount() - 1, true, progress);
  if (!*alive) return;
  fParagraphs->fUpdateStopPar = -1;
  settleUpdateRange();
}

void TZorvaMemo::formatPending(bool progress) {
  TParagraphsList& list = *fParagraphs;
  // Parsing may mark further paragraphs while formatting: format until nothing waits.
  const std::shared_ptr<bool> alive = fAlive;
  while (*alive && list.fUpdateStartPar < list.getCount() && list.fUpdateStartPar <= list.fUpdateStopPar)
    FormatNow(list.fUpdateStartPar, list.fUpdateStopPar, false, progress);
}

void TZorvaMemo::settleUpdateRange() {
  TParagraphsList& list = *fParagraphs;
  if (list.fUpdateStartPar > list.fUpdateStopPar || list.fUpdateStartPar >= list.getCount()) {
    // An empty range has one fixed form: start at the paragraph count, stop at -1. Other methods
    // test the start against the count to see whether work is left.
    list.fUpdateStartPar = list.getCount();
    list.fUpdateStopPar = -1;
  }
}

void TZorvaMemo::fireProgress(bool always) {
  if (!OnProgress) return;
  const uint64_t now = GetTickCount64();
  // Reports closer together than the interval are dropped, except those that must get through.
  if (!always && now - fLastProgress <= fProgressInterval) return;
  fLastProgress = now;
  OnProgress(this);
}

int64_t TZorvaMemo::getFormatCompleted() const {
  // The unit depends on the phase: a load or save position while content is transferred, otherwise
  // the number of paragraphs before the pending range.
  if (fLoadingContent) return fParagraphs->fLoadPosition;
  if (fSavingContent) return fParagraphs->fSavePosition;
  return fParagraphs->fUpdateStartPar;
}

void TZorvaMemo::CheckIntegrity() {
  const auto violation = FindStoreViolation(*fParagraphs);
  if (!violation) return;
  static constexpr const char* kLibrary = "Zorva 0.1";
  const std::string& code = violation->Code;
  if (code == "1") throw Exception(std::string("Error 1 (") + kLibrary + ")");
  const bool textStorage = code == "text" || code == "shared" || code == "shared users";
  const std::string number = code == "compact" ? "4" : textStorage ? "5" : code;
  throw Exception("Error " + number + " in " + kLibrary);
}

void TZorvaMemo::CleanUp() {
  fParagraphs->CleanUp();
  recountWidestLines();
  fParagraphs->fLastStartStopParsed = -1;
  dropUpText();
  fUndo.Clear();
  for (TZorvaNavigator* nav : {fSelStart, fSelStop, fIndependantCpNav, ftmpnav1, ftmpnav2, fformnav1, fformnav2}) {
    nav->Invalidate();
    nav->fPos = 0;
  }
}

void TZorvaMemo::Change() {
  const std::shared_ptr<bool> alive = fAlive;
  if (!fNotifyList.Walk(this, TzmEvents{zmeChange})) return;
  if (!fMsgList.Empty()) Perform(CM_TEXTCHANGED);
  if (*alive && OnChange) OnChange(this);
}

}  // namespace zorva
