// The headless window backend: windows without a screen for tests and servers. Each host
// records what its control asks of it; the factory is the window thread's event loop:
// posted messages and blocking calls from other threads wait until the test pumps them,
// and timers run on a virtual clock that the test advances.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/window/ScrollBar.h"
#include "platform/window/WindowHost.h"

namespace zorva {

class THeadlessHost;

class THeadlessHostFactory : public IWindowHostFactory {
 public:
  // The constructing thread is the window thread. canvas (not owned) is what windows
  // measure and paint on; it may be null.
  explicit THeadlessHostFactory(TVirtualClock& clock, TCanvas* canvas = nullptr);
  // Closes the window thread's queue: later calls from other threads are refused.
  ~THeadlessHostFactory() override;
  THeadlessHostFactory(const THeadlessHostFactory&) = delete;
  THeadlessHostFactory& operator=(const THeadlessHostFactory&) = delete;

  std::unique_ptr<IWindowHost> CreateWindowHost(TWinControl& control, const TCreateParams& params) override;

  // The headless host of control's window; null while it has none (or another backend's).
  static THeadlessHost* HostOf(const TWinControl& control);

  // Runs posted messages and blocking calls until none is left, then sends WM_PAINT to
  // every window with something to repaint. Returns how many messages and calls ran.
  std::size_t PumpMessages();
  // Pumps as messages and calls arrive until done() holds or limit passes; returns done().
  bool PumpUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Moves the clock forward by ms, delivering WM_TIMER as each timer falls due, in order.
  void AdvanceTime(uint64_t ms);
  // The system takes the mouse capture away (WM_CAPTURECHANGED to the window holding it).
  void CancelCapture();

  const std::shared_ptr<TWindowThreadQueue>& getWindowThread() const { return windowThread_; }
  TCanvas* getCanvas() const { return canvas_; }
  void setCanvas(TCanvas* canvas) { canvas_ = canvas; }
  TVirtualClock& getClock() const { return clock_; }
  // The modifier keys every window reports as held.
  TShiftState KeyShiftState;

 private:
  friend class THeadlessHost;

  THeadlessHost* find(uint64_t id) const;
  void paintAll();

  TVirtualClock& clock_;
  TCanvas* canvas_;
  std::shared_ptr<TWindowThreadQueue> windowThread_;
  std::map<uint64_t, THeadlessHost*> hosts_;
  uint64_t nextId_ = 1;
  uint64_t focused_ = 0;
  uint64_t captured_ = 0;
};

class THeadlessHost : public IWindowHost {
 public:
  struct TCaretState {
    bool Created = false;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t HideLevel = 0;
    bool Visible() const { return Created && HideLevel == 0; }
  };
  struct TInvalidation {
    TRect Rect;
    bool Erase = false;
    bool operator==(const TInvalidation&) const = default;
  };
  struct TScrollRequest {
    int32_t Dx = 0;
    int32_t Dy = 0;
    TRect ScrollRect;
    TRect ClipRect;
    bool operator==(const TScrollRequest&) const = default;
  };
  struct TTimer {
    uint32_t Interval = 0;
    uint64_t Due = 0;
  };

  THeadlessHost(THeadlessHostFactory& factory, TWinControl& control, const TCreateParams& params);
  ~THeadlessHost() override;
  THeadlessHost(const THeadlessHost&) = delete;
  THeadlessHost& operator=(const THeadlessHost&) = delete;

  // ---- IWindowHost
  void SetBounds(const TRect& bounds) override;
  TRect GetClientRect() const override;
  void SetVisible(bool visible) override { visible_ = visible; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  void InvalidateRect(const TRect* rect, bool erase) override;
  void UpdateWindow() override;
  void ScrollWindow(int32_t dx, int32_t dy, const TRect* scrollRect, const TRect* clipRect) override;
  TCanvas* BeginPaint(TRect& paintRect) override;
  void EndPaint() override {}
  TCanvas* GetCanvas() override { return factory_.canvas_; }
  bool CreateCaret(int32_t width, int32_t height) override;
  void DestroyCaret() override { caret_.Created = false; }
  void ShowCaret() override;
  void HideCaret() override;
  void SetCaretPos(int32_t x, int32_t y) override;
  int32_t SetScrollInfo(TScrollBarKind bar, const TScrollInfo& info, bool redraw) override;
  bool GetScrollInfo(TScrollBarKind bar, TScrollInfo& info) const override;
  void SetCursor(TCursor cursor) override { cursor_ = cursor; }
  void SetCapture() override;
  void ReleaseCapture() override;
  bool HasCapture() const override { return factory_.captured_ == id_; }
  TShiftState GetKeyShiftState() const override { return factory_.KeyShiftState; }
  void SetFocus() override;
  bool HasFocus() const override { return factory_.focused_ == id_; }
  TPoint ClientToScreen(TPoint point) const override { return {point.X + bounds_.Left, point.Y + bounds_.Top}; }
  // Records the text and answers DragResult.
  TDragResult DragText(const UnicodeString& text) override;
  void SetCompositionWindow(TPoint point, const TFont* font) override;
  void SetTimer(uintptr_t id, uint32_t intervalMs) override;
  void KillTimer(uintptr_t id) override { timers_.erase(id); }
  void PostMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam) override;
  intptr_t SendMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam) override;
  void ProcessMessages() override { factory_.PumpMessages(); }
  std::shared_ptr<TWindowThreadQueue> getWindowThread() override { return factory_.windowThread_; }

  // ---- what was asked
  const TCreateParams& getCreateParams() const { return params_; }
  const TRect& getBounds() const { return bounds_; }
  bool getVisible() const { return visible_; }
  bool getEnabled() const { return enabled_; }
  TCursor getCursor() const { return cursor_; }
  const TCaretState& getCaret() const { return caret_; }
  // Every InvalidateRect request, clipped to the client area.
  const std::vector<TInvalidation>& getInvalidations() const { return invalidations_; }
  void clearInvalidations() { invalidations_.clear(); }
  // The area still to repaint (bounding rectangle; empty when nothing is).
  const TRect& getInvalidRect() const { return invalid_; }
  const std::vector<TScrollRequest>& getScrollRequests() const { return scrolls_; }
  // Tests may start a thumb drag on a bar (BeginTrack).
  TScrollBarState& getScrollBar(TScrollBarKind bar);
  const std::map<uintptr_t, TTimer>& getTimers() const { return timers_; }
  int getPaintCount() const { return paintCount_; }
  // What DragText answers (NotStarted: the control keeps the mouse), and the texts it got.
  TDragResult DragResult = TDragResult::NotStarted;
  const std::vector<UnicodeString>& getDraggedTexts() const { return dragged_; }
  // The composition window's last point and whether a font came with it.
  struct TComposition {
    TPoint Point;
    bool FontSet = false;
    int Moves = 0;
  };
  const TComposition& getComposition() const { return composition_; }

 private:
  friend class THeadlessHostFactory;

  // Delivers a message as the event loop does. The host may be gone afterwards.
  intptr_t deliver(uint32_t msg, uintptr_t wparam, intptr_t lparam);
  bool hasBar(TScrollBarKind bar) const;
  void addInvalid(const TRect& rect);

  THeadlessHostFactory& factory_;
  TWinControl& control_;
  const uint64_t id_;
  TCreateParams params_;
  TRect bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  TCursor cursor_ = 0;
  TCaretState caret_;
  std::vector<TInvalidation> invalidations_;
  TRect invalid_;
  TRect paintRect_;
  std::vector<TScrollRequest> scrolls_;
  TScrollBarState hBar_;
  TScrollBarState vBar_;
  std::map<uintptr_t, TTimer> timers_;
  int paintCount_ = 0;
  std::vector<UnicodeString> dragged_;
  TComposition composition_;
};

}  // namespace zorva
