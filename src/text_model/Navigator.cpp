/*
 * Turns a plain text position into a paragraph, an offset, a display line and neighbouring text,
 * and back again. Setting a position on an unresolved navigator only stores it; the first getter
 * that needs more resolves the paragraph, and the line index is worked out later still. Moves by
 * line or column go the other way and derive the position from the paragraph's start. The cached
 * indexes are carried along, recomputed or set to -1 whenever the offset changes, and the cached
 * record pointer is valid only until the text is edited or Invalidate drops it.
 */
#include "text_model/Navigator.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "text_model/DynRecords.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParagraphsList.h"

namespace zorva {

namespace {
// Steps a resolution walks before it falls back to a binary search.
constexpr int32_t kShortWalk = 64;
}  // namespace

int32_t zmScaledEstimate(int32_t n, int32_t numerator, int32_t denominator) {
  if (denominator <= 0) return 0;
  // The product is formed in 64 bits: 100000 * 50000 is 5000000000, too large for int32_t. The
  // division truncates, so callers treat the result as a first guess and correct it.
  return static_cast<int32_t>(static_cast<int64_t>(n) * numerator / denominator);
}

namespace {
IzmModelHost* asModelHost(TComponent* memo) {
  if (memo == nullptr) return nullptr;
  auto* host = dynamic_cast<IzmModelHost*>(memo);
  if (host == nullptr) throw Exception("Internal error: component is not a TZorvaMemo");
  return host;
}
}  // namespace

// A component of the wrong kind throws in the initializer, before the navigator enters any list,
// so no list is left holding a pointer to a dead object.
TZorvaNavigator::TZorvaNavigator(TComponent* memo) : fPMemo(asModelHost(memo)) {
  if (fPMemo != nullptr) fPMemo->getNavigators().Add(this);
}

void TZorvaNavigator::Bind(IzmModelHost* memo) {
  // The lists hold raw pointers, so the old entry goes before the new one is added. Binding to the
  // same control skips this, which avoids a duplicate entry, but still resets the position.
  if (memo != fPMemo) {
    if (fPMemo != nullptr) fPMemo->getNavigators().Remove(this);
    fPMemo = memo;
    if (memo != nullptr) memo->getNavigators().Add(this);
  }
  fPos = 0;
  Invalidate();
}

TZorvaNavigator::~TZorvaNavigator() {
  if (fPMemo != nullptr) fPMemo->getNavigators().Remove(this);
  fNavLines.reset();
  if (OnFree) OnFree(this);
}

void TZorvaNavigator::resolveParagraph() {
  TParagraphsList& list = store();
  fParLine = fDynNb = -1;
  const int32_t count = list.getCount();
  const int32_t charCount = list.fTextLen;
  fPos = std::clamp(fPos, 0, charCount);
  // The first guess assumes paragraphs of about equal length. With a single paragraph the
  // numerator is -1, and the clamp brings the result back to 0.
  int32_t p = charCount == 0 ? 0 : std::clamp(zmScaledEstimate(fPos, count - 2, charCount), 0, count - 1);
  const auto before = [&](int32_t i) { return fPos < list.getStartOffset(i); };
  // A paragraph owns its text plus two break positions: with start 10 and length 5 it covers 10 to
  // 16, and the next one starts at 17.
  const auto after = [&](int32_t i) { return fPos > list.getStartOffset(i) + GetParLength(list.par(i)) + 1; };
  int32_t steps = 0;
  while (p > 0 && before(p) && ++steps < kShortWalk) --p;
  while (p < count - 1 && after(p) && ++steps < kShortWalk) ++p;
  // Both walks share one step budget, so a poor guess in a text of uneven paragraphs costs at most
  // 64 steps before the binary search takes over.
  if (steps >= kShortWalk) {
    // The last paragraph starting at or before the position.
    int32_t lo = 0, hi = count - 1;
    while (lo < hi) {
      // Rounding mid up is what ends the loop: with lo = 3 and hi = 4, rounding down would give
      // mid = 3 and lo = mid would change nothing.
      const int32_t mid = lo + (hi - lo + 1) / 2;
      if (before(mid)) hi = mid - 1;
      else lo = mid;
    }
    p = lo;
  }
  fParNb = p;
  fPar = list.par(p);
  fOffset = fPos - list.getStartOffset(p);
  if (fNavLines) fNavLines->LLPar = fPar;
}

void TZorvaNavigator::setPos(int32_t p) {
  // Without a control there is no store to clamp against, so the value is kept as given.
  if (fPMemo == nullptr) {
    fPos = p;
    return;
  }
  p = std::clamp(p, 0, store().fTextLen);
  if (fPar != nullptr) {
    const int32_t start = store().getStartOffset(fParNb);
    const int32_t length = GetParLength(fPar);
    // Moving right within the paragraph can only raise the run and line indexes, so computed ones
    // are stepped forward from where they stand. This keeps character-by-character scans cheap. A
    // move left drops them, and leaving the paragraph drops the record too.
    if (p >= fPos && p <= start + length + 1) {
      fOffset = p - start;
      if (fDynNb >= 0) {
        const TDynInfoArray& runs = GetDynArray(fPar);
        while (fDynNb < static_cast<int32_t>(runs.size()) && runs.Offset(static_cast<size_t>(fDynNb)) < fOffset) ++fDynNb;
      }
      if (fParLine >= 0) {
        TLinesList& lines = getNavLines();
        while (fParLine < lines.getCount() - 1 && fOffset >= lines.GetLinesPointer(fParLine)->Stop) ++fParLine;
      }
    } else {
      fDynNb = fParLine = -1;
      if (p < start || p > start + length + 1) {
        fPar = nullptr;
        fParNb = fOffset = -1;
        if (fNavLines) fNavLines->LLPar = nullptr;
      } else {
        fOffset = p - start;
      }
    }
  }
  fPos = p;
}

void TZorvaNavigator::setParOffset(int32_t o) {
  resolve();
  o = std::clamp(o, 0, GetParLength(fPar));
  fOffset = o;
  fPos = store().getStartOffset(fParNb) + o;
  if (fDynNb >= 0) {
    fDynNb = RunsBefore(GetDynArray(fPar), o);
  }
  if (fParLine >= 0) {
    fParLine = 0;
    if (fPar->extended())
      for (const LineInfo& line : fPar->ParExtra->Lines)
        if (line.Start < o) ++fParLine;
  }
}

int32_t TZorvaNavigator::lazyParLine() {
  TLinesList& lines = getNavLines();
  const int32_t count = lines.getCount();
  int32_t k = 0;
  while (k < count - 1 && fOffset >= lines.GetLinesPointer(k)->Stop) ++k;
  return k;
}

int32_t TZorvaNavigator::getParLine() {
  resolve();
  if (fParLine < 0) fParLine = lazyParLine();
  return fParLine;
}

void TZorvaNavigator::setLineFrom(int32_t par, int32_t line) {
  moveTo(par, 0);
  TLinesList& lines = getNavLines();
  line = std::clamp(line, 0, lines.getCount() - 1);
  // The start is read after moveTo, which points the line view at the new paragraph and clears the
  // line index; the index is therefore stored last.
  const int32_t start = lines.GetLinesPointer(line)->Start;
  fOffset = start;
  fPos = store().getStartOffset(par) + start;
  fParLine = line;
}

void TZorvaNavigator::setParLine(int32_t line) {
  resolve();
  setLineFrom(fParNb, line);
}

int32_t TZorvaNavigator::getTrueLineNumber() {
  resolve();
  if (!WrappingActive(*fPMemo)) return fParNb;
  return store().getStartLine(fParNb) + getParLine();
}

void TZorvaNavigator::setTrueLineNumber(int32_t n) {
  TParagraphsList& list = store();
  const int32_t count = list.getCount();
  n = std::max(n, 0);
  if (!WrappingActive(*fPMemo)) {
    setParNumber(std::min(n, count - 1));
    return;
  }
  n = std::min(n, std::max(list.fTrueLineCount - 1, 0));
  int32_t p = std::clamp(zmScaledEstimate(count, n, list.fTrueLineCount), 0, count - 1);
  while (p > 0 && n < list.getStartLine(p)) --p;
  while (p < count - 1 && n >= list.getStartLine(p) + GetLineCount(list.par(p))) ++p;
  setLineFrom(p, n - list.getStartLine(p));
}

int32_t TZorvaNavigator::getVisibleLineNumber() {
  resolve();
  const int32_t start = store().getStartLine(fParNb);
  // A hidden paragraph reports just its start line, whatever display line the offset is on.
  return fPar->ParState.contains(zmpHidden) ? start : start + getParLine();
}

void TZorvaNavigator::setVisibleLineNumber(int32_t n) {
  TParagraphsList& list = store();
  const int32_t count = list.getCount();
  n = std::max(n, 0);
  if (!WrappingActive(*fPMemo)) {
    const int32_t p = std::min(n, count - 1);
    // Without wrapping, paragraph n is line n only if nothing before it shifts the numbering; the
    // start line confirms that before the shortcut is taken.
    if (!list.par(p)->ParState.contains(zmpHidden) && list.getStartLine(p) == n) {
      setParNumber(p);
      return;
    }
  }
  n = std::min(n, std::max(list.fVisibleLineCount - 1, 0));
  const int32_t current = getParNumber();
  const int32_t d = std::min(getVisibleLineNumber(), std::max(list.fVisibleLineCount - 1, 0));
  int32_t p = current;
  if (n != d)
    p = std::clamp(current + zmScaledEstimate(count - current, n - d, list.fVisibleLineCount - d), 0, count - 1);
  while (p < count - 1 && list.getStartLine(p + 1) <= n) ++p;
  while (p > 0 && n < list.getStartLine(p)) --p;
  setLineFrom(p, n - list.getStartLine(p));
}

int32_t TZorvaNavigator::getCol() {
  resolve();
  return fOffset - getNavLines().GetLinesPointer(getParLine())->Start;
}

void TZorvaNavigator::setCol(int32_t col) {
  const int32_t line = getParLine();
  const LineInfo* info = getNavLines().GetLinesPointer(line);
  // The column may equal the line's length, an offset that can also be the next line's start. The
  // cached line index is left alone so the position still counts as being on this line.
  fOffset = info->Start + std::clamp(col, 0, info->Stop - info->Start);
  fPos = store().getStartOffset(fParNb) + fOffset;
  fDynNb = -1;
}

bool TZorvaNavigator::getIsVisible() {
  resolve();
  return !fPar->ParState.contains(zmpHidden);
}

TLinesList& TZorvaNavigator::getNavLines() {
  if (!fNavLines) fNavLines = std::make_unique<TLinesList>();
  resolve();
  // Pointed at the current paragraph on every call, because moveInParagraph and others rely on the
  // view following fPar.
  fNavLines->LLPar = fPar;
  return *fNavLines;
}

char16_t TZorvaNavigator::getText() {
  resolve();
  const int32_t length = GetParLength(fPar);
  if (fOffset < length) return fPar->ParText[fOffset];
  return fOffset == length ? u'\r' : u'\n';
}

uint8_t TZorvaNavigator::getAnsiText() { return zmChar(getText()); }

UnicodeString TZorvaNavigator::getLine() {
  const LineInfo* line = getNavLines().GetLinesPointer(getParLine());
  return UnicodeString(ParView(fPar).substr(static_cast<size_t>(line->Start), static_cast<size_t>(line->Stop - line->Start)));
}

UnicodeString TZorvaNavigator::getWord() {
  resolve();
  const UnicodeView text = ParView(fPar);
  const TSysCharSet& dels = fPMemo->getDelimiters();
  // An offset on the line feed lies one past the text and is pulled back to its end. The scan runs
  // right to a delimiter, then left from there, so in "ab cd" with a space delimiter offsets 0 to
  // 2 all give "ab"; between two delimiters the result is empty.
  auto stop = static_cast<size_t>(std::min<int32_t>(fOffset, static_cast<int32_t>(text.size())));
  while (stop < text.size() && !dels.contains(zmChar(text[stop]))) ++stop;
  size_t start = stop;
  while (start > 0 && !dels.contains(zmChar(text[start - 1]))) --start;
  return UnicodeString(text.substr(start, stop - start));
}

TZorvaFontStyles TZorvaNavigator::getStyle() {
  if (!store().fStaticFormat) return {};
  const LineInfo* line = getNavLines().GetLinesPointer(getParLine());
  TZorvaFontStyles style = line->StartAttrib;
  // The style at the position is the line's starting style with each code between the line start
  // and the offset applied in turn.
  for (int32_t i = line->Start; i < fOffset && i < GetParLength(fPar); ++i) XORStyleCode(style, fPar->ParText[i]);
  return style;
}

template <class Put>
void TZorvaNavigator::walkText(int32_t len, Put put) {
  static constexpr char16_t kBreak[] = u"\r\n";
  TParagraphsList& list = store();
  len = std::clamp(len, 0, list.fTextLen - fPos);
  resolve();
  // Local copies do the walking, so the navigator itself does not move.
  int32_t par = fParNb, offset = fOffset;
  int32_t written = 0;
  while (written < len) {
    const ParInfo* p = list.par(par);
    const int32_t length = GetParLength(p);
    if (offset < length) {
      const int32_t n = std::min(length - offset, len - written);
      put(p->ParText + offset, n);
      written += n;
      offset += n;
    } else {
      // Offset length picks CR and length + 1 picks LF, one unit at a time, so a copy may start or
      // stop between them. From offset 2 of a three-unit paragraph, len 4 yields one text unit,
      // CR, LF and one unit of the next paragraph, if that is not empty.
      put(kBreak + (offset - length), 1);
      ++written;
      if (++offset > length + 1) {
        ++par;
        offset = 0;
      }
    }
  }
}

void TZorvaNavigator::GetTextBuf(char16_t* buffer, int32_t len) {
  // The buffer needs room for len + 1 units, the last for the terminator.
  char16_t* out = buffer;
  walkText(len, [&out](const char16_t* units, int32_t n) { out = std::copy_n(units, n, out); });
  *out = 0;
}

void TZorvaNavigator::AppendText(UnicodeString& out, int32_t len) {
  walkText(len, [&out](const char16_t* units, int32_t n) { out.append(units, static_cast<size_t>(n)); });
}

void TZorvaNavigator::ToNextWord(const TSysCharSet& dels) {
  const int32_t end = store().fTextLen;
  // At a paragraph end the move is over CR and LF together, and leading delimiters of the next
  // paragraph are not skipped.
  if (getText() == u'\r') {
    setPos(std::min(fPos + 2, end));
    return;
  }
  while (fPos < end && !dels.contains(getAnsiText())) setPos(fPos + 1);
  while (fPos < end && dels.contains(getAnsiText())) setPos(fPos + 1);
}

void TZorvaNavigator::ToPreviousWord(const TSysCharSet& dels) {
  if (fPos <= 0) return;
  do setPos(fPos - 1);
  while (fPos > 0 && dels.contains(getAnsiText()));
  if (fPos == 0) return;
  while (fPos > 0 && !dels.contains(getAnsiText())) setPos(fPos - 1);
  // The backward scan stops on the delimiter before the word, so one step forward lands on its
  // first character; a word at position 0 needs no such step.
  if (dels.contains(getAnsiText())) setPos(fPos + 1);
}

void TZorvaNavigator::ToStartOfWord(const TSysCharSet& dels) {
  // Both loops stop at offset 0, so setPos never leaves the paragraph and fPar stays valid for the
  // direct ParText read.
  resolve();
  while (fOffset > 0 && dels.contains(getAnsiText())) setPos(fPos - 1);
  while (fOffset > 0 && !dels.contains(zmChar(fPar->ParText[fOffset - 1]))) setPos(fPos - 1);
}

void TZorvaNavigator::ToEndOfWord(const TSysCharSet& dels) {
  resolve();
  while (fOffset < GetParLength(fPar) && !dels.contains(getAnsiText())) setPos(fPos + 1);
}

void TZorvaNavigator::Invalidate() {
  // The record pointer is cleared here and in the line view, so neither is followed after the
  // store changes; fPos alone is enough to resolve again.
  fPar = nullptr;
  fParNb = fParLine = fOffset = fDynNb = -1;
  if (fNavLines) fNavLines->LLPar = nullptr;
}

}  // namespace zorva
