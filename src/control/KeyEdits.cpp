// The deleting keys, Backspace and Delete, and the Insert key.
#include <algorithm>
#include <limits>

#include "control/KeyCommands.h"
#include "control/KeySupport.h"
#include "control/ZorvaMemo.h"
#include "text_model/ParAccessors.h"

namespace zorva {

namespace {

constexpr int32_t kBreakLength = 2;

}  // namespace

bool TzmKeyCommands::caretAtParEnd() {
  TZorvaNavigator& caret = *m.fcp;
  return caret.getParOffset() >= GetParLength(caret.getPar());
}

void TzmKeyCommands::padToX(int32_t x) {
  m.UpdateCaret(false);
  if (m.fCaretX >= x || !caretAtParEnd()) return;
  m.fExtraCols.assign(static_cast<size_t>((x - m.fCaretX) / std::max(m.fSpaceWidth, 1)), u' ');
}

// Selects back from the caret to the indentation of the nearest line above that is indented
// less, when the caret stands at the end of its line's indentation.
void TzmKeyCommands::selectBackIndent() {
  TZorvaNavigator& caret = *m.fcp;
  const int32_t c = caret.getCol();
  if (!m.fExtraCols.empty() || c == 0 || LeadingBlanks(caret.getLine()) != c) return;
  int32_t indent = 0;
  TZorvaNavigator& above = *m.ftmpnav2;
  for (int32_t line = caret.getVisibleLineNumber() - 1; line >= 0; --line) {
    above.setVisibleLineNumber(line);
    const int32_t blanks = LeadingBlanks(above.getLine());
    if (blanks < c) {
      indent = blanks;
      break;
    }
  }
  m.setSelLength(indent - c);
}

// Selects the character before the caret (a surrogate pair whole), at a paragraph start the
// break before it; overCodes takes in the style codes before it as well.
void TzmKeyCommands::selectPreviousCharacter(bool overCodes) {
  TZorvaNavigator& caret = *m.fcp;
  const int32_t o = caret.getParOffset();
  if (o == 0) {
    m.setSelLength(-kBreakLength);
    return;
  }
  const UnicodeView text = ParView(caret.getPar());
  int32_t start = PreviousCharStart(text, o);
  int32_t crossed = 0;
  while (overCodes && isStyleCode(text[static_cast<size_t>(start)])) {
    if (start == 0) {
      if (caret.getParNumber() > 0) crossed = kBreakLength;
      break;
    }
    start = PreviousCharStart(text, start);
  }
  m.setSelLength(start - o - crossed);
}

// Selects the character at the caret (a surrogate pair whole), at a paragraph end the break;
// overCodes takes in the style codes before it as well.
void TzmKeyCommands::selectNextCharacter(bool overCodes) {
  TZorvaNavigator& caret = *m.fcp;
  const UnicodeView text = ParView(caret.getPar());
  const auto length = static_cast<int32_t>(text.size());
  const int32_t o = caret.getParOffset();
  int32_t end = o;
  while (overCodes && end < length && isStyleCode(text[static_cast<size_t>(end)])) ++end;
  m.setSelLength(end < length ? NextCharEnd(text, end) - o : end - o + kBreakLength);
}

TzmKeyCommands::TKeyEnd TzmKeyCommands::backspace(bool ctrl) {
  m.fXCaretRunningPos = TZorvaMemo::kNoCaretX;
  if (m.fReadOnly) return TKeyEnd::Edited;
  TZorvaMemo::TKeptBlockScope kept(m, m.fOptions.contains(zmoNoOverwriteBlocks));
  {
    TZorvaMemo::TNoPaintScope noPaint(m);
    if (m.fSelLen == 0) {
      TZorvaNavigator& caret = *m.fcp;
      if (ctrl) {
        m.ftmpnav2->Assign(caret);
        m.ftmpnav2->ToPreviousWord(m.fDelimiters);
        m.setSelLength(m.ftmpnav2->getPos() - caret.getPos());
      } else if (caret.getParOffset() > 0 || !m.fExtraCols.empty()) {
        if (m.fOptions.contains(zmoBackIndent)) selectBackIndent();
        if (m.fSelLen == 0) {
          if (!m.fExtraCols.empty()) m.fExtraCols.pop_back();
          else selectPreviousCharacter(m.getStaticFormat());
        }
      } else {
        selectPreviousCharacter(false);
      }
    }
  }
  // The caret goes back with the text, also with zmoKeepColumnPos: virtual spaces up to its
  // old column would leave it standing and take the next Backspace to remove them.
  if (m.fSelLen != 0) m.ClearSelection();
  kept.End();
  m.ScrollInView();
  return TKeyEnd::Edited;
}

TzmKeyCommands::TKeyEnd TzmKeyCommands::deleteKey(TMods mods) {
  if (m.fReadOnly) return TKeyEnd::Edited;
  const bool keepColumn = m.fOptions.contains(zmoKeepColumnPos);
  const bool rememberX = m.fSelLen == 0 && keepColumn;
  const int32_t xBefore = m.fCaretX;
  if (mods.Shift) {
    if (m.fSelLen != 0) {
      m.CutToClipboard();
      m.ScrollInView();
      return TKeyEnd::Stop;
    }
    selectPreviousCharacter(false);  // kept as it was: Shift+Delete without a selection only selects
    return TKeyEnd::Edited;
  }
  if (mods.Ctrl && m.fSelStart->getVisibleLineNumber() == m.fSelStop->getVisibleLineNumber()) {
    const int32_t start = m.fSelStart->getPos();
    m.ftmpnav2->Assign(*m.fSelStart);
    m.ftmpnav2->setCol(std::numeric_limits<int32_t>::max());
    m.setSelStart(start);
    m.setSelLength(m.ftmpnav2->getPos() - start);
    m.ClearSelection();
    m.ScrollInView();
    return TKeyEnd::Edited;
  }
  TZorvaMemo::TKeptBlockScope kept(m, m.fOptions.contains(zmoNoOverwriteBlocks));
  {
    TZorvaMemo::TNoPaintScope noPaint(m);
    if (m.fSelLen == 0) selectNextCharacter(m.getStaticFormat());
  }
  m.ClearSelection();
  if (!m.fWordWrap && rememberX) padToX(xBefore);
  kept.End();
  m.ScrollInView();
  return TKeyEnd::Edited;
}

TzmKeyCommands::TKeyEnd TzmKeyCommands::insertKey(TMods mods) {
  if (mods.Shift) {
    if (!m.fReadOnly) m.PasteFromClipboard();
  } else if (mods.Ctrl) {
    m.CopyToClipboard();
  } else if (m.fOptions.contains(zmoInsertKeyActive)) {
    m.setOverwrite(!m.fOverWrite);
    if (m.OnStyleChange) m.OnStyleChange(&m);
  }
  m.ScrollInView();
  return TKeyEnd::Stop;
}

}  // namespace zorva
