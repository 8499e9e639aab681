// The character handler: typed text, Tab and smart tabs, Enter with auto-indent and
// overwrite, virtual blanks, and the control characters of the edit commands.
#include <algorithm>

#include "control/KeyCommands.h"
#include "control/KeySupport.h"
#include "control/ScopedFlag.h"
#include "control/ZorvaMemo.h"
#include "text_model/ColumnModel.h"
#include "text_model/ParAccessors.h"

namespace zorva {

namespace {

constexpr char16_t kSelectAllChar = 1;  // Ctrl+A
constexpr char16_t kCopyChar = 3;       // Ctrl+C
constexpr char16_t kIntegrityChar = 5;  // Ctrl+E
constexpr char16_t kPasteChar = 22;     // Ctrl+V
constexpr char16_t kCutChar = 24;       // Ctrl+X
constexpr char16_t kDeleteChar = 127;

// An indentation as virtual columns: each tab as TabStops spaces (kept a tab without stops).
UnicodeString virtualIndent(UnicodeView indent, int32_t tabStops) {
  UnicodeString cols;
  for (const char16_t c : indent) {
    if (c == u'\t' && tabStops > 0) cols.append(static_cast<size_t>(tabStops), u' ');
    else cols.push_back(c);
  }
  return cols;
}

}  // namespace

void TzmKeyCommands::KeyPress(char16_t c) {
  if (m.fBlockOperation) {
    m.fBlockOperation = false;
    return;
  }
  if (m.fLockedCount > 0 || m.fDisplayOnly || (m.fReadOnly && c != kCopyChar)) return;
  TFlagGuard internal(m.fInternalScroll);
  // Neither keeps a block: they end at once.
  if (c == kSelectAllChar) {
    m.SelectAll();
    return;
  }
  if (c == kCopyChar) {
    m.CopyToClipboard();
    return;
  }
  TZorvaMemo::TKeptBlockScope kept(m, m.fOptions.contains(zmoNoOverwriteBlocks) && c != kPasteChar && c != kCutChar);
  if (c < 31 || c == kDeleteChar) controlCharacter(c);
  else typeCharacter(c);
  kept.End();
  m.ScrollInView();
  if (m.fReceivedKeyUp) m.fReceivedKeyUp = false;
  else m.Update();
}

void TzmKeyCommands::controlCharacter(char16_t c) {
  switch (c) {
    case kIntegrityChar:
      m.Invalidate();
      m.CheckIntegrity();
      break;
    case u'\t': tab(); break;
    case u'\r': enter(); break;
    case kPasteChar: m.PasteFromClipboard(); break;
    case kCutChar: m.CutToClipboard(); break;
    default: break;
  }
}

void TzmKeyCommands::tab() {
  if (m.fOptions.contains(zmoSmartTabs)) {
    // A column block is not rearranged into paragraphs: only the blanks go in, at the caret.
    if (m.fBlockSelection) {
      m.setSelLength(0);
      m.setSelText(SmartTabText());
    } else {
      m.setSelText(m.getSelText() + SmartTabText());
    }
  } else if (m.fSelLen == 0 && m.fOptions.contains(zmoDiscardTrailingSpaces) && caretAtParEnd()) {
    m.fExtraCols.push_back(u'\t');
    m.UpdateCaret(false);
  } else {
    m.setSelText(u"\t");
  }
}

void TzmKeyCommands::enter() {
  TZorvaNavigator& caret = *m.fcp;
  if (m.fOverWrite && m.fSelLen == 0) {
    // Overwriting, Enter only goes to the next line; on the last line it adds one.
    const int32_t line = caret.getVisibleLineNumber();
    if (line + 1 < m.fParagraphs->fVisibleLineCount) {
      m.ftmpnav2->setVisibleLineNumber(line + 1);
      m.setSelStart(m.ftmpnav2->getPos());
    } else {
      m.setSelStart(m.getCharCount());
      m.setSelText(u"\r\n");
    }
    return;
  }
  if (m.fSelLen != 0 || !m.fOptions.contains(zmoAutoIndent)) {
    m.setSelText(u"\r\n");
    return;
  }
  UnicodeString line = caret.getLine();
  for (int32_t above = caret.getVisibleLineNumber() - 1; line.empty() && above >= 0; --above) {
    m.ftmpnav2->setVisibleLineNumber(above);
    line = m.ftmpnav2->getLine();
  }
  const auto blanks = static_cast<size_t>(std::min(LeadingBlanks(line), m.getSelCol()));
  const UnicodeView indent = UnicodeView(line).substr(0, blanks);
  if (m.fOptions.contains(zmoDiscardTrailingSpaces) && caretAtParEnd()) {
    m.setSelText(u"\r\n");
    m.fExtraCols = virtualIndent(indent, m.fTabStops);
    m.UpdateCaret(false);
  } else {
    m.setSelText(UnicodeString(u"\r\n") + UnicodeString(indent));
  }
}

void TzmKeyCommands::typeCharacter(char16_t c) {
  TZorvaNavigator& caret = *m.fcp;
  if (m.fOverWrite && m.fSelLen == 0 && !caretAtParEnd()) {
    // The second half of a typed surrogate pair joins the first instead of overwriting.
    const int32_t o = caret.getParOffset();
    const bool secondHalf = IsLowSurrogate(c) && o > 0 && IsHighSurrogate(caret.getPar()->ParText[o - 1]);
    if (!secondHalf) selectNextCharacter(false);
  }
  if (c == u' ' && m.fSelLen == 0 && m.fOptions.contains(zmoDiscardTrailingSpaces) && caretAtParEnd()) {
    m.fExtraCols.push_back(u' ');
    m.UpdateCaret(false);
    return;
  }
  m.setSelText(UnicodeView(&c, 1));
}

// ---- smart tabs

UnicodeString TzmKeyCommands::SmartTabText() {
  if (m.fWordWrap) return u"\t";
  TZorvaNavigator& caret = *m.fcp;
  const int32_t par = caret.getParNumber();
  const int32_t tabStops = m.fTabStops;
  const bool codes = m.getStaticFormat();
  const int32_t col = OffsetToCol(caret.getPar(), caret.getParOffset(), tabStops, codes) +
                      static_cast<int32_t>(m.fExtraCols.size());
  for (int32_t p = par - 1; p >= 0; --p) {
    const ParInfo* above = m.fParagraphs->par(p);
    const UnicodeView text = ParView(above);
    const auto length = static_cast<int32_t>(text.size());
    if (length == 0 || OffsetToCol(above, length, tabStops, codes) <= col) continue;
    int32_t o = ColToOffset(above, col, tabStops, codes);
    while (o < length && !IsBlank(text[static_cast<size_t>(o)])) ++o;
    while (o < length && IsBlank(text[static_cast<size_t>(o)])) ++o;
    return UnicodeString(static_cast<size_t>(std::max(OffsetToCol(above, o, tabStops, codes) - col, 0)), u' ');
  }
  return u"";
}

}  // namespace zorva
