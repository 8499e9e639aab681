#include "control/ZorvaMemo.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "control/FormatThread.h"
#include "control/KeptSelection.h"
#include "control/KeyCommands.h"
#include "control/MouseState.h"
#include "platform/services/PopupMenu.h"
#include "control/PixelMath.h"
#include "platform/graphics/Canvas.h"
#include "platform/window/Cursors.h"
#include "platform/window/ExceptionReporting.h"
#include "text_model/ParAccessors.h"

namespace zorva {

namespace {
TSysCharSet defaultDelimiters() {
  return TSysCharSet{9, 10, 13, ' ', '$', '%', '&', ',', '.', '/', ':', ';', '<', '=', '>'};
}
}  // namespace

TZorvaMemo::TZorvaMemo(TComponent* owner)
    : TCustomControl(owner), fParagraphs(std::make_shared<TParagraphsList>()), fAlive(std::make_shared<bool>(true)) {
  fDisplayTop = new TZorvaNavigator(this);
  fSelStart = new TZorvaNavigator(this);
  fSelStop = new TZorvaNavigator(this);
  fIndependantCpNav = new TZorvaNavigator(this);
  ftmpnav1 = new TZorvaNavigator(this);
  ftmpnav2 = new TZorvaNavigator(this);
  fformnav1 = new TZorvaNavigator(this);
  fformnav2 = new TZorvaNavigator(this);
  fMouseNav = new TZorvaNavigator(this);
  fcp = fSelStart;
  fKeyCommands = std::make_unique<TzmKeyCommands>(*this);
  fMouse = std::make_unique<TzmMouse>(*this);
  fParagraphs->AddPar(ParInfo{}, 0, 0);
  fParagraphs->fTrueLineCount = fParagraphs->fVisibleLineCount = 1;
  fParagraphs->fUpdateStartPar = 1;
  fDelimiters = defaultDelimiters();
  recountWidestLines();
  setControlStyle(TControlStyle{TControlStyleE::csCaptureMouse, TControlStyleE::csClickEvents,
                                TControlStyleE::csDoubleClicks});
  setCursor(crIBeam);
  fFont.setName(u"Arial");
  fEndOfTextPen.setColor(clRed);
  fRightLinePen.setColor(clGray);
  fSpecUnderlinePen.setColor(clRed);
  hookPaintResources();
  SetBounds(getLeft(), getTop(), 100, 60);
}

namespace {
// Companion code run by the destructor: what it raises cannot pass on and is reported.
template <typename F>
void runReported(F&& call) noexcept {
  try {
    call();
  } catch (...) {
    HandleException(std::current_exception());
  }
}
}  // namespace

TZorvaMemo::~TZorvaMemo() {
  runReported([this] { setCollapseHandler(nullptr); });
  leaveHighlighter();
  // Companions hear of it while the text and navigators still exist.
  runReported([this] { BeforeDestruction(); });
  *fAlive = false;
  stopFormatThread(false);
  runReported([this] { DestroyHandle(); });
  fKeptSelection.reset();  // its navigators are its own
  // Every navigator still registered goes, its owner told through OnFree.
  while (fNavigators.getCount() > 0) {
    auto* nav = static_cast<TZorvaNavigator*>(fNavigators.Last());
    fNavigators.Delete(fNavigators.getCount() - 1);
    nav->Detach();
    if (const auto onFree = std::exchange(nav->OnFree, nullptr)) runReported([&] { onFree(nav); });
    delete nav;
  }
  fParagraphs->CleanUp();
}

// Some setters, such as setWordWrapChars, skip formatting while properties are being read; this
// single pass makes up for it.
void TZorvaMemo::Loaded() {
  TCustomControl::Loaded();
  if ((fApplyKeyWords && fKeywords->GetCount() > 0) || (fApplyStartStopKeys && fStartStopKeys->getCount() > 0) ||
      fHighlighter != nullptr)
    ReApplyKeywords();
  else
    Reformat();
}

void TZorvaMemo::WndProc(TMessage& message) {
  // A local share of the flag outlives the control, so it can still be read after a handler has
  // destroyed the memo.
  const std::shared_ptr<bool> alive = fAlive;
  const TMessage outer = WinMsg;  // a nested message must not change what the outer one reads
  // Undoes the level and WinMsg on every way out, exceptions included, but leaves the memo alone
  // once it is destroyed. It refers to alive and outer, which must therefore be declared before
  // it.
  struct Level {
    TZorvaMemo& memo;
    const std::shared_ptr<bool>& alive;
    const TMessage& outer;
    ~Level() {
      if (!*alive) return;
      --memo.fWndProcLevel;
      memo.WinMsg = outer;
    }
  } level{*this, alive, outer};
  ++fWndProcLevel;
  WinMsg = message;
  if (!fMsgList.Empty()) {
    fMsgList.Walk(this, TzmEvents{zmeMessage});
    if (!*alive) return;
  }
  // Listeners act on WinMsg, not on message: only a Result of 127 counts here, and it is then also
  // returned as the result of the skipped message.
  if (WinMsg.Result != kSkipMessage) {
    message.Result = 0;
    TCustomControl::WndProc(message);
    if (!*alive) return;  // destroyed by one of its own handlers: touch nothing
  } else {
    message.Result = WinMsg.Result;
  }
  if (!fMsgList.Empty()) {
    // Listeners now see the final result. What they change in WinMsg no longer reaches message.
    WinMsg = message;
    fMsgList.Walk(this, TzmEvents{zmeAfterMessage});
  }
}

void TZorvaMemo::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case ZM_UPDATEBKG: backgroundStep(); return;
    case WM_ERASEBKGND: message.Result = 1; return;  // painting covers every pixel
    case CM_FONTCHANGED:
      TCustomControl::Dispatch(message);
      FontChanged();
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      TCustomControl::Dispatch(message);
      if (message.Msg == WM_KILLFOCUS) fMouse->StopAutoScroll();
      focusChanged(message.Msg == WM_SETFOCUS);
      return;
    case WM_SETCURSOR:
      if (LoWord(static_cast<uintptr_t>(message.LParam)) == HTCLIENT && HandleAllocated() && fMouse->SetCursor()) {
        message.Result = 1;
        return;
      }
      TCustomControl::Dispatch(message);
      return;
    case WM_TIMER:
      if (message.WParam == kAutoScrollTimer) fMouse->AutoScrollStep();
      else TCustomControl::Dispatch(message);
      return;
    case WM_CAPTURECHANGED:
      fMouse->CaptureLost();
      TCustomControl::Dispatch(message);
      return;
    case CM_CTL3DCHANGED:
      TCustomControl::Dispatch(message);
      if (HandleAllocated()) RecreateWnd();
      return;
    case CM_DROPTEXT:
      message.Result = fMouse->DropText(*reinterpret_cast<const TDropText*>(message.LParam)) ? 1 : 0;
      return;
    case WM_IME_STARTCOMPOSITION:
      fInComposition = true;
      TCustomControl::Dispatch(message);
      setCompositionWindow(true);
      return;
    case WM_IME_ENDCOMPOSITION:
      fInComposition = false;
      TCustomControl::Dispatch(message);
      return;
    case WM_VSCROLL:
    case WM_HSCROLL: {
      const uint16_t code = ScrollCodeFromWParam(message.WParam);
      const int32_t pos = ScrollPosFromWParam(message.WParam);
      if (message.Msg == WM_VSCROLL) vScrollRequest(code, pos);
      else hScrollRequest(code, pos);
      message.Result = 0;
      return;
    }
    case WM_SIZE:
      TCustomControl::Dispatch(message);
      viewResized();
      return;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_UNDO:
      message.Result = editMessage(message.Msg) ? 1 : 0;
      return;
    case WM_GETDLGCODE:
      message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
      if (fWantTabs && !fDisplayOnly) message.Result |= DLGC_WANTTAB;
      return;
    default: TCustomControl::Dispatch(message); return;
  }
}

// ---- window

void TZorvaMemo::CreateHandle() {
  TCustomControl::CreateHandle();
  fExtraCols.clear();
  fXCaretRunningPos = kNoCaretX;
  fLineWidth = getClientWidth();
  if (TCanvas* canvas = getCanvas()) fLineBmp = canvas->CreateCompatible(fLineWidth, getLineHeightRT());
  UpdateFontDependantFields();
  if (fUpdateMode == umBackground && !isDesigning()) startFormatThread();
  restartView();
}

void TZorvaMemo::restartView() {
  // The origins first: the layout keeps the top line and the caret is placed against them.
  fLeftOrigin = fTopOrigin = 0;
  fDisplayTop->setPos(0);
  Reformat();
  setVScrollParams();
  setHScrollParams();
  setScrollPositions();
  UpdateCaret(false);
  if (fFocused && !fDisplayOnly) createSystemCaret();  // the caret width may follow the font
  if (OnVScroll) OnVScroll(this);
}

void TZorvaMemo::DestroyWindowHandle() {
  fMouse->Reset();
  fFocused = false;
  fInComposition = false;
  stopFormatThread(false);
  fLineBmp.reset();
  TCustomControl::DestroyWindowHandle();
}

void TZorvaMemo::startFormatThread() {
  // Without a window, or with a thread already running, this does nothing, so callers need not
  // check.
  if (fFormatThread || !HandleAllocated()) return;
  fFormatThread = std::make_unique<TzmFormatThread>(this, getWindowHost()->getWindowThread());
  fFormatThread->Start();
}

void TZorvaMemo::stopFormatThread(bool finish) {
  if (!fFormatThread) return;
  std::unique_ptr<TzmFormatThread> thread = std::move(fFormatThread);
  // From a handler of a background step the thread waits for that step: it cannot be waited
  // for, so it ends on its own and frees itself.
  if (finish && !thread->getInOwnSynchronizedCall()) {
    thread->PutToEnd(true);
    return;
  }
  thread.release()->PutToEnd(false);
}

void TZorvaMemo::signalFormatThread() {
  if (fFormatThread) fFormatThread->getFormatEvent().SetEvent();
}

void TZorvaMemo::Finalize() { stopFormatThread(true); }

TCanvas* TZorvaMemo::formatCanvas() const {
  // A foreign canvas, as for printing, takes precedence over the window; lineWidth makes the same
  // choice, so surface and width belong together. Null means there is nothing to measure with.
  if (fCanvas != nullptr) return fCanvas;
  return HandleAllocated() ? getCanvas() : nullptr;
}

int32_t TZorvaMemo::lineWidth() const { return fCanvas != nullptr ? fW : getClientWidth(); }

// ---- model host

TZorvaFontStyles TZorvaMemo::getFontStyles() const {
  // Converted bit by bit, so both style sets must keep their members at the same positions.
  return TZorvaFontStyles::fromBits(fFont.getStyle().bits());
}


// ---- properties

void TZorvaMemo::setWordWrap(bool value) {
  if (value == fWordWrap) return;
  fWordWrap = value;
  Reformat();
  RefreshDisplay();
}

void TZorvaMemo::setAlignment(TAlignment value) {
  if (value == fAlignment) return;
  // The two values differ here, so they cannot both be left: with word wrap off the lines are
  // always reformatted, while under word wrap a repaint and a new caret place are enough.
  const bool affectsLines = !fWordWrap && (value != taLeftJustify || fAlignment != taLeftJustify);
  fAlignment = value;
  fLeftOrigin = 0;
  if (affectsLines) {
    Reformat();
  } else if (HandleAllocated()) {
    UpdateCaret(false);
    Invalidate();
  }
}

void TZorvaMemo::setJustified(bool value) {
  if (value == fJustified) return;
  fJustified = value;
  fLeftOrigin = 0;
  if (!HandleAllocated()) return;
  UpdateCaret(false);
  Invalidate();
}

namespace {
// Stores value and reports whether it changed.
template <typename T>
bool store(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  return true;
}
}  // namespace

void TZorvaMemo::setColumnWrap(int32_t value) {
  // The value is stored before word wrap is tested, so one set while wrapping is off takes effect
  // when setWordWrap reformats.
  if (!store(fColumnWrap, value) || !fWordWrap) return;
  Reformat();
  RefreshDisplay();
}

void TZorvaMemo::layoutSettingChanged() {
  if (fWordWrap) Reformat();
  RefreshDisplay();
}

void TZorvaMemo::setTabStops(int32_t value) {
  if (store(fTabStops, value)) layoutSettingChanged();
}

void TZorvaMemo::setLeftMargin(int32_t value) {
  if (store(fLeftMargin, value)) layoutSettingChanged();
}

void TZorvaMemo::setRightMargin(int32_t value) {
  if (store(fRightMargin, value)) layoutSettingChanged();
}

void TZorvaMemo::setWordWrapChars(const UnicodeString& value) {
  if (store(fWWChars, value) && fWordWrap && !isReading()) Reformat();
}

AnsiString TZorvaMemo::getSeparators() const {
  AnsiString out;
  // The counter is wider than a byte; an unsigned char would never reach 256 and the loop would
  // not end.
  for (unsigned c = 0; c < 256; ++c)
    if (fDelimiters.contains(static_cast<unsigned char>(c))) out += static_cast<char>(c);
  return out;
}

void TZorvaMemo::setSeparators(const AnsiString& value) {
  TSysCharSet set;
  // Where char is signed, the byte 0xE9 would read as -23; the cast makes it 233.
  for (char c : value) set.include(static_cast<unsigned char>(c));
  setDelimiters(set);
}

void TZorvaMemo::setStaticFormat(bool value) {
  if (value == fParagraphs->fStaticFormat) return;
  const auto apply = [this, value] { fParagraphs->fStaticFormat = value; };
  if (!isReading() && getCharCount() > 0) reloadText(apply);
  else apply();
}

void TZorvaMemo::setOptions(TZorvaMemoOptions value) {
  if (value == fOptions) return;
  const TZorvaMemoOptions changed = (value - fOptions) + (fOptions - value);
  const bool trimNow = !isReading() && value.contains(zmoDiscardTrailingSpaces) &&
                       !fOptions.contains(zmoDiscardTrailingSpaces);
  const auto apply = [this, value] {
    fOptions = value;
    backgroundChanged();
  };
  if (trimNow) {
    reloadText(apply);
    return;
  }
  apply();
  if (!HandleAllocated()) return;
  if (changed.contains(zmoAutoScrollBars)) {
    if (isDesigning()) ReApplyKeywords();
  } else if (!(changed * TZorvaMemoOptions{zmoKeepParBackgnd, zmoFixedBackground}).empty()) {
    Invalidate();
  } else if (!(changed * TZorvaMemoOptions{zmoWindowsSelColors, zmoFullLineSelect}).empty() && fSelLen != 0) {
    invalidateSelection();
  }
}

void TZorvaMemo::reloadText(const std::function<void()>& applySetting) {
  const std::shared_ptr<bool> alive = fAlive;
  const bool modified = fModified;
  TMemoryStream stream;
  SaveToStream(stream, false);
  if (!*alive) return;
  applySetting();
  try {
    stream.setPosition(0);
    LoadFromStream(stream, false);
  } catch (...) {
    if (!*alive) throw;
    struct Quiet {
      TZorvaMemo& memo;
      const std::shared_ptr<bool>& alive;
      TNotifyEvent onProgress = std::exchange(memo.OnProgress, nullptr);
      TParseEvent onParse = std::exchange(memo.OnParse, nullptr);
      ~Quiet() {
        if (!*alive) return;
        memo.OnProgress = std::move(onProgress);
        memo.OnParse = std::move(onParse);
      }
    } quiet{*this, alive};
    stream.setPosition(0);
    LoadFromStream(stream, false);
    fModified = modified;
    throw;
  }
  if (*alive) fModified = modified;
}

void TZorvaMemo::setUpdateMode(TzmUpdateMode value) {
  if (value == fUpdateMode) return;
  // Any running thread belongs to the old mode and ends before the new one is stored.
  stopFormatThread(false);
  fUpdateMode = value;
  if (!HandleAllocated() || isDesigning()) return;
  if (value == umImmediate) {
    formatPending(true);
  } else if (value == umBackground) {
    startFormatThread();
    // With 10 paragraphs a start of 10 means nothing is waiting, and the thread is left asleep; a
    // start of 4 wakes it.
    if (fParagraphs->fUpdateStartPar < getParagraphCount()) signalFormatThread();
  }
}

void TZorvaMemo::setAltFont(TFont& font) {
  fAltFont.Assign(&font);
  // There is no comparison with the old font, so even an equal one causes a new layout under word
  // wrap.
  layoutSettingChanged();
}

void TZorvaMemo::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // These bits are read when the window is created, which is why setBorderStyle and setScrollBars
  // recreate it.
  if (fBorderStyle == bsSingle) params.Style |= WS_BORDER;
  if (fVScrollBar) params.Style |= WS_VSCROLL;
  if (fHScrollBar) params.Style |= WS_HSCROLL;
}

void TZorvaMemo::setBorderStyle(TBorderStyle value) {
  if (store(fBorderStyle, value) && HandleAllocated()) RecreateWnd();
}

TScrollStyle TZorvaMemo::getScrollBars() const {
  if (fHScrollBar) return fVScrollBar ? ssBoth : ssHorizontal;
  return fVScrollBar ? ssVertical : ssNone;
}

void TZorvaMemo::setScrollBars(TScrollStyle value) {
  if (value == getScrollBars()) return;
  const bool vertical = value == ssVertical || value == ssBoth;
  // Compared before the field is overwritten. Only the vertical bar takes width from the client
  // area, so only it can move line breaks.
  const bool verticalChanged = vertical != fVScrollBar;
  fVScrollBar = vertical;
  fHScrollBar = value == ssHorizontal || value == ssBoth;
  if (HandleAllocated()) RecreateWnd();
  if (verticalChanged && fWordWrap) Reformat();
}

void TZorvaMemo::setHideSelection(bool value) {
  // The setting shows only in a control that has a selection but not the focus.
  if (store(fHideSelection, value) && !fFocused && fSelLen != 0) invalidateSelection();
}

namespace {
// Stores a colour or switch that only changes how the text looks.
template <typename T>
void storeAndRepaint(TZorvaMemo& memo, T& field, const T& value) {
  if (store(field, value) && memo.HandleAllocated()) memo.Invalidate();
}
}  // namespace

void TZorvaMemo::setHighlightColor(TColor value) { storeAndRepaint(*this, fHTColor, value); }
void TZorvaMemo::setHighlightBackgnd(TColor value) { storeAndRepaint(*this, fHBColor, value); }
void TZorvaMemo::setRightLinePos(int32_t value) { storeAndRepaint(*this, fRightLinePos, value); }
void TZorvaMemo::setShowNonPrintChars(TzmNonPrintChars value) { storeAndRepaint(*this, fShowNonPrintChars, value); }

void TZorvaMemo::setSelBackColor(TColor value) {
  if (store(fSelBackColor, value) && fSelLen != 0) invalidateSelection();
}

void TZorvaMemo::setSelTextColor(TColor value) {
  if (store(fSelTextColor, value) && fSelLen != 0) invalidateSelection();
}

// The lower bound of 1 lets setLineHeight divide by the result.
int32_t TZorvaMemo::getLineHeightRT() const { return std::max(fLineHeight, 1); }

int32_t TZorvaMemo::getLineHeight() const { return fAutoLineHeight && isDesigning() ? 0 : getLineHeightRT(); }

void TZorvaMemo::setLineHeight(int32_t value) {
  const int32_t before = getLineHeightRT();
  value = std::min(value, 65535);
  fAutoLineHeight = value < 1;
  if (!fAutoLineHeight) fLineHeight = fWantedLineHeight = value;
  else if (!HandleAllocated()) fLineHeight = fWantedLineHeight = std::abs(fFont.getHeight()) + 1;
  if (!HandleAllocated()) return;
  UpdateFontDependantFields();
  if (getLineHeightRT() != before) followLineHeight(before);
}

void TZorvaMemo::followLineHeight(int32_t before) {
  // The same line stays on top, and as much of it scrolled off as the new height allows.
  const int32_t after = getLineHeightRT();
  const int64_t partial = std::min<int64_t>(fTopOrigin % before, after - 1);
  fTopOrigin = clampToInt32(int64_t{fDisplayTop->getVisibleLineNumber()} * after + partial);
  setVScrollParams();
  setScrollPositions();
  Invalidate();
  UpdateCaret(false);
  if (OnVScroll) OnVScroll(this);
}

void TZorvaMemo::setCollapseHandler(TComponent* value) {
  if (value == fCollpsComp) return;
  if (fCollpsComp != nullptr && fCollpsHandlerOwner == fCollpsComp) {
    IzmCollapseHandler* old = fCollpsHandler;
    // Both fields are cleared before LinkMemo is called, so a call back into the memo finds no
    // handler.
    fCollpsHandler = nullptr;
    fCollpsHandlerOwner = nullptr;
    old->LinkMemo(this, false);
  }
  fCollpsComp = value;
  // A component without the interface is still kept as the property's value, but no handler is
  // linked.
  if (auto* handler = dynamic_cast<IzmCollapseHandler*>(value)) {
    if (fCollpsHandler != nullptr) fCollpsHandler->LinkMemo(this, false);
    fCollpsHandler = handler;
    fCollpsHandlerOwner = value;
    handler->LinkMemo(this, true);
  }
  // Asks to be told when the component is destroyed; Notification then drops the pointers.
  if (value != nullptr) value->FreeNotification(this);
}

void TZorvaMemo::Notification(TComponent* component, TOperation operation) {
  if (operation == TOperation::opRemove) {
    // The comparison uses the component's own address, since the interface pointer may differ from
    // it. The handler is not called, because its component is going away.
    if (component == fCollpsHandlerOwner) {
      fCollpsHandler = nullptr;
      fCollpsHandlerOwner = nullptr;
    }
    if (component == fCollpsComp) fCollpsComp = nullptr;
  }
  TCustomControl::Notification(component, operation);
}

}  // namespace zorva
