// Text access by index: display lines, paragraphs, their colours and wrap flags.
#include <algorithm>
#include <optional>

#include "control/UpdateBatch.h"
#include "control/ZorvaMemo.h"
#include "platform/core/Exceptions.h"
#include "text_model/ParAccessors.h"

namespace zorva {

namespace {

// Reads text by display line or paragraph index, and changes it through the selection, as an
// ordinary edit. Reading a wrapped line may first format pending paragraphs. Setters for colours
// and wrapping alter the paragraph record, then repaint or lay it out again. displayLine and
// getPargrphNumber share ftmpnav1, so each call moves it.
UnicodeView parText(const ParInfo* par) { return {par->ParText, static_cast<size_t>(GetParLength(par))}; }

std::unique_ptr<char16_t[]> ownedCopy(UnicodeView text) {
  auto buffer = std::make_unique<char16_t[]>(text.size() + 1);
  std::copy(text.begin(), text.end(), buffer.get());
  // The extra element is zero from make_unique and ends the string.
  return buffer;
}

}  // namespace

std::optional<UnicodeString> TZorvaMemo::displayLine(int32_t i) {
  TParagraphsList& list = *fParagraphs;
  if (i < 0 || i >= list.fTrueLineCount) return std::nullopt;
  // Without wrapping a line is a whole paragraph, so i serves as the paragraph index.
  if (!fWordWrap) return UnicodeString(parText(list.par(std::min(i, list.getCount() - 1))));
  ftmpnav1->setTrueLineNumber(i);
  // Lines of paragraphs not formatted yet are known once they are.
  while (ftmpnav1->getParNumber() >= list.fUpdateStartPar && list.fUpdateStartPar < list.getCount()) {
    const int32_t pending = list.fUpdateStartPar;
    FormatNow(pending, ftmpnav1->getParNumber(), false, true);
    // Formatting can add lines ahead of i and so put it in an earlier paragraph; it is looked up
    // again.
    ftmpnav1->setTrueLineNumber(i);
    // Without progress the loop would never end.
    if (list.fUpdateStartPar <= pending) break;
  }
  return ftmpnav1->getLine();
}

UnicodeString TZorvaMemo::getLinesArray(int32_t i) { return displayLine(i).value_or(UnicodeString()); }

std::unique_ptr<char16_t[]> TZorvaMemo::getLinesBuf(int32_t i) {
  const std::optional<UnicodeString> line = displayLine(i);
  // Null marks an index out of range, while an empty line gives an empty string.
  return line ? ownedCopy(*line) : nullptr;
}

UnicodeString TZorvaMemo::getParsArray(int32_t i) { return UnicodeString(parText(fParagraphs->getParPointers(i))); }

std::unique_ptr<char16_t[]> TZorvaMemo::getPargrphBuf(int32_t i) { return ownedCopy(parText(fParagraphs->getParPointers(i))); }

const char16_t* TZorvaMemo::getParBuffers(int32_t i) { return fParagraphs->getParPointers(i)->ParText; }

void TZorvaMemo::setParsArray(int32_t i, UnicodeView text) {
  if (i < 0) throw ERangeError(msg::ListIndexError);
  TParagraphsList& list = *fParagraphs;
  // A caret inside the paragraph goes to its start, a position that survives the replacement.
  if (i < list.getCount() && fcp->getParNumber() == i) setSelStart(list.getStartOffset(i));
  const int32_t caret = fcp->getPos();
  const int32_t caretPar = fcp->getParNumber();
  const int32_t selLength = fSelLen;
  const int32_t lengthBefore = getCharCount();
  {
    TUpdateBatch batch(*this);
    // An index past the end appends breaks until it exists: with 2 paragraphs, i = 4 adds three.
    while (list.getCount() <= i) {
      setSelStart(getCharCount());
      SetSelTextBuf(u"\r\n");
    }
    setSelStart(list.getStartOffset(i));
    setSelLength(GetParLength(list.par(i)));
    SetSelTextBuf(text);
  }
  // A caret in a later paragraph moves with its text: at 50, replacing 10 characters by 14 puts it
  // at 54.
  setSelStart(i < caretPar ? caret + getCharCount() - lengthBefore : caret);
  if (i != caretPar) setSelLength(selLength);
}

int32_t TZorvaMemo::getPargrphNumber(int32_t pos) {
  ftmpnav1->setPos(pos);
  return ftmpnav1->getParNumber();
}

int32_t TZorvaMemo::getPargrphOffset(int32_t i) {
  fParagraphs->getParPointers(i);  // checks the index
  return fParagraphs->getStartOffset(i);
}

TColor TZorvaMemo::getParagraphsBackground(int32_t i) { return zmsGetParBackgnd(fParagraphs->getParPointers(i)); }
TColor TZorvaMemo::getParagraphsForeground(int32_t i) { return zmsGetParForegnd(fParagraphs->getParPointers(i)); }

void TZorvaMemo::setParagraphsBackground(int32_t i, TColor color) {
  zmsSetParBackgnd(fParagraphs->getParPointers(i), color);
  repaintParagraph(i);
}

void TZorvaMemo::setParagraphsForeground(int32_t i, TColor color) {
  zmsSetParForegnd(fParagraphs->getParPointers(i), color);
  repaintParagraph(i);
}

void TZorvaMemo::repaintParagraph(int32_t i) {
  if (!HandleAllocated()) return;
  const TParagraphsList& list = *fParagraphs;
  const int32_t first = list.getStartLine(i);
  InvalidateLines(first, first + GetLineCount(list.par(i)) - 1, false);
}

bool TZorvaMemo::getParagraphsWrapable(int32_t i) {
  return !fParagraphs->getParPointers(i)->ParState.contains(zmpNoWrap);
}

void TZorvaMemo::setParagraphsWrapable(int32_t i, bool value) {
  ParInfo* par = fParagraphs->getParPointers(i);
  // The flag stores the opposite of value, so a difference means nothing changes.
  if (value != par->ParState.contains(zmpNoWrap)) return;
  if (value) par->ParState.exclude(zmpNoWrap);
  else par->ParState.include(zmpNoWrap);
  if (!fWordWrap) return;
  fParagraphs->ExtendMods(i, 0, i);
  // Under a lock the range stays marked until EndUpdate releases the last lock and lays it out.
  if (fLockedCount == 0) EndModifications();
}

}  // namespace zorva
