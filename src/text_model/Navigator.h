// TZorvaNavigator: a position in a control's text that resolves, lazily and with caches,
// its paragraph, offset, display line and dynamic-run index.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Geometry.h"
#include "platform/core/Set.h"
#include "text_model/DynRecords.h"
#include "text_model/LinesList.h"
#include "text_model/ModelHost.h"
#include "text_model/ParRecords.h"
#include "text_model/ParagraphsList.h"

namespace zorva {

class TZorvaNavigator : public TObject {
 public:
  // Registers with the control's navigator list; null: a navigator without control. The
  // component must be a control (an IzmModelHost), else Exception "Internal error: component
  // is not a TZorvaMemo".
  explicit TZorvaNavigator(TComponent* memo);
  // Unregisters, then calls OnFree.
  ~TZorvaNavigator() override;
  TZorvaNavigator(const TZorvaNavigator&) = delete;
  TZorvaNavigator& operator=(const TZorvaNavigator&) = delete;

  const char* ClassName() const override { return "TZorvaNavigator"; }
  IzmModelHost* getMemo() const { return fPMemo; }
  // Called by a control being destroyed: the navigator no longer unregisters.
  void Detach() { fPMemo = nullptr; }
  // Moves to another control's navigator list (null: none) at position 0, as if new.
  void Bind(IzmModelHost* memo);

  // ---- position
  int32_t getPos() const { return fPos; }
  void setPos(int32_t p);
  // Inline: the parsers ask for these at every step.
  int32_t getParNumber() {
    resolve();
    return fParNb;
  }
  void setParNumber(int32_t n) {
    moveTo(n, 0);
    fDynNb = fParLine = 0;
  }
  int32_t getParOffset() {
    resolve();
    return fOffset;
  }
  void setParOffset(int32_t o);
  int32_t getParLine();
  void setParLine(int32_t line);
  int32_t getTrueLineNumber();
  void setTrueLineNumber(int32_t n);
  int32_t getVisibleLineNumber();
  void setVisibleLineNumber(int32_t n);
  int32_t getCol();
  void setCol(int32_t col);
  bool getIsVisible();
  ParInfo* getPar() {
    resolve();
    return fPar;
  }
  TLinesList& getNavLines();

  // ---- display coordinates: client pixels of the control's view, as the text is painted
  // The caret's x on the display line; written: moves to the column under x on that line.
  int32_t getDisplayX();
  void setDisplayX(int32_t x);
  // The baseline of the display line; written: moves to the line under y (below the last
  // line: to the end of the text).
  int32_t getDisplayY();
  void setDisplayY(int32_t y);
  TPoint getDisplayPos();
  void setDisplayPos(TPoint point);
  // Width of the character at the position; 0 at a paragraph end.
  int32_t getDisplayWidth();

  // ---- text around the position
  char16_t getText();      // the code unit; CR at the paragraph end, LF one after
  uint8_t getAnsiText();   // getText narrowed by zmChar
  UnicodeString getLine();
  UnicodeString getWord();
  TZorvaFontStyles getStyle();
  // Copies len positions from here (breaks as CR LF) and a NUL; at most what exists.
  void GetTextBuf(char16_t* buffer, int32_t len);
  // Appends the same len positions to out.
  void AppendText(UnicodeString& out, int32_t len);

  void ToNextWord(const TSysCharSet& dels);
  void ToPreviousWord(const TSysCharSet& dels);
  void ToStartOfWord(const TSysCharSet& dels);
  void ToEndOfWord(const TSysCharSet& dels);

  // Copies position, paragraph, line, offset and run index (not flags, events or Extra).
  void Assign(const TZorvaNavigator& source) {
    fPos = source.fPos;
    fPar = source.fPar;
    fParNb = source.fParNb;
    fParLine = source.fParLine;
    fOffset = source.fOffset;
    fDynNb = source.fDynNb;
    if (fNavLines) fNavLines->LLPar = fPar;
  }
  // Assign, then moveInParagraph(offset): source must stand resolved.
  void AssignAt(const TZorvaNavigator& source, int32_t offset) {
    Assign(source);
    moveInParagraph(offset);
  }
  // Forgets everything but the position.
  void Invalidate();

  // ---- dynamic runs
  int32_t getDynNb() {
    resolve();
    return fDynNb >= 0 ? fDynNb : countDynNb();
  }
  void setDynNb(int32_t k);
  // The run in force; a stored run's DynOffset is 0: getDynAttr's copy carries its offset.
  const DynInfoRec* getpDynAttr() {
    const int32_t k = getDynNb();
    return k == 0 ? GetStartDynAttrib(fPar) : &GetDynArray(fPar)[static_cast<size_t>(k - 1)];
  }
  DynInfoRec getDynAttr();
  int32_t getContext();
  void AddDyn(const DynInfoRec& rec);
  void RemoveDyn();
  // Moves the run index past the runs beginning at the offset.
  void RightOfDyn() {
    auto k = static_cast<size_t>(getDynNb());
    const TDynInfoArray& runs = GetDynArray(fPar);
    while (k < runs.size() && runs.Offset(k) == fOffset) ++k;
    fDynNb = static_cast<int32_t>(k);
  }
  bool AdvanceDyn();
  bool ForwardToDyn(int32_t max);
  bool BackToDyn(int32_t min);
  bool NextDyn();
  bool PreviousDyn();

  // ---- dynamic blocks (folded only without word wrap and with left alignment)
  // Folds the block whose opening run is in force (DoOuterSection: the block around the
  // position); false when there is none or it is folded already.
  bool Collapse(bool DoOuterSection);
  bool Expand(bool DoOuterSection);
  // Unfolds every dynamic block around the position.
  bool ExpandAllLevels();
  // The collapse-bar levels of the navigator's display line; returns Collapsed.
  bool GetCollapseLevels(int32_t& StartLevel, int32_t& EndLevel, int32_t& BarLevel);

  // ---- flags for the owner
  bool AdjustRight = false;
  bool FreeOnDelete = false;
  std::function<void(TObject* sender)> OnFree;
  int32_t fExtra = 0;

  // ---- state, shared with the text model's editing code
  IzmModelHost* fPMemo = nullptr;
  int32_t fPos = 0;
  ParInfo* fPar = nullptr;  // null: unresolved, then fParNb and fOffset mean nothing
  int32_t fParNb = -1;
  int32_t fOffset = -1;  // 0 .. length + 1
  int32_t fDynNb = -1;   // runs beginning before the offset; -1: not computed
  int32_t fParLine = -1;  // display line in the paragraph; -1: not computed

  // Resolves the paragraph when needed (GetParNb).
  void resolve() {
    if (fPar == nullptr) resolveParagraph();
  }
  // Sets the resolved paragraph (number n, record fetched) and the offset; caches dropped.
  // An index outside the store raises ERangeError as getParPointers does.
  void moveTo(int32_t par, int32_t offset) {
    TParagraphsList& list = store();
    fParNb = par;
    fPar = static_cast<uint32_t>(par) < static_cast<uint32_t>(list.getCount()) ? list.par(par) : list.getParPointers(par);
    fOffset = offset;
    fPos = list.getStartOffset(par) + offset;
    fDynNb = fParLine = -1;
    if (fNavLines) fNavLines->LLPar = fPar;
  }
  // Moves to offset in the paragraph resolved now without asking the store: for parsers,
  // while that paragraph's record and start stay where they are.
  void moveInParagraph(int32_t offset) {
    fPos += offset - fOffset;
    fOffset = offset;
    fDynNb = fParLine = -1;
  }

 private:
  TParagraphsList& store() const { return fPMemo->getStore(); }
  // Hands the len positions from here (at most what exists) to put(units, n): paragraph
  // texts and break halves in order.
  template <class Put>
  void walkText(int32_t len, Put put);
  int32_t countDynNb();
  void resolveParagraph();
  void setLineFrom(int32_t par, int32_t line);
  int32_t lazyParLine();

  std::unique_ptr<TLinesList> fNavLines;
};

// A code unit narrowed to 8 bits for delimiter tests: 255 for anything from 255 on.
inline uint8_t zmChar(char16_t c) { return c >= 255 ? 255 : static_cast<uint8_t>(c); }
// n * numerator / denominator without 32-bit overflow; 0 when the denominator is not positive.
int32_t zmScaledEstimate(int32_t n, int32_t numerator, int32_t denominator);

}  // namespace zorva
