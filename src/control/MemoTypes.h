// Small types of the editor control: options, update modes, notifications, listeners.
#pragma once

#include <cstdint>
#include <functional>

#include "highlighting/Notifications.h"
#include "platform/core/Component.h"
#include "platform/core/Set.h"
#include "platform/graphics/Colors.h"

namespace zorva {

class TCanvas;
class TZorvaMemo;

enum TzmUpdateMode : uint8_t { umImmediate = 0, umOnNeed = 1, umBackground = 2 };

enum TZorvaMemoOption : uint8_t {
  zmoKeepColumnPos, zmoPutExtraSpaces, zmoWrapCaret, zmoInsertKeyActive, zmoWideOverwriteCaret,
  zmoLargeWordSelect, zmoAutoScrollBars, zmoNoDragnDrop, zmoAutoIndent, zmoBackIndent,
  zmoWindowsSelColors, zmoFullLineSelect, zmoDiscardTrailingSpaces, zmoNoFineScroll,
  zmoNoLineSelection, zmoNoDefaultPopup, zmoBlockSelection, zmoAutoLineBreak, zmoPlainClipboard,
  zmoPersistentBlocks, zmoNoOverwriteBlocks, zmoSmartTabs, zmoKeepParBackgnd, zmoFixedBackground,
};
using TZorvaMemoOptions = TSet<TZorvaMemoOption, uint32_t>;
inline const TZorvaMemoOptions kDefaultMemoOptions{zmoPutExtraSpaces, zmoWrapCaret, zmoInsertKeyActive,
                                                   zmoWideOverwriteCaret, zmoAutoScrollBars};

enum TzmNonPrintChar : uint8_t { zmNPSpace, zmNPTab, zmNPReturn };
using TzmNonPrintChars = TSet<TzmNonPrintChar, uint8_t>;

// Members in the order of the store's line-break kinds.
enum TZorvaLineBreak : uint8_t { zbCRLF = 0, zbLFCR = 1, zbCR = 2, zbLF = 3 };

enum TMouseScrollType : uint8_t { msNoScroll, msUp, msDown, msLeft, msRight };

enum TBorderStyle : uint8_t { bsNone, bsSingle };

enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

// The component base of collapse-bar companions.
class TzmsCollapseHandler : public TComponent {
 public:
  using TComponent::TComponent;
  const char* ClassName() const override { return "TzmsCollapseHandler"; }
};

// The collapse-bar companion a control links to.
class IzmCollapseHandler {
 public:
  virtual ~IzmCollapseHandler() = default;
  virtual void LinkMemo(TZorvaMemo* memo, bool link) = 0;
  virtual void PaintLine(TZorvaMemo* memo, TCanvas& canvas, int32_t leftOrigin, int32_t lineHeight, int32_t par,
                         int32_t line) = 0;
};

// The edit commands application actions send to whichever control has the focus; the slot
// order is part of the contract.
class IzmEditAction {
 public:
  virtual ~IzmEditAction() = default;
  virtual bool CanCut() const = 0;
  virtual bool CanCopy() const = 0;
  virtual bool CanPaste() const = 0;
  virtual bool CanSelectAll() const = 0;
  virtual bool CanDelete() const = 0;
  virtual bool CanRedo() const = 0;
  virtual bool CanUndo() const = 0;
  virtual void CutToClipboard() = 0;
  virtual void CopyToClipboard() = 0;
  virtual void PasteFromClipboard() = 0;
  virtual void SelectAll() = 0;
  virtual void ClearSelection() = 0;
  virtual void ScrollInView() = 0;
  // Both return whether there was a step to replay.
  virtual bool Undo() = 0;
  virtual bool Redo() = 0;
};

using TParseEvent = std::function<void(TObject* sender, int32_t startOffset, int32_t stopOffset)>;
using TContextEvent =
    std::function<void(TObject* sender, int32_t context, int32_t startOffset, int32_t stopOffset)>;
// The handler may replace the text about to be inserted.
using TzmBeforeChangeEvent = std::function<void(TObject* sender, UnicodeString& text)>;

}  // namespace zorva
