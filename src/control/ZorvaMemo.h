// TZorvaMemo: the owner-drawn editor control for styled text.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "control/Listeners.h"
#include "control/MemoTypes.h"
#include "control/UndoList.h"
#include "control/WidestLineTally.h"
#include "highlighting/HighlightHost.h"
#include "highlighting/KeywordList.h"
#include "highlighting/StartStopKeyList.h"
#include "highlighting/UpperCase.h"
#include "platform/core/Encoding.h"
#include "platform/core/List.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"
#include "platform/window/CustomControl.h"
#include "platform/window/Messages.h"
#include "text_model/LinesList.h"
#include "text_model/ModelHost.h"
#include "text_model/Navigator.h"
#include "text_model/ParagraphsList.h"

namespace zorva {

class TzmFormatThread;

// One background formatting step.
inline constexpr uint32_t ZM_UPDATEBKG = WM_USER + 1;

class TZorvaHighlighter;
class TKeptSelection;
class TMemoPainter;
class TLinePainter;
class TzmKeyCommands;
class TzmMouse;
class TPopupMenu;

class TZorvaMemo : public TCustomControl, public IzmModelHost, public IzmHighlightHost, public IzmEditAction {
 public:
  explicit TZorvaMemo(TComponent* owner);
  ~TZorvaMemo() override;
  const char* ClassName() const override { return "TZorvaMemo"; }

  // ---- the text model
  TParagraphsList& getIParList() { return *fParagraphs; }
  TList& getINavigators() { return fNavigators; }
  int32_t getCharCount() const { return fParagraphs->fTextLen; }
  int32_t getParagraphCount() const { return fParagraphs->getCount(); }
  int32_t getLineCount() const { return fParagraphs->fTrueLineCount; }
  bool getModified() const { return fModified; }
  void setModified(bool value) { fModified = value; }

  // ---- editing: every change of the text ends in SetSelTextBuf
  // Replaces the selection with t (empty: deletes it). t must not point into the control's
  // own text (ParBuffers), which the edit changes.
  virtual void SetSelTextBuf(UnicodeView t);
  // The outermost call starts a batch: its edits are undone as one group.
  void BeginUpdate() {
    if (fLockedCount++ == 0) fUndoBatchPending = true;
  }
  // At the outermost level, runs the modification pass.
  void EndUpdate();
  // The modification pass: formats what is on screen, leaves the rest to the update mode.
  void EndModifications();
  void FormatNow(int32_t startPar, int32_t stopPar, bool all, bool progress);
  // Marks the whole text for formatting after a width or font change.
  void Reformat();
  // Raises Exception "Error N…" on the first broken invariant of the store.
  void CheckIntegrity();
  // Empties the store and drops what refers into it.
  void CleanUp();
  // Loading: bytes read; saving: paragraphs written; otherwise the first unformatted paragraph.
  int64_t getFormatCompleted() const;
  // Stops the format thread after it has finished its work.
  void Finalize();
  virtual void Change();

  // ---- text access: positions count a paragraph break as two (read as CR LF)
  UnicodeString getText();
  void setText(UnicodeView text) { SetTextBuf(text); }
  // Selects everything and replaces it; the caret at 0 after.
  void SetTextBuf(UnicodeView text);
  // Copy up to bufSize - 1 code units (the text from 0, or the selection) and a NUL; return
  // how many were copied. A buffer size of 0 or less writes nothing.
  int32_t GetTextBuf(char16_t* buffer, int32_t bufSize);
  int32_t GetSelTextBuf(char16_t* buffer, int32_t bufSize);
  int32_t GetTextLen() const { return getCharCount(); }
  // The text of [max(start, 0), min(stop, CharCount)); empty when that range is.
  UnicodeString GetTextPart(int32_t start, int32_t stop);
  // The same NUL-terminated, owned by the caller; null when the clamped stop is below start.
  std::unique_ptr<char16_t[]> GetTextPartBuf(int32_t start, int32_t stop);
  // The code unit at position i: CR and LF on a break; 0 outside the text.
  char16_t Chars(int32_t i);
  // Display line i (lines of paragraphs not formatted yet are formatted first); empty or
  // null outside 0 .. LineCount - 1.
  UnicodeString getLinesArray(int32_t i);
  std::unique_ptr<char16_t[]> getLinesBuf(int32_t i);
  // Paragraph i's text, style codes included. The index must exist (ERangeError "List index
  // out of bounds").
  UnicodeString getParsArray(int32_t i);
  std::unique_ptr<char16_t[]> getPargrphBuf(int32_t i);
  // The paragraph's own text, valid until the next edit.
  const char16_t* getParBuffers(int32_t i);
  // Replaces paragraph i's text as one undo group, appending empty paragraphs up to i; the
  // caret and selection stay on the text they were on. A negative i raises ERangeError.
  void setParsArray(int32_t i, UnicodeView text);
  void setPargrphBuf(int32_t i, UnicodeView text) { setParsArray(i, text); }
  int32_t getPargrphNumber(int32_t pos);
  int32_t getPargrphOffset(int32_t i);
  // Paragraph colours, -1 for none; setting one repaints the paragraph.
  TColor getParagraphsBackground(int32_t i);
  void setParagraphsBackground(int32_t i, TColor color);
  TColor getParagraphsForeground(int32_t i);
  void setParagraphsForeground(int32_t i, TColor color);
  // False: the paragraph is never wrapped.
  bool getParagraphsWrapable(int32_t i);
  void setParagraphsWrapable(int32_t i, bool value);
  // The word at the caret, and the context number of the run there.
  UnicodeString CurrentWord() { return fcp->getWord(); }
  int32_t SelContext() { return fcp->getContext(); }
  // Searches for text in the paragraphs (FindTextP): a match is selected; returns whether
  // one was found.
  bool FindTxt(UnicodeView text, bool goForward, bool matchCase, bool wholeWordsOnly, bool global);

  // Pastes a column block: line k of it at the caret's column of the k-th paragraph from
  // the caret's, padded with spaces, paragraphs appended as needed; one undo group.
  void InsertBlock(UnicodeView block);

  // ---- dynamic runs from outside the highlighting engine
  // The text of [start, stop) with the runs over it in serialised form (empty for an empty
  // range): the run in force at start, then the last run at each position runs begin.
  UnicodeString DynText(int32_t start, int32_t stop);
  // Replaces [start, stop) with the text of dText and rebuilds its runs as inactive or
  // application runs, as one undo group; the selection stays on its text, in its direction.
  // Raises EConvertError "Invalid dynamic text" for counts that do not fit dText.
  void SetDynText(int32_t start, int32_t stop, UnicodeView dText);
  // Applies an application run (level 255) to [start, stop).
  void SetDynStyle(int32_t start, int32_t stop, uint8_t style, bool contentDependant, int32_t context, int16_t cursor,
                   TColor backgnd, TColor foregnd, bool collapsible);
  void SetDynStyle(TZorvaNavigator& from, TZorvaNavigator& to, uint8_t style, bool contentDependant, int32_t context,
                   int16_t cursor, TColor backgnd, TColor foregnd, bool collapsible);
  // Removes the active run around pos, from its start to the next run's.
  void ClearStyle(int32_t pos);
  // Removes every run between the two positions.
  void ClearStyleRange(int32_t fromRange, int32_t toRange);

  // ---- collapsible blocks: static blocks of whole paragraphs and dynamic blocks of
  // collapsible runs; each call is one modification pass
  void MakeCollapsibleBlock(int32_t startPar, int32_t stopPar);
  // From the selection start's paragraph to the selection end's.
  void MakeSelCollapsible();
  void RemoveCollapsibleBlock(int32_t parNumber);
  void RemoveSelCollapsible();
  bool CollapseBlock(int32_t parNumber, int32_t level);
  bool ExpandBlock(int32_t parNumber, int32_t level);
  // The caret paragraph's innermost static block, else the dynamic block around the caret.
  bool CollapseSel();
  bool ExpandSel();
  // Level 1 only unless inners are asked for.
  void CollapseAll(bool collapseInners, bool staticBlocks, bool dynamicBlocks);
  void ExpandAll(bool expandInners, bool staticBlocks, bool dynamicBlocks);
  // Element k - 1: whether the static block of level k holding the paragraph is collapsed.
  std::vector<bool> GetBlocksStates(int32_t parNumber);
  void Clear();
  virtual void LoadFromStream(TStream& stream, bool ascii);
  virtual void SaveToStream(TStream& stream, bool ascii);
  int64_t getLoadStreamSize() const { return fLoadStreamSize; }

  // ---- selection: the caret is one of the selection's ends; SelLength is signed from it
  int32_t getSelStart() { return fcp->getPos(); }
  void setSelStart(int32_t pos);
  int32_t getSelLength() const { return fSelLen; }
  void setSelLength(int32_t length);
  TZorvaNavigator& getSelStartNav() { return *fSelStart; }
  TZorvaNavigator& getSelStopNav() { return *fSelStop; }
  TZorvaNavigator& getCurrentPosNav() { return *fcp; }
  TZorvaNavigator& getDisplayStartNav() { return *fDisplayTop; }
  // The virtual columns (spaces and tabs) between the end of the caret's line and the caret.
  const UnicodeString& getExtraCols() const { return fExtraCols; }
  bool getColumnBlockSelection() const { return fBlockSelection; }
  // Font styles at the caret, sections parsed up to its paragraph first.
  TZorvaFontStyles getSelStyle();
  // Caret at the end, anchor at the start; one OnSelMove.
  void SelectAll() override;
  void ClearSelection() override { SetSelTextBuf(u""); }
  // The selected text; for a column block its lines, each ending in CR LF.
  UnicodeString getSelText();
  // Replaces the selection; with zmoPutExtraSpaces the virtual columns become real blanks in
  // front of s (not over a non-empty column block).
  void setSelText(UnicodeView s);
  // The caret's line number; writing puts the caret at the start of that line (formatting up
  // to it under word wrap; without, lines are paragraphs).
  int32_t getSelLine();
  void setSelLine(int32_t line);
  // The caret's column on its display line, virtual columns included; writing drops the
  // selection, and with zmoKeepColumnPos and no word wrap a column past the line's end
  // becomes virtual spaces.
  int32_t getSelCol();
  void setSelCol(int32_t col);
  // The caret's paragraph; writing puts the caret at the start of that paragraph.
  int32_t getSelPar() { return fcp->getParNumber(); }
  void setSelPar(int32_t par);
  // The context number of the dynamic run at the caret.
  int32_t getSelContext() { return fcp->getContext(); }
  // Puts the independent caret at position; the selection stays.
  void MoveCp(int32_t position);
  // Widens the selection to the start of the word at its start and, when extendEnd, to the
  // end of the word at its end (with zmoLargeWordSelect, over the delimiters after it).
  void SelectWords(bool extendEnd);

  // ---- column blocks: the same columns on each line of the selection (no word wrap)
  // Selects the column block between two corners (columns with tabs expanded, lines are
  // paragraphs); the caret goes to the stop corner, virtual columns where its line is short.
  // Nothing happens under word wrap.
  void SelectBlock(int32_t startCol, int32_t startLine, int32_t stopCol, int32_t stopLine);
  // The block's columns (left, right) and the lines of its first and last paragraph (top,
  // bottom); all 0 without a block.
  TRect getColumnBlockXY();
  // The block's part of each of its paragraphs, every line ending in CR LF.
  UnicodeString SelectedBlockText();

  // ---- selection changes of one key press or click
  // Keeping the selection across an edit at the caret (zmoNoOverwriteBlocks): Prepare moves
  // the selection aside and holds the modification pass; End brings it back around the
  // edited text. Without zmoPersistentBlocks, Prepare only drops the selection.
  void PrepareKeepBlock();
  void EndKeepBlock();
  // PrepareKeepBlock when `keep`; End() ends the kept block. A scope left without End (an
  // exception passing) ends it too, dropping errors of that late end.
  class TKeptBlockScope {
   public:
    TKeptBlockScope(TZorvaMemo& memo, bool keep);
    ~TKeptBlockScope();
    TKeptBlockScope(const TKeptBlockScope&) = delete;
    TKeptBlockScope& operator=(const TKeptBlockScope&) = delete;
    void End();

   private:
    TZorvaMemo& memo_;
    bool open_;
  };
  // Holds OnSelMove back for one key press or click; End() releases it and fires OnSelMove
  // once if anything moved. A scope left without End only releases the hold.
  class TSelMoveBatch {
   public:
    explicit TSelMoveBatch(TZorvaMemo& memo);
    ~TSelMoveBatch();
    TSelMoveBatch(const TSelMoveBatch&) = delete;
    TSelMoveBatch& operator=(const TSelMoveBatch&) = delete;
    void End();

   private:
    TZorvaMemo& memo_;
    bool ended_ = false;
  };

  // ---- static styles: a pair of style codes around the selection (while StaticFormat)
  void SetBold();
  void SetItalic();
  void SetUnderline();
  void SetHighlight();
  void SetAltFont();
  // On an empty selection the caret goes between the codes; a column block gets a pair on
  // each of its lines.
  void SetSelAttrib(char16_t code);

  // ---- keyboard
  // The blanks a smart tab inserts at the caret.
  UnicodeString SmartTabText();

  // ---- edit commands the application's actions ask about (IzmEditAction)
  bool CanCut() const override { return canEdit() && fSelLen != 0; }
  bool CanCopy() const override { return !fDisplayOnly && fSelLen != 0; }
  bool CanPaste() const override { return canEdit(); }
  bool CanSelectAll() const override { return !fDisplayOnly && getCharCount() > 0; }
  bool CanDelete() const override { return CanCut(); }
  // The clipboard (platform/services/Clipboard.h): the selection as text, a column block
  // marked as one; with zmoPlainClipboard without style codes. Nothing without a selection.
  void CutToClipboard() override;
  void CopyToClipboard() override;
  // A marked block goes in as a column block with zmoBlockSelection; one undo step.
  void PasteFromClipboard() override;
  // Puts the caret at position and pastes the window system's selection buffer there (the
  // middle click).
  void PasteSelectionBuffer(int32_t position);

  // ---- the context menu: the built-in one (Undo, Redo, Cut, Copy, Paste, Select all; tags
  // 100 to 105), created on first read and shown on a right click or the menu key unless the
  // application set its own PopupMenu (not owned) or zmoNoDefaultPopup is on
  TPopupMenu& InternalPopup();
  TPopupMenu* getPopupMenu() const { return fPopupMenu; }
  void setPopupMenu(TPopupMenu* menu) { fPopupMenu = menu; }

  // ---- the mouse (MouseState.h)
  // The text position under the mouse, kept up to date by every mouse move.
  TZorvaNavigator& getMouseNav() { return *fMouseNav; }
  bool getMouseIsDown() const;
  bool getDraggingSelection() const;

  // ---- undo and redo: one linear history of replacements; typing runs extend one entry,
  // the edits of one update batch form one group
  // Undo and Redo replay the last (next) entry or group and return whether there was one.
  bool Undo() override;
  bool Redo() override;
  // Neither in a read-only or display-only control.
  bool CanUndo() const override { return canEdit() && fUndo.getLevel() >= (fInUndo ? 2 : 1); }
  bool CanRedo() const override {
    return canEdit() && (fInUndo ? fUndo.getLevel() <= fUndo.getCount() : fUndo.getLevel() < fUndo.getCount());
  }
  void ClearUndo() { fUndo.Clear(); }
  // Raises ERangeError "List index out of bounds" outside 0 .. UndoCount - 1.
  void RemoveUndo(int32_t i) { fUndo.Remove(i); }
  // Set by every selection change: the next change starts an entry of its own.
  bool getUndoBreak() const { return fUndo.getBreak(); }
  void setUndoBreak(bool value) { fUndo.setBreak(value); }
  // Entries 0 .. UndoLevel - 1 can be undone, the rest redone.
  int32_t getUndoLevel() const { return fUndo.getLevel(); }
  int32_t getUndoCount() const { return fUndo.getCount(); }
  // Raises ERangeError "List index out of bounds" outside 0 .. UndoCount - 1.
  TUndoRecord getUndoList(int32_t i) const { return fUndo.Record(i); }
  void SaveUndo(TStream& stream) const { fUndo.Save(stream); }
  // On a failed read or an invalid history: an empty history and EReadError.
  void LoadUndo(TStream& stream) { fUndo.Load(stream); }

  // ---- the caret, in client pixels
  // Places the caret after a caret or selection change (virtual columns included) and reports
  // OnSelMove and OnStyleChange; recreate gives the system caret its width and height again.
  void UpdateCaret(bool recreate);
  // Fires OnSelMove when the caret or the selection moved and no batch holds it back.
  void DoSelMove();
  int32_t getCaretX() const { return fCaretX; }
  int32_t getCaretY() const { return fCaretY; }
  // 0: automatic, line height / 14 + 1.
  int32_t getCaretWidth() const { return fCaretWidth; }
  void setCaretWidth(int32_t value);
  // The width the system caret gets: in overwrite mode with zmoWideOverwriteCaret and no
  // selection, the width of the character under it.
  int32_t GetCaretWidth();
  // A display-only control shows no caret.
  bool getDisplayOnly() const { return fDisplayOnly; }
  void setDisplayOnly(bool value);
  bool getOverwrite() const { return fOverWrite; }
  void setOverwrite(bool value);

  // ---- listeners: model and view events, and every window message before and after handling
  TzmListeners& getNotifyList() { return fNotifyList; }
  TzmListeners& getMsgList() { return fMsgList; }
  // The message being handled, for MsgList listeners; a listener that sets Result to 127
  // before handling makes the control skip the message.
  TMessage WinMsg;
  static constexpr intptr_t kSkipMessage = 127;

  // ---- undo limits: UndoMaxLevel 0 records nothing, negative has no bound; UndoMaxSpace
  // (code units) 0 or negative has no bound. The history trims itself to them.
  int32_t getUndoMaxLevel() const { return fUndo.getMaxLevel(); }
  void setUndoMaxLevel(int32_t value) { fUndo.setMaxLevel(value); }
  int32_t getUndoMaxSpace() const { return fUndo.getMaxSpace(); }
  void setUndoMaxSpace(int32_t value) { fUndo.setMaxSpace(value); }

  // ---- properties (setters have the effects the component documents)
  bool getWordWrap() const override { return fWordWrap; }
  void setWordWrap(bool value);
  TAlignment getAlignment() const override { return fAlignment; }
  void setAlignment(TAlignment value);
  bool getJustified() const override { return fJustified; }
  void setJustified(bool value);
  int32_t getColumnWrap() const override { return fColumnWrap; }
  void setColumnWrap(int32_t value);
  int32_t getTabStops() const override { return fTabStops; }
  void setTabStops(int32_t value);
  int32_t getLeftMargin() const override { return fLeftMargin; }
  void setLeftMargin(int32_t value);
  int32_t getRightMargin() const override { return fRightMargin; }
  void setRightMargin(int32_t value);
  const UnicodeString& getWordWrapChars() const override { return fWWChars; }
  void setWordWrapChars(const UnicodeString& value);
  const TSysCharSet& getDelimiters() const override { return fDelimiters; }
  // Always adds #10 and #13.
  void setDelimiters(const TSysCharSet& value);
  // Every delimiter once, in ascending code order.
  AnsiString getSeparators() const;
  void setSeparators(const AnsiString& value);
  bool getStaticFormat() const { return fParagraphs->fStaticFormat; }
  // Reloads the text so that style codes are read the new way.
  void setStaticFormat(bool value);
  TZorvaMemoOptions getOptions() const { return fOptions; }
  void setOptions(TZorvaMemoOptions value);
  TzmUpdateMode getUpdateMode() const { return fUpdateMode; }
  void setUpdateMode(TzmUpdateMode value);
  uint32_t getProgressInterval() const { return fProgressInterval; }
  void setProgressInterval(uint32_t value) { fProgressInterval = value; }
  TZorvaLineBreak getLineBreak() const { return fLineBreak; }
  void setLineBreak(TZorvaLineBreak value) { fLineBreak = value; }
  char16_t getNullReplacement() const { return fNull; }
  void setNullReplacement(char16_t value) { fNull = value; }
  bool getStripStrayCtrlCodes() const { return fStripStrayCtrlCodes; }
  void setStripStrayCtrlCodes(bool value) { fStripStrayCtrlCodes = value; }
  bool getReadOnly() const { return fReadOnly; }
  void setReadOnly(bool value) { fReadOnly = value; }
  bool getWantTabs() const { return fWantTabs; }
  void setWantTabs(bool value) { fWantTabs = value; }
  bool getPassOverCodes() const { return fPassOver; }
  void setPassOverCodes(bool value) { fPassOver = value; }
  TFont& getFont() { return fFont; }
  TFont& getAltFont() { return fAltFont; }
  void setAltFont(TFont& font);
  TBorderStyle getBorderStyle() const { return fBorderStyle; }
  // Recreates the window.
  void setBorderStyle(TBorderStyle value);
  TScrollStyle getScrollBars() const;
  // Recreates the window; reformats when the vertical bar comes or goes under word wrap.
  void setScrollBars(TScrollStyle value);
  bool getHideSelection() const { return fHideSelection; }
  void setHideSelection(bool value);
  TColor getHighlightColor() const { return fHTColor; }
  void setHighlightColor(TColor value);
  TColor getHighlightBackgnd() const { return fHBColor; }
  void setHighlightBackgnd(TColor value);
  TColor getSelBackColor() const { return fSelBackColor; }
  void setSelBackColor(TColor value);
  TColor getSelTextColor() const { return fSelTextColor; }
  void setSelTextColor(TColor value);
  int32_t getRightLinePos() const { return fRightLinePos; }
  void setRightLinePos(int32_t value);
  TzmNonPrintChars getShowNonPrintChars() const { return fShowNonPrintChars; }
  void setShowNonPrintChars(TzmNonPrintChars value);
  bool getShowEndParSelected() const { return fShowEndParSelected; }
  void setShowEndParSelected(bool value) { fShowEndParSelected = value; }
  bool getEnableHotKeys() const { return fEnableHotKeys; }
  void setEnableHotKeys(bool value) { fEnableHotKeys = value; }
  // Lines per wheel notch; negative: the platform's setting (3 here).
  int32_t getMouseWheelFactor() const { return fMouseWheelFact; }
  void setMouseWheelFactor(int32_t value) { fMouseWheelFact = value; }
  // Milliseconds the view takes to scroll to a new origin; 0: at once; negative: at constant speed.
  int32_t getScrollTime() const { return fScrollTime; }
  void setScrollTime(int32_t value) { fScrollTime = value; }
  // 0 at design time while automatic, else the effective height.
  int32_t getLineHeight() const;
  // Clipped to 65535; below 1 selects the height of the font.
  void setLineHeight(int32_t value);
  int32_t getLineHeightRT() const;
  // The collapse-bar companion; a component providing IzmCollapseHandler, or none.
  TComponent* getCollapseHandler() const { return fCollpsComp; }
  void setCollapseHandler(TComponent* value);
  int32_t getMaxOneShotChars() const override { return fMaxOneShotChars; }
  int32_t getSpaceWidth() const override { return fSpaceWidth; }
  TTextMetric getFontMetrics() const { return fFontMetrics; }
  // Baseline offset from the top of a line.
  int32_t getLineBase() const { return fLineBase; }
  // Encoding the string views last read or wrote (null: the platform default).
  TEncoding* getEncoding() const { return fEncoding; }
  void setEncoding(TEncoding* value) { fEncoding = value; }

  // ---- painting
  TColor getColor() const { return fColor; }
  void setColor(TColor value);
  // The pens of the end-of-text line (no line with colour -1), the right margin line and the
  // wavy underline. Setting one copies it; any change of a pen repaints.
  TPen& getEndOfTextMark() { return fEndOfTextPen; }
  void setEndOfTextMark(TPen& pen) { fEndOfTextPen.Assign(&pen); }
  TPen& getRightLinePen() { return fRightLinePen; }
  void setRightLinePen(TPen& pen) { fRightLinePen.Assign(&pen); }
  TPen& getSpecUnderline() { return fSpecUnderlinePen; }
  void setSpecUnderline(TPen& pen) { fSpecUnderlinePen.Assign(&pen); }
  // Drawn behind the text, tiled over the document or (zmoFixedBackground) fixed to the window.
  TPicture& getBackgroundBmp() { return fBackground; }
  void setBackgroundBmp(TPicture& picture) { fBackground.Assign(&picture); }
  // ---- the view: the document point shown at the client's top-left corner, in pixels
  int32_t getLeftOrigin() const { return fLeftOrigin; }
  int32_t getTopOrigin() const { return fTopOrigin; }
  // Both scroll over ScrollTime.
  void setLeftOrigin(int32_t value) { SetTopLeft(fTopOrigin, value, fScrollTime); }
  void setTopOrigin(int32_t value) { SetTopLeft(value, fLeftOrigin, fScrollTime); }
  // Moves the view, scrolling the pixels already drawn: at once with scTime 0, else
  // animated over |scTime| milliseconds (easing out when positive, at constant speed when
  // negative). Fires OnHScroll and OnVScroll for the origins that changed. Without a window
  // it only stores the origins.
  void SetTopLeft(int32_t newTop, int32_t newLeft, int32_t scTime);
  // The line number of the top shown line; writing puts that line on top (negative: 0).
  int32_t getFirstVisibleLine();
  void setFirstVisibleLine(int32_t line);
  // Scrolling by whole lines and pages of the view (a page: the shown lines less one), the
  // top line kept within 0..getLastTopLine(); and sideways by a fifth of the width, within
  // 0..getMaxLeftOrigin(). All over ScrollTime.
  void ScrollLines(int32_t delta);
  void ScrollPages(int32_t delta);
  void ScrollToTopLine(int32_t visibleLine);
  void ScrollSideways(int32_t steps);
  // The top line that shows the end of the text; the origin that shows the widest line's end.
  int32_t getLastTopLine() const;
  int32_t getMaxLeftOrigin() const;
  // Scrolls the caret into view: in steps of five spaces sideways, by lines up and down.
  void ScrollInView() override;
  // The client area less external scroll bars (none are ever made).
  TRect getEditRect() const { return getClientRect(); }
  // A control that showed the end of its text still shows it, without empty space below.
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override;
  // The widest display line in pixels and the line it starts (-1: not known).
  int32_t getMaxLineWidth() const { return fFormatState.MaxLineWidth; }
  // The first line of a paragraph holding the widest line, -1 when no line has a width.
  // Found again by a walk over the paragraphs when that paragraph changed or moved.
  int32_t getMaxLineNumber() const;
  // Asks for visible lines a..b to be repainted.
  void InvalidateLines(int32_t a, int32_t b, bool erase);
  // With a window: repaints everything at once and places the caret.
  void RefreshDisplay();
  // Paints visible lines startLine..stopLine onto canvas: the first line's text at
  // pos.X + LeftMargin, line k from startLine at top pos.Y + k * vertSpacing (rounded to even).
  void DrawLines(int32_t startLine, int32_t stopLine, TCanvas& canvas, TPoint pos, float vertSpacing);
  // Lays the text out for canvas at width (printing); null goes back to the window.
  void FormatText(TCanvas* canvas, int32_t width);

  // ---- highlighting
  // The control's own lists. Setting one copies the given list into the owned one (the
  // caller keeps its list) and re-applies keywords.
  TKeywordList& getKeywords() override { return *fKeywords; }
  void setKeywords(TKeywordList& value);
  TStartStopKeyList& getStartStopKeys() override { return *fStartStopKeys; }
  void setStartStopKeys(TStartStopKeyList& value);
  bool getApplyKeyWords() const override { return fApplyKeyWords; }
  void setApplyKeyWords(bool value);
  bool getApplyStartStopKeys() const override { return fApplyStartStopKeys; }
  void setApplyStartStopKeys(bool value);
  TZorvaHighlighter* getHighlighter() const override { return fHighlighter; }
  // Leaves the old highlighter's MemoList and joins the new one's (also for an equal value).
  void setHighlighter(TZorvaHighlighter* value) override;
  TzmUpperCase getUpperCaseType() const { return fUpperCaseType; }
  // Also sets the type of both lists.
  void setUpperCaseType(TzmUpperCase value);
  // Keyword runs are painted with a to z in upper case.
  bool getKeywordsUpperCase() const { return fKeywordsUpperCase; }
  void setKeywordsUpperCase(bool value);
  const char16_t* GetUpText(ParInfo* par, int32_t parNb, int32_t start, int32_t len) override;
  // Brings start-stop parsing up to paragraph par.
  void ParseStartStopNow(int32_t par);
  // Brings parsing, and unless sectionsOnly keyword matching, up to date for the paragraphs.
  void DoDynParse(int32_t startPar, int32_t stopPar, bool sectionsOnly);
  // Drops every run and parses and matches the whole text again as it is formatted.
  void ReApplyKeywords();

  // ---- events
  TNotifyEvent OnChange;
  TNotifyEvent OnProgress;
  TParseEvent OnParse;
  TzmBeforeChangeEvent OnBeforeChange;
  // The caret position, virtual columns or selection length changed (one per key or click).
  TNotifyEvent OnSelMove;
  // The font style at the caret changed.
  TNotifyEvent OnStyleChange;
  // The view origin moved; OnVScroll also follows a new line height and a new window.
  TNotifyEvent OnHScroll;
  TNotifyEvent OnVScroll;
  // A click over a run with a context number other than 0.
  TContextEvent OnContext;
  // The end of mouse-down handling, with the arguments of OnMouseDown.
  TMouseEvent OnAfterMouseDown;
  // The built-in popup menu opens (Sender: the menu).
  TNotifyEvent OnInternalPopup;
  // The context number of the last context click.
  int32_t LastContext = 0;

  // ---- model host
  TParagraphsList& getStore() override { return *fParagraphs; }
  TList& getNavigators() override { return fNavigators; }
  TZorvaFontStyles getFontStyles() const override;
  void SetupFont(TCanvas& canvas, int32_t extStyle) override;
  TzmFormatState& getFormatState() override { return fFormatState; }
  TDisplayGeometry getDisplayGeometry() override;
  bool getKeywordsActive() const override { return fApplyKeyWords || fHighlighter != nullptr; }
  void ApplyKeywordsListP(int32_t par) override;
  void ParseSectionsTo(int32_t par) override { DoDynParse(par, par, true); }
  void BeginFold() override { BeginUpdate(); }
  void EndFold() override { EndUpdate(); }

  void WndProc(TMessage& message) override;

 protected:
  void CreateHandle() override;
  void CreateParams(TCreateParams& params) override;
  void DestroyWindowHandle() override;
  void Dispatch(TMessage& message) override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void Paint() override;
  // The font-dependent metrics: line height and baseline, space width, wavy-line geometry.
  void UpdateFontDependantFields();
  // After a change of Font: new metrics, layout and view; listeners hear zmeFontChanged.
  virtual void FontChanged();
  // Scrolls by whole lines; always handled.
  bool DoMouseWheel(TShiftState shift, int32_t wheelDelta, TPoint mousePos) override;
  // Clicks, drags and double clicks (TzmMouse), after or around the mouse events.
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  void DblClick() override;
  // The keyboard commands, after the OnKeyDown, OnKeyPress and OnKeyUp events.
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyPress(char16_t& key) override;
  void KeyUp(uint16_t& key, TShiftState shift) override;

 private:
  friend class TzmFormatThread;
  friend class TMemoPainter;
  friend class TLinePainter;
  friend class TzmKeyCommands;
  friend class TzmMouse;

  // Holds painting back for a scope (fNoPaint); a paint refused meanwhile (a handler that
  // pumped messages) is asked for again at its end, as at the end of an update lock.
  class TNoPaintScope {
   public:
    explicit TNoPaintScope(TZorvaMemo& memo) : memo_(memo), before_(memo.fNoPaint) { memo_.fNoPaint = true; }
    ~TNoPaintScope() {
      memo_.fNoPaint = before_;
      memo_.releasePendingPaint();
    }
    TNoPaintScope(const TNoPaintScope&) = delete;
    TNoPaintScope& operator=(const TNoPaintScope&) = delete;

   private:
    TZorvaMemo& memo_;
    const bool before_;
  };
  // With nothing holding painting back, repaints what a refused paint left.
  void releasePendingPaint();

  // Formatting surface: the window's canvas and the line width, or none.
  TCanvas* formatCanvas() const;
  int32_t lineWidth() const;
  void formatParagraph(int32_t par, int32_t startLine, bool complete, int32_t& firstChanged, int32_t& lineChange);
  void backgroundStep();
  void startFormatThread();
  void stopFormatThread(bool finish);
  void signalFormatThread();
  void hookPaintResources();
  void backgroundChanged();
  // While painting, paragraphs formatted for the paint do not ask for another paint.
  void formatForPaint(int32_t par);
  // Saves the text, applies a setting and loads the text back under it. A handler that
  // cancels the load back has the whole text loaded again without handlers.
  void reloadText(const std::function<void()>& applySetting);
  void readStream(TStream& stream, bool ascii, const std::shared_ptr<bool>& alive);
  // OnProgress for the store's reader and writer; stops them when it destroyed the control.
  TNotifyEvent progressCallback(const std::shared_ptr<bool>& alive);
  // After a load: selection, navigators and the widest line start again.
  void settleAfterLoad();
  // With a window: the first screen laid out, the scroll bars and the caret.
  void showLoadedText();
  std::optional<UnicodeString> displayLine(int32_t i);
  // The range gets an empty run: its runs go, the text after keeps its attributes.
  void clearRuns(TZorvaNavigator& from, TZorvaNavigator& to);
  void repaintParagraph(int32_t i);
  // Copies length positions from start (breaks as CR LF) and a NUL.
  void copyText(int32_t start, int32_t length, char16_t* buffer);
  void stripStrayCodes(int32_t fromPar, int32_t toPar);
  // With a window, after the modification pass formatted paragraphs up to q: the top line
  // kept, the scroll ranges, the changed lines repainted and the rest left to the update mode.
  void showModification(int32_t q, int32_t firstLine, int32_t shift, int32_t maxWidthBefore);
  void clearModificationRange();
  // An empty update range reads as nothing waiting: start = paragraph count, stop = -1.
  void settleUpdateRange();
  // Formats every paragraph now and empties the update range.
  void formatAllNow(bool progress);
  // umImmediate: formats every waiting paragraph, also those that parsing marks meanwhile.
  void formatPending(bool progress);
  void fireProgress(bool always);
  int32_t lastParagraphOnScreen();
  // Highlighting around an edit: the range to re-parse, and re-parsing it.
  bool extendReparseRange(bool removedDyn, const DynInfoRec& atStart);
  bool extendBackward(DynInfoRec atStart);
  bool extendForward(bool fewerThan);
  void extendToNeighbourRuns();
  void reparseEditedRange();
  // The paragraph an edit split off the end of another, with the runs the text had there:
  // `Inserted` units begin it, then the text whose runs those are, parsed (Parsed: the flags of
  // the paragraph they come from) as from the run in force at the split, Start.
  struct TSplitTail {
    int32_t Par = -1;
    int32_t Inserted = 0;
    TParStates Parsed;
    DynInfoRec Start;
  };
  // The paragraph split off by the edit just made of headPar, when it keeps its runs rather
  // than being parsed whole (Par -1 when not); rehighlightSplitTail then parses again what the
  // split may have changed.
  TSplitTail splitTailKept(int32_t headPar, TParStates parsed) const;
  void rehighlightSplitTail(const TSplitTail& tail);
  // The upper-case cache after an edit of paragraphs fromPar .. oldToPar.
  void editedUpText(int32_t fromPar, int32_t oldToPar, int32_t parCountChange);
  void dropUpText() { fUpParNb = -1; }
  bool sectionsActive() const;
  // Leaves the highlighter's MemoList; none is set afterwards.
  void leaveHighlighter();
  // Re-applies keywords when a setting changed in the designer.
  void designChanged();
  void navigatorsDropLines(int32_t fromPar, int32_t toPar);
  bool canEdit() const { return !fReadOnly && !fDisplayOnly; }
  // The clipboard: the selection as it is copied, a paste as one undo step, the selection
  // offered to other applications, and the edit messages, which obey ReadOnly.
  UnicodeString clipboardText();
  void pasteText(UnicodeView text, bool columnBlock);
  void publishSelectionBuffer();
  bool editMessage(uint32_t msg);
  // Undo recording around an edit: what the history needs to know before the text changes.
  bool recordsUndo() const;
  TUndoChange undoChangeHere();
  // Replays entries of a group, undoing when redo is false; returns whether there was one.
  bool replayGroup(bool redo);
  void replayEntry(int32_t i, bool redo);
  bool groupContinues(bool redo) const;
  // Tab stops, margins, the alternate font: reformats under word wrap, repaints.
  void layoutSettingChanged();

  // The system caret: exists while focused and not display-only.
  void focusChanged(bool focused);
  void createSystemCaret();
  void PlaceCaret();
  // Repaints the lines the selection covers.
  void invalidateSelection();
  void styleColumnBlock(char16_t code);
  // The caret x past the line's end: the virtual columns added to x.
  int32_t withVirtualColumns(int32_t x) const;
  // The caret's x as a column block counts it: in space widths from the left margin.
  int32_t caretBlockColumn() const {
    return std::max(0, (fCaretX + fLeftOrigin - fLeftMargin) / std::max(1, fSpaceWidth));
  }
  // Deletes the column block's part of each of its paragraphs; the caret stays on its line.
  void deleteColumnBlock();
  // A selection end moves to where `to` stands; the lines between repaint.
  void moveSelectionEnd(TZorvaNavigator& end, TZorvaNavigator& to);
  // Extending a selection (Shift with a key or a click, dragging the mouse): the end that
  // stays, and the selection from it to the caret's target, the lines between repainted. An
  // independent caret at one end extends from the other, elsewhere from itself.
  int32_t selectionAnchor();
  void selectFromAnchor(int32_t anchor, TZorvaNavigator& target);

  // The context menu and the input method (MemoWindowServices.cpp).
  void createInternalPopup();
  void internalPopupOpens(TPopupMenu& menu);
  void internalPopupCommand(int32_t tag);
  // Shows the application's PopupMenu or the built-in one at a client point.
  void showContextMenu(TPoint client);
  // Moves the composition window to the caret, with the control's font when setFont.
  void setCompositionWindow(bool setFont);

  // The line height keeps the document's height in pixels within 32 bits, so that every
  // origin and coordinate is exact: the wanted height, lowered while lines x height would
  // pass 2^31 - 1. Refitting after the line count changed follows a new height as a new
  // LineHeight does; true when the height changed.
  int32_t fittedLineHeight() const;
  bool refitLineHeight();
  // Baseline, descent, displayed lines, line bitmap and wavy line for fLineHeight.
  void lineHeightFields();
  // The view after the line height changed from `before`: the top line kept, the ranges, a
  // repaint, the caret; OnVScroll.
  void followLineHeight(int32_t before);

  // The view: scroll-bar ranges, keeping the top line, what an edit moved on screen.
  // Both return whether the range or page changed.
  // The view back at the top left, scroll bars and caret after it; OnVScroll.
  void restartView();
  bool setVScrollParams();
  bool setHScrollParams();
  // TopOrigin for the display top's visible line, keeping the offset inside the line.
  int32_t originOfDisplayTop(int32_t lineHeight) const;
  // After an edit: visible lines firstLine..lastLine changed, the lines after them moved dy
  // pixels on screen.
  void showEditedLines(int32_t firstLine, int32_t lastLine, int64_t dy);
  // The widest-line tally: the paragraphs fromPar..toPar counted in (add) or out, or the
  // whole document counted again; MaxLineWidth follows it.
  void tallyWidestLines(int32_t fromPar, int32_t toPar, bool add);
  void recountWidestLines();
  // The paragraph whose first line is visible line `line`, -1 when none.
  int32_t parStartingAt(int32_t line) const;
  // After formatting paragraphs firstPar..: the top line kept, the scroll ranges and the
  // caret following the new lines.
  void viewAfterFormatting(int32_t firstPar, int32_t visibleBefore, int32_t maxWidthBefore);
  void setScrollPositions();
  void setVScrollPosition();
  void setHScrollPosition();
  // The line bitmap follows the client width: the layout and the horizontal range with it.
  // True when the width changed.
  bool followLineWidth();

  // Scrolling (MemoScroll.cpp).
  // Scroll-bar requests (SB_* codes); pos is the thumb position.
  void vScrollRequest(uint16_t code, int32_t pos);
  void hScrollRequest(uint16_t code, int32_t pos);
  // The visible line TopOrigin shows at the top (0 above the text).
  int32_t topVisibleLine() const;
  // TopOrigin that shows the end of the text at the bottom of the edit area, plus slack pixels.
  int64_t originShowingEnd(int32_t slack) const;
  void scrollTopTo(int64_t top);
  void scrollLeftTo(int64_t left);
  void moveDisplayTopToOrigin();
  // The pixels on screen moved by dx, dy, or everything repainted when that cannot be.
  void scrollContents(int64_t dx, int64_t dy);
  void scrollSmoothly(int32_t fromTop, int32_t fromLeft, int32_t toTop, int32_t toLeft, int32_t scTime);
  int32_t scrollInViewLeft();
  int32_t scrollInViewTop();
  void viewResized();
  // Folds or unfolds every block CollapseAll and ExpandAll name.
  void foldAll(bool fold, bool inners, bool staticBlocks, bool dynamicBlocks);
  // Before the runs of [from, to] are replaced: the folded dynamic blocks around either end
  // and those opening inside open, so that no paragraph stays hidden without its block.
  void unfoldDynBlocks(int32_t from, int32_t to);
  // Shows the caret's paragraph when a collapsed block hides it: the one place where such a
  // block is expanded for the caret.
  void revealCaretParagraph();
  // After formatting paragraphs firstPar..lastPar: repaints their lines on screen and, when
  // the line count changed, the lines that moved on screen below them.
  void invalidateFormatted(int32_t firstPar, int32_t lastPar, bool linesMoved);
  // The visible line number of paragraph par's last line.
  int32_t lastLineOfPar(int32_t par) const;

  // Text model and views.
  std::shared_ptr<TParagraphsList> fParagraphs;  // shared with a load or save a handler may outlive
  TWidestLineTally fWidestLines;  // every paragraph's widest line, for fFormatState.MaxLineWidth
  TLinesList fTmpLines;

  // Navigators, in the order they are created; all registered in fNavigators.
  TList fNavigators;
  TZorvaNavigator* fDisplayTop;
  TZorvaNavigator* fSelStart;
  TZorvaNavigator* fSelStop;
  TZorvaNavigator* fIndependantCpNav;
  TZorvaNavigator* ftmpnav1;
  TZorvaNavigator* ftmpnav2;
  TZorvaNavigator* fformnav1;
  TZorvaNavigator* fformnav2;
  TZorvaNavigator* fMouseNav;
  TZorvaNavigator* fcp;  // the caret: fSelStart, fSelStop or fIndependantCpNav
  int32_t fSelLen = 0;

  // Settings.
  bool fWordWrap = true;
  TAlignment fAlignment = taLeftJustify;
  bool fJustified = false;
  int32_t fColumnWrap = 0;
  int32_t fTabStops = 8;
  int32_t fLeftMargin = 8;
  int32_t fRightMargin = 8;
  UnicodeString fWWChars;
  TSysCharSet fDelimiters;
  TZorvaMemoOptions fOptions = kDefaultMemoOptions;
  TzmUpdateMode fUpdateMode = umBackground;
  uint32_t fProgressInterval = 300;
  TZorvaLineBreak fLineBreak = zbCRLF;
  char16_t fNull = 0;
  bool fStripStrayCtrlCodes = true;
  bool fReadOnly = false;
  bool fWantTabs = true;
  bool fPassOver = true;
  bool fModified = false;
  TFont fFont;
  TFont fAltFont;
  int32_t fMaxOneShotChars = 4096;
  TBorderStyle fBorderStyle = bsSingle;
  bool fHScrollBar = false;
  bool fVScrollBar = true;
  int32_t fHScrollFact = 1;  // pixels per scroll-bar step, so that ranges fit 16 bits
  int32_t fVScrollfact = 1;
  bool fInSetScroll = false;
  bool fHideSelection = true;
  TColor fHTColor = 0x0000FF;
  TColor fHBColor = clWindow;
  TColor fSelBackColor = clHighlight;
  TColor fSelTextColor = clHighlightText;
  int32_t fRightLinePos = 0;
  TzmNonPrintChars fShowNonPrintChars;
  bool fShowEndParSelected = true;
  bool fEnableHotKeys = true;
  int32_t fMouseWheelFact = -1;
  int32_t fMouseWheelAcc = 0;  // wheel delta x lines not yet scrolled, within -119..119
  int32_t fScrollTime = 300;
  uint64_t fLastScrollTime = 0;  // tick of the last internal scroll, or the end of an animation
  bool fInternalScroll = false;  // the control scrolls for the scroll bars, keys or the mouse
  int32_t fLineHeight = 14;        // the height in use: fWantedLineHeight fitted to the document
  int32_t fWantedLineHeight = 14;  // the font's or the LineHeight property's
  IzmCollapseHandler* fCollpsHandler = nullptr;
  TComponent* fCollpsHandlerOwner = nullptr;  // the component fCollpsHandler belongs to
  TComponent* fCollpsComp = nullptr;
  bool fAutoLineHeight = true;
  int32_t fSpaceWidth = 1;
  TTextMetric fFontMetrics;

  // Painting.
  TColor fColor = clWindow;
  int32_t fLineBase = 0;
  int32_t fLineDescent = 0;
  int32_t fDisplayLines = 0;
  int32_t fWavyLinePos = 0;
  int32_t fWavyLineAmplitude = 1;
  int32_t fLeftOrigin = 0;
  int32_t fTopOrigin = 0;
  TPen fEndOfTextPen;
  TPen fRightLinePen;
  TPen fSpecUnderlinePen;
  TPicture fBackground;
  bool fFixedBMPBackground = false;
  std::unique_ptr<TCanvas> fLineBmp;  // exists exactly while the window does
  int32_t fLineWidth = 0;             // the client width the window's lines are laid out for
  TCanvas* fCanvas = nullptr;         // the foreign canvas formatted or drawn for, and its width
  int32_t fW = 0;
  bool fPainting = false;
  bool fPaintPending = false;  // a paint came while painting was locked
  TzmFormatState fFormatState;

  // Highlighting.
  std::unique_ptr<TKeywordList> fKeywords = std::make_unique<TKeywordList>();
  std::unique_ptr<TStartStopKeyList> fStartStopKeys = std::make_unique<TStartStopKeyList>();
  bool fApplyKeyWords = true;
  bool fApplyStartStopKeys = true;
  TzmUpperCase fUpperCaseType = zmuAscii;
  bool fKeywordsUpperCase = false;
  TZorvaHighlighter* fHighlighter = nullptr;
  // Upper-cased copy of [fUpOffset, fUpOffset + fUpLength) of paragraph fUpParNb (-1: none).
  UnicodeString fUpText;
  int32_t fUpParNb = -1;
  int32_t fUpOffset = 0;
  int32_t fUpLength = 0;

  // Pipeline.
  int32_t fLockedCount = 0;
  std::unique_ptr<TzmFormatThread> fFormatThread;
  bool fNoCheckFormat = false;
  bool fInStripCodes = false;
  bool fNoPaint = false;
  bool fLoadingContent = false;
  bool fSavingContent = false;
  int64_t fLoadStreamSize = 0;
  uint64_t fLastProgress = 0;
  DynInfoRec fOldFinalDyn;
  int32_t fStartLineSelection = -1;

  // Caret and selection.
  int32_t fCaretX = 0;
  int32_t fCaretY = 0;
  int32_t fCaretWidth = 1;
  bool fAutoCaretWidth = false;
  bool fOverWrite = false;
  bool fDisplayOnly = false;
  bool fFocused = false;
  UnicodeString fExtraCols;
  // The x vertical moves aim at (caret x + LeftOrigin); kNoCaretX: none remembered.
  static constexpr int32_t kNoCaretX = std::numeric_limits<int32_t>::min();
  int32_t fXCaretRunningPos = kNoCaretX;
  bool fBlockSelection = false;
  // The column block's columns, either may be the larger; its lines are the selection's.
  int32_t fBlockStartCol = 0;
  int32_t fBlockStopCol = 0;
  // The selection moved aside while an edit is made at the caret (PrepareKeepBlock).
  std::unique_ptr<TKeptSelection> fKeptSelection;
  // The caret state last reported, and the OnSelMove batch.
  TZorvaFontStyles fsStyle;
  int32_t fsPos = 0;
  UnicodeString fsExtraCols;
  bool fsSelLenDirty = false;
  bool fsPosDirty = false;
  int32_t fSelMoveUpdateCount = 0;

  // Mouse, context menu, input method.
  std::unique_ptr<TzmMouse> fMouse;
  std::unique_ptr<TPopupMenu> fInternalPopup;
  TPopupMenu* fPopupMenu = nullptr;
  bool fInComposition = false;

  // Keyboard.
  std::unique_ptr<TzmKeyCommands> fKeyCommands;
  bool fBlockOperation = false;  // a Shift+Alt combination is held
  bool fReceivedKeyUp = false;   // the key went up before the repaint its key-down asked for

  // Undo.
  TUndoList fUndo;
  bool fInUndo = false;           // Undo or Redo replays entries
  bool fUndoBatchPending = false;  // a batch began and has recorded nothing yet
  uint64_t fTextChanges = 0;       // insertions made, so a failed replay knows whether it changed the text
  TEncoding* fEncoding = nullptr;

  // Listeners and the window procedure.
  TzmListeners fNotifyList;
  TzmListeners fMsgList;
  int32_t fWndProcLevel = 0;
  std::shared_ptr<bool> fAlive;  // false once destroyed: lets a handler's caller notice
};

}  // namespace zorva
