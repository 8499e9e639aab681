// The selection beyond its two ends: its text, line, column and paragraph, the independent
// caret, column blocks, word selection, and keeping a selection across an edit.
#include <algorithm>

#include "control/ColumnBlock.h"
#include "control/KeptSelection.h"
#include "control/ZorvaMemo.h"
#include "text_model/ColumnModel.h"
#include "text_model/ParAccessors.h"

namespace zorva {

namespace {

// The display column (tabs expanded) of a navigator's character.
int32_t realColumn(TZorvaNavigator& nav, TColumnRules rules) {
  // With tab stops at every 8 columns, a character straight after one leading tab has paragraph
  // offset 1 but display column 8, so columns can't be had by subtracting offsets.
  return OffsetToCol(nav.getPar(), nav.getParOffset(), rules.TabStops, rules.StaticFormat);
}

}  // namespace

// ---- batches

TZorvaMemo::TSelMoveBatch::TSelMoveBatch(TZorvaMemo& memo) : memo_(memo) { ++memo_.fSelMoveUpdateCount; }

// A batch left by an exception or an early return only gives its count back; DoSelMove is called
// from End alone.
TZorvaMemo::TSelMoveBatch::~TSelMoveBatch() {
  if (!ended_) --memo_.fSelMoveUpdateCount;
}

// The flag is set before DoSelMove runs, so the destructor can't lower the count a second time
// even if DoSelMove throws.
void TZorvaMemo::TSelMoveBatch::End() {
  if (ended_) return;
  ended_ = true;
  --memo_.fSelMoveUpdateCount;
  memo_.DoSelMove();
}

TZorvaMemo::TKeptBlockScope::TKeptBlockScope(TZorvaMemo& memo, bool keep) : memo_(memo), open_(keep) {
  if (keep) memo_.PrepareKeepBlock();
}

// Destructors are noexcept by default, so an exception escaping from EndKeepBlock here would
// terminate the program. Callers who want to see such an error call End themselves.
TZorvaMemo::TKeptBlockScope::~TKeptBlockScope() {
  if (!open_) return;
  try {
    memo_.EndKeepBlock();
  } catch (...) {  // the exception that ends the scope early is the one to report
  }
}

void TZorvaMemo::TKeptBlockScope::End() {
  if (!open_) return;
  open_ = false;
  memo_.EndKeepBlock();
}

// ---- the selected text

UnicodeString TZorvaMemo::getSelText() {
  if (fSelStart->getPos() == fSelStop->getPos()) return {};
  if (fBlockSelection) return SelectedBlockText();
  return GetTextPart(fSelStart->getPos(), fSelStop->getPos());
}

// fExtraCols holds the spaces between the end of the line and a caret standing beyond it. With the
// caret three columns past the end, inserting "ab" sends three spaces and "ab" as one text, so
// "ab" lands where the caret was shown. A non-empty column block takes the text without them.
void TZorvaMemo::setSelText(UnicodeView s) {
  if (fExtraCols.empty() || !fOptions.contains(zmoPutExtraSpaces) || (fBlockSelection && fSelLen != 0)) {
    SetSelTextBuf(s);
    return;
  }
  UnicodeString text = fExtraCols;
  text += s;
  SetSelTextBuf(text);
}

// ---- line, column, paragraph

int32_t TZorvaMemo::getSelLine() { return fcp->getTrueLineNumber(); }

void TZorvaMemo::setSelLine(int32_t line) {
  HandleNeeded();
  TParagraphsList& list = *fParagraphs;
  line = std::max(line, 0);
  if (!fWordWrap) {
    ftmpnav1->setParNumber(std::min(line, list.getCount() - 1));
  } else {
    // Unformatted paragraphs count one line each: format up to where the line lands until no
    // unformatted paragraph lies before it.
    for (;;) {
      ftmpnav1->setTrueLineNumber(line);
      const int32_t par = ftmpnav1->getParNumber();
      if (list.fUpdateStartPar > par) break;
      FormatNow(list.fUpdateStartPar, par, false, false);
    }
  }
  setSelStart(ftmpnav1->getPos());
}

int32_t TZorvaMemo::getSelCol() { return fcp->getCol() + static_cast<int32_t>(fExtraCols.size()); }

void TZorvaMemo::setSelCol(int32_t col) {
  setSelLength(0);
  fExtraCols.clear();
  col = std::max(col, 0);
  fSelStart->setCol(col);
  fSelStop->Assign(*fSelStart);
  fcp = fSelStart;
  // Whatever the navigator could not reach becomes virtual spaces: asking for column 8 where it
  // stops at 5 stores three. They are not in the text yet, but getSelCol counts them, so it
  // returns 8 again.
  const int32_t missing = col - fSelStart->getCol();
  if (missing > 0 && fOptions.contains(zmoKeepColumnPos) && !fWordWrap)
    fExtraCols.assign(static_cast<size_t>(missing), u' ');
  if (HandleAllocated()) UpdateCaret(false);
}

// The list must hold at least one paragraph, since clamp needs an upper bound that is not below 0.
void TZorvaMemo::setSelPar(int32_t par) {
  setSelStart(fParagraphs->getStartOffset(std::clamp(par, 0, getParagraphCount() - 1)));
}

// Only the independent caret moves; both selection ends and fSelLen stay as they are. From here on
// fcp is neither end, a case selectionAnchor treats separately.
void TZorvaMemo::MoveCp(int32_t position) {
  fIndependantCpNav->setPos(std::clamp(position, 0, getCharCount()));
  fcp = fIndependantCpNav;
  UpdateCaret(false);
}

// ---- column blocks

void TZorvaMemo::SelectBlock(int32_t startCol, int32_t startLine, int32_t stopCol, int32_t stopLine) {
  // Lines are used as paragraph numbers below, which holds only while each paragraph is one line.
  if (fWordWrap) return;
  TSelMoveBatch batch(*this);
  TParagraphsList& list = *fParagraphs;
  const TColumnRules rules{fTabStops, getStaticFormat()};
  startCol = std::max(startCol, 0);
  stopCol = std::max(stopCol, 0);
  const int32_t last = list.getCount() - 1;
  const int32_t stopPar = std::clamp(stopLine, 0, last);
  const int32_t startPar = std::clamp(startLine, 0, last);
  const int32_t stopOffset = ColToOffset(list.par(stopPar), stopCol, rules.TabStops, rules.StaticFormat);
  const int32_t reached = OffsetToCol(list.par(stopPar), stopOffset, rules.TabStops, rules.StaticFormat);
  // The caret belongs at the stop corner, so that position is set first and the length then
  // reaches back to the start corner. With the start at position 3 and the stop at 20, the length
  // is -17.
  setSelStart(list.getStartOffset(stopPar) + stopOffset);
  const int32_t startOffset = ColToOffset(list.par(startPar), startCol, rules.TabStops, rules.StaticFormat);
  setSelLength(list.getStartOffset(startPar) + startOffset - getSelStart());
  // A stop column beyond the end of its line is made up with virtual spaces: column 10 on a line
  // that reaches 6 gives four.
  fExtraCols.assign(static_cast<size_t>(std::max(stopCol - reached, 0)), u' ');
  fBlockSelection = true;
  fBlockStartCol = startCol;
  fBlockStopCol = stopCol;
  invalidateSelection();  // painted as a block now
  UpdateCaret(false);
  batch.End();
}

TRect TZorvaMemo::getColumnBlockXY() {
  if (!fBlockSelection) return {};
  const TColumnSpan span = ColumnSpanOf(fBlockStartCol, fBlockStopCol);
  return {span.Left, fSelStart->getTrueLineNumber(), span.Right, fSelStop->getTrueLineNumber()};
}

UnicodeString TZorvaMemo::SelectedBlockText() {
  if (!fBlockSelection || fSelStart->getPos() == fSelStop->getPos()) return {};
  return ColumnBlockText(*fParagraphs, fSelStart->getParNumber(), fSelStop->getParNumber(),
                         ColumnSpanOf(fBlockStartCol, fBlockStopCol), {fTabStops, getStaticFormat()});
}

void TZorvaMemo::deleteColumnBlock() {
  // From here each cut is an ordinary stretch of text. The block's columns stay stored, so the
  // span can still be computed from them.
  fBlockSelection = false;
  TParagraphsList& list = *fParagraphs;
  const TColumnSpan span = ColumnSpanOf(fBlockStartCol, fBlockStopCol);
  const TColumnRules rules{fTabStops, getStaticFormat()};
  // The paragraph numbers are taken before the loop, which moves both selection ends and makes fcp
  // one of them.
  const int32_t first = fSelStart->getParNumber();
  const int32_t last = fSelStop->getParNumber();
  const int32_t caretPar = fcp->getParNumber();
  BeginUpdate();
  try {
    // Each paragraph loses its part on its own; no break is touched, so numbers stay.
    for (int32_t p = first; p <= last; ++p) {
      const TOffsetSpan cut = ColumnSpanOffsets(list.par(p), span, rules);
      if (cut.Empty()) continue;
      fSelStart->moveTo(p, cut.From);
      fSelStop->moveTo(p, cut.To);
      fSelLen = cut.To - cut.From;
      fcp = fSelStart;
      SetSelTextBuf(u"");
    }
    // The offsets are measured again because this paragraph may just have lost its part of the
    // block.
    fSelStart->moveTo(caretPar, ColumnSpanOffsets(list.par(caretPar), span, rules).From);
    fSelStop->Assign(*fSelStart);
    fSelLen = 0;
    fcp = fSelStart;
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// ---- words

void TZorvaMemo::moveSelectionEnd(TZorvaNavigator& end, TZorvaNavigator& to) {
  if (end.getPos() == to.getPos()) return;
  if (!fNoPaint && HandleAllocated()) {
    // Both line numbers must be read before Assign overwrites the old end.
    const int32_t a = end.getVisibleLineNumber();
    const int32_t b = to.getVisibleLineNumber();
    InvalidateLines(std::min(a, b), std::max(a, b), false);
  }
  end.Assign(to);
}

// fSelLen is signed and leads from the caret to the other end. For a selection from 4 to 9 with
// the caret at 9 it is -5, which gives anchor 4. An independent caret has no such link: on one end
// it takes the opposite end as anchor, elsewhere its own position.
int32_t TZorvaMemo::selectionAnchor() {
  const int32_t from = fcp->getPos();
  if (fcp != fIndependantCpNav) return from + fSelLen;
  invalidateSelection();
  if (from == fSelStart->getPos()) return fSelStop->getPos();
  if (from == fSelStop->getPos()) return fSelStart->getPos();
  return from;
}

void TZorvaMemo::selectFromAnchor(int32_t anchor, TZorvaNavigator& target) {
  const int32_t to = target.getPos();
  const int32_t fromLine = fcp->getVisibleLineNumber();
  // A block is repainted both where it was and where it will be. For a plain selection, the lines
  // between the old and the new caret are enough.
  if (fBlockSelection) invalidateSelection();
  if (to <= anchor) {
    fSelStart->Assign(target);
    fSelStop->setPos(anchor);
    fcp = fSelStart;
  } else {
    fSelStart->setPos(anchor);
    fSelStop->Assign(target);
    fcp = fSelStop;
  }
  // Positive when the caret is at the start, negative when it is at the stop, as selectionAnchor
  // expects: anchor 4 and target 9 give -5.
  const int32_t length = anchor - to;
  if (length != fSelLen) fsSelLenDirty = true;
  fSelLen = length;
  const int32_t toLine = fcp->getVisibleLineNumber();
  if (fBlockSelection) invalidateSelection();
  else if (!fNoPaint && HandleAllocated()) InvalidateLines(std::min(fromLine, toLine), std::max(fromLine, toLine), false);
}

void TZorvaMemo::SelectWords(bool extendEnd) {
  const int32_t lengthBefore = fSelLen;
  ftmpnav1->Assign(*fSelStart);
  ftmpnav1->ToStartOfWord(fDelimiters);
  moveSelectionEnd(*fSelStart, *ftmpnav1);
  if (extendEnd) {
    ftmpnav1->Assign(*fSelStop);
    ftmpnav1->ToEndOfWord(fDelimiters);
    if (fOptions.contains(zmoLargeWordSelect)) {
      // The paragraph's end bounds the loop, so trailing delimiters are taken in without running
      // into the next paragraph.
      const int32_t end = GetParLength(ftmpnav1->getPar());
      while (ftmpnav1->getParOffset() < end && fDelimiters.contains(ftmpnav1->getAnsiText()))
        ftmpnav1->setPos(ftmpnav1->getPos() + 1);
    }
    moveSelectionEnd(*fSelStop, *ftmpnav1);
  }
  const int32_t length = fSelStop->getPos() - fSelStart->getPos();
  fSelLen = fcp == fSelStart ? length : -length;
  if (fSelLen != lengthBefore) fsSelLenDirty = true;
  UpdateCaret(false);
}

// ---- keeping the selection across an edit

void TZorvaMemo::PrepareKeepBlock() {
  if (!fOptions.contains(zmoPersistentBlocks)) {
    setSelLength(0);
    return;
  }
  // A second call neither replaces the kept ends nor opens another update, so one EndKeepBlock
  // closes them all.
  if (fKeptSelection) return;  // already set aside
  auto kept = std::make_unique<TKeptSelection>(this, *fSelStart, *fSelStop);
  const TColumnRules rules{fTabStops, getStaticFormat()};
  // Block edges are kept as distances from the characters at the two ends, as an edge may lie past
  // the end of its line. Edge 12 with its character at column 9 is kept as 3; if the edit moves
  // that character to 11, the block is restored at 14.
  if (fBlockSelection)
    kept->KeepBlock(fBlockStartCol - realColumn(*fSelStart, rules), fBlockStopCol - realColumn(*fSelStop, rules));
  fBlockSelection = false;
  invalidateSelection();
  // fcp may be one of the two ends moved next, so its position is read first.
  const int32_t caret = fcp->getPos();
  fSelStart->setPos(caret);
  fSelStop->setPos(caret);
  fSelLen = 0;
  fcp = fSelStart;
  fKeptSelection = std::move(kept);
  BeginUpdate();
}

void TZorvaMemo::EndKeepBlock() {
  if (!fKeptSelection) return;
  // Emptying the member first makes a repeated call return at once, so the update opened in
  // PrepareKeepBlock is ended only once.
  const std::unique_ptr<TKeptSelection> kept = std::move(fKeptSelection);
  // During the edit fSelStart served as the caret. Its place is saved here because Restore
  // overwrites it with the kept selection.
  fIndependantCpNav->Assign(*fSelStart);
  kept->Restore(*fSelStart, *fSelStop);
  if (!kept->Block()) {
    fSelLen = fSelStop->getPos() - fSelStart->getPos();
  } else {
    const TColumnRules rules{fTabStops, getStaticFormat()};
    SelectBlock(kept->StartColOffset() + realColumn(*fSelStart, rules), fSelStart->getParNumber(),
                realColumn(*fSelStop, rules) + kept->StopColOffset(), fSelStop->getParNumber());
  }
  // SelectBlock may have left virtual spaces and a caret at the block's corner. Both are replaced,
  // so the caret stays where the edit ended.
  fExtraCols.clear();
  fcp = fIndependantCpNav;
  invalidateSelection();
  EndUpdate();
  if (fLockedCount == 0) ScrollInView();
}

}  // namespace zorva
