// The movement keys: each puts the control's move navigator on the target, which the key
// table then makes the caret (with Shift: the selection's moving end).
#include <algorithm>
#include <limits>

#include "control/KeyCommands.h"
#include "control/KeySupport.h"
#include "control/ZorvaMemo.h"
#include "text_model/ParAccessors.h"

namespace zorva {

namespace {

// As a column, this asks for the end of the visible line, however long the line is.
constexpr int32_t kLineEnd = std::numeric_limits<int32_t>::max();

// Whether a caret on the visible line is inside the edit area.
bool lineOnScreen(int32_t line, int64_t lineHeight, int32_t topOrigin, int32_t bottom) {
  const int64_t y = line * lineHeight - topOrigin;
  return y >= 0 && y < bottom;
}

}  // namespace

void TzmKeyCommands::dropSelectionUnlessPersistent(TMods mods) {
  if (!mods.Shift && !m.fOptions.contains(zmoPersistentBlocks)) m.setSelLength(0);
}

void TzmKeyCommands::leaveHiddenBackward() {
  TZorvaNavigator& t = *m.ftmpnav1;
  if (t.getIsVisible()) return;
  t.setVisibleLineNumber(std::max(t.getVisibleLineNumber() - 1, 0));
  t.setCol(kLineEnd);
}

void TzmKeyCommands::leaveHiddenForward() {
  TZorvaNavigator& t = *m.ftmpnav1;
  // Setting the number just read is not idle: the setter is relied on to put the navigator on the
  // visible line that a hidden position reports.
  if (!t.getIsVisible()) t.setVisibleLineNumber(t.getVisibleLineNumber());
}

TzmKeyCommands::TKeyEnd TzmKeyCommands::moveLeft(TMods mods) {
  // A sideways move forgets the remembered x, so the next Up or Down takes it from the caret
  // again.
  m.fXCaretRunningPos = TZorvaMemo::kNoCaretX;
  dropSelectionUnlessPersistent(mods);
  TZorvaNavigator& t = *m.ftmpnav1;
  // At the text's start the target stays, but Moved still lets completeMove collapse or extend the
  // selection.
  if (t.getPos() == 0 && m.fExtraCols.empty()) return TKeyEnd::Moved;
  if (mods.Ctrl) {
    m.fExtraCols.clear();
    t.ToPreviousWord(m.fDelimiters);
  } else if (!m.fExtraCols.empty()) {
    // In virtual space a step takes off one space and leaves the target's offset alone.
    m.fExtraCols.pop_back();
  } else {
    const UnicodeView text = ParView(t.getPar());
    const bool overCodes = m.fPassOver && m.getStaticFormat();
    int32_t o = t.getParOffset();
    bool toPreviousPar = o == 0;
    if (o > 0) {
      // Steps back over style codes to a character that shows. Stopping at 0 on a code means that
      // nothing visible is left before the caret: with a code at 0 and a letter at 1, offset 1
      // goes to the previous paragraph and offset 2 goes to 1.
      o = PreviousCharStart(text, o);
      while (overCodes && o > 0 && isStyleCode(text[static_cast<size_t>(o)])) o = PreviousCharStart(text, o);
      toPreviousPar = overCodes && o == 0 && isStyleCode(text[0]);
    }
    const int32_t par = t.getParNumber();
    if (toPreviousPar && !m.fBlockSelection && par > 0) {
      t.setParNumber(par - 1);
      const UnicodeView previous = ParView(t.getPar());
      t.setParOffset(m.fOptions.contains(zmoDiscardTrailingSpaces) ? EndOfNonBlanks(previous)
                                                                    : static_cast<int32_t>(previous.size()));
    } else {
      t.setParOffset(o);
    }
  }
  leaveHiddenBackward();
  return TKeyEnd::Moved;
}

TzmKeyCommands::TKeyEnd TzmKeyCommands::moveRight(TMods mods) {
  m.fXCaretRunningPos = TZorvaMemo::kNoCaretX;
  dropSelectionUnlessPersistent(mods);
  TZorvaNavigator& t = *m.ftmpnav1;
  if (mods.Ctrl) {
    m.fExtraCols.clear();
    if (m.fOptions.contains(zmoLargeWordSelect) || !mods.Shift) t.ToNextWord(m.fDelimiters);
    else wordRightSelecting();
    leaveHiddenForward();
    return TKeyEnd::Moved;
  }
  const UnicodeView text = ParView(t.getPar());
  const auto length = static_cast<int32_t>(text.size());
  int32_t o = t.getParOffset();
  const bool keepColumn = m.fOptions.contains(zmoKeepColumnPos) && !m.fOptions.contains(zmoWrapCaret);
  // This comes before the check for the text's end, so the caret can run into virtual space after
  // the last paragraph too. zmoWrapCaret turns that off except in a column block.
  if (o >= length && (keepColumn || m.fBlockSelection)) {
    m.fExtraCols.push_back(u' ');
    return TKeyEnd::Moved;
  }
  if (t.getPos() >= m.getCharCount()) return TKeyEnd::Moved;
  m.fExtraCols.clear();
  if (m.fPassOver && m.getStaticFormat())
    while (o < length && isStyleCode(text[static_cast<size_t>(o)])) ++o;
  // When only blanks remain they count as the paragraph's end: in "ab  " offset 2 becomes 4, and
  // the caret goes on to the next paragraph.
  if (m.fOptions.contains(zmoDiscardTrailingSpaces) && !m.fBlockSelection && EndOfNonBlanks(text) <= o) o = length;
  // The break counts as two positions: from a paragraph that starts at 10 with length 5 the target
  // is 17, limited to the text's end.
  if (o < length) t.setParOffset(NextCharEnd(text, o));
  else t.setPos(std::min(t.getPos() - t.getParOffset() + length + 2, m.getCharCount()));
  leaveHiddenForward();
  return TKeyEnd::Moved;
}

// Ctrl+Shift+Right: to the end of the word, else to the next word's start, but not past the
// end of the caret's paragraph unless it stands there.
void TzmKeyCommands::wordRightSelecting() {
  TZorvaNavigator& t = *m.ftmpnav1;
  const int32_t start = t.getPos();
  const int32_t par = t.getParNumber();
  // Taken before the navigator moves. In a paragraph from 10 to 15 with only blanks from 13 on,
  // the first press at 13 stops at 15, and the next one goes on to the end of the next word.
  const int32_t parEnd = start - t.getParOffset() + GetParLength(t.getPar());
  t.ToEndOfWord(m.fDelimiters);
  if (t.getPos() != start) return;
  t.ToNextWord(m.fDelimiters);
  if (t.getParNumber() == par) return;
  if (start < parEnd) t.setPos(parEnd);
  else t.ToEndOfWord(m.fDelimiters);
}

TzmKeyCommands::TKeyEnd TzmKeyCommands::moveHomeEnd(bool end, TMods mods) {
  m.fExtraCols.clear();
  if (!m.fOptions.contains(zmoPersistentBlocks)) {
    // With Shift held the selection survives as a stream; the block is invalidated while its flag
    // is still set.
    if (m.fBlockSelection) {
      m.invalidateSelection();  // painted as a stream selection from now on
      m.fBlockSelection = false;
    }
    if (!mods.Shift) m.setSelLength(0);
  }
  m.fXCaretRunningPos = TZorvaMemo::kNoCaretX;
  TZorvaNavigator& t = *m.ftmpnav1;
  if (mods.Ctrl) t.setPos(end ? m.getCharCount() : 0);
  else t.setCol(end ? kLineEnd : 0);
  return TKeyEnd::Moved;
}

TzmKeyCommands::TKeyEnd TzmKeyCommands::moveUp(TMods mods) {
  TZorvaNavigator& caret = *m.fcp;
  const int32_t line = caret.getVisibleLineNumber();
  if (line == 0) return TKeyEnd::Moved;
  const int32_t par = caret.getParNumber();
  if (par > 0 && caret.getParLine() == 0) FormatIfNeeded(m, par - 1);
  verticalMove(caret.getVisibleLineNumber() - 1, mods);
  return TKeyEnd::Moved;
}

TzmKeyCommands::TKeyEnd TzmKeyCommands::moveDown(TMods mods) {
  TZorvaNavigator& caret = *m.fcp;
  if (caret.getVisibleLineNumber() >= m.fParagraphs->fVisibleLineCount - 1) return TKeyEnd::Moved;
  const int32_t par = caret.getParNumber();
  // Only from the last line of its paragraph does the caret enter the next one, whose lines must
  // be known before the target is set.
  if (par + 1 < m.getParagraphCount() && caret.getParLine() == GetLineCount(caret.getPar()) - 1)
    FormatIfNeeded(m, par + 1);
  verticalMove(caret.getVisibleLineNumber() + 1, mods);
  return TKeyEnd::Moved;
}

TzmKeyCommands::TKeyEnd TzmKeyCommands::pageUp(TMods mods) {
  const int32_t page = m.fDisplayLines;
  TZorvaNavigator& caret = *m.fcp;
  // ftmpnav2 only marks how far the formatting must reach; the caret's line is read again once
  // that is done.
  m.ftmpnav2->setVisibleLineNumber(std::max(caret.getVisibleLineNumber() - page, 0));
  m.FormatNow(m.ftmpnav2->getParNumber(), caret.getParNumber(), false, false);
  const int32_t lineHeight = m.getLineHeightRT();
  const int32_t line = caret.getVisibleLineNumber();
  if (!mods.Ctrl && lineOnScreen(line, lineHeight, m.fTopOrigin, m.getEditRect().Bottom))
    m.scrollTopTo(std::max<int64_t>(0, int64_t{m.fTopOrigin} - int64_t{page - 1} * lineHeight));
  verticalMove(std::max(line - page + 1, 0), mods);
  return TKeyEnd::Moved;
}

TzmKeyCommands::TKeyEnd TzmKeyCommands::pageDown(TMods mods) {
  const int32_t page = m.fDisplayLines;
  TZorvaNavigator& caret = *m.fcp;
  const int32_t line = caret.getVisibleLineNumber();
  // Evaluated once to choose what to format and again after it, since formatting can change the
  // line count.
  const auto targetLine = [&] { return std::min(line + page - 1, m.fParagraphs->fVisibleLineCount - 1); };
  m.ftmpnav2->setVisibleLineNumber(targetLine());
  m.FormatNow(caret.getParNumber(), m.ftmpnav2->getParNumber(), false, false);
  const int64_t lineHeight = m.getLineHeightRT();
  if (!mods.Ctrl && lineOnScreen(line, lineHeight, m.fTopOrigin, m.getEditRect().Bottom)) {
    // The view stops near the text's end: 100 lines of 16 pixels and a bottom of 400 give 1203 at
    // most.
    const int64_t lastTop = lineHeight * m.fParagraphs->fVisibleLineCount - m.getEditRect().Bottom + 3;
    m.scrollTopTo(std::min(lineHeight * (page - 1) + m.fTopOrigin, std::max<int64_t>(0, lastTop)));
  }
  verticalMove(targetLine(), mods);
  return TKeyEnd::Moved;
}

// The target goes to the remembered x on the line; with a column block or zmoKeepColumnPos,
// virtual spaces make up for a line too short.
void TzmKeyCommands::verticalMove(int32_t line, TMods mods) {
  m.fExtraCols.clear();
  const bool persistent = m.fOptions.contains(zmoPersistentBlocks);
  if (!persistent && !mods.Shift) m.setSelLength(0);
  const bool keepColumn = m.fOptions.contains(zmoKeepColumnPos);
  // The x is kept with the scroll offset included, so that scrolling sideways does not shift it.
  // It outlasts a run of Up and Down, so a short line on the way does not lose the column.
  if (m.fXCaretRunningPos == TZorvaMemo::kNoCaretX ||
      (!m.fWordWrap && m.fOptions.contains(zmoPutExtraSpaces) && !keepColumn))
    m.fXCaretRunningPos = m.fCaretX + m.fLeftOrigin;
  TZorvaNavigator& t = *m.ftmpnav1;
  t.setVisibleLineNumber(line);
  const int32_t wanted = m.fXCaretRunningPos - m.fLeftOrigin;
  t.setDisplayX(wanted);
  if (!m.fBlockSelection && !keepColumn) return;
  const bool atEndOrTab = t.getParOffset() >= GetParLength(t.getPar()) || t.getText() == u'\t';
  if (atEndOrTab && (!mods.Shift || m.fBlockSelection || persistent)) {
    const int32_t x = t.getDisplayX();
    // Rounds down: wanted 100, x 60 and a space width of 8 give 5 spaces. The lower bound of 1
    // avoids a division by zero.
    if (x < wanted) m.fExtraCols.assign(static_cast<size_t>((wanted - x) / std::max(m.fSpaceWidth, 1)), u' ');
  }
}

}  // namespace zorva
