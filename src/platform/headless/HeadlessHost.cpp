/*
 * Simulates windows in memory: each host keeps its window's state and sends messages straight to
 * its control, while the factory runs the event loop. Hosts enter themselves in the factory's map
 * under an id that is not reused, and focus, capture and posted messages refer to a window by that
 * id, with 0 for none. A handler may destroy its own host or others, so code that goes on after a
 * delivery looks hosts up again. Invalid areas add up until a pump or UpdateWindow turns them into
 * WM_PAINT, and timers fire only inside AdvanceTime.
 */
#include "platform/headless/HeadlessHost.h"

#include <algorithm>

#include "platform/window/ExceptionReporting.h"
#include "platform/window/WinControl.h"

namespace zorva {

// ---- THeadlessHostFactory

THeadlessHostFactory::THeadlessHostFactory(TVirtualClock& clock, TCanvas* canvas)
    : clock_(clock), canvas_(canvas), windowThread_(std::make_shared<TWindowThreadQueue>()) {}

// The queue is shared and can outlive the factory in other threads' hands, so it is closed here,
// not merely dropped.
THeadlessHostFactory::~THeadlessHostFactory() { windowThread_->Close(); }

std::unique_ptr<IWindowHost> THeadlessHostFactory::CreateWindowHost(TWinControl& control,
                                                                    const TCreateParams& params) {
  return std::make_unique<THeadlessHost>(*this, control, params);
}

THeadlessHost* THeadlessHostFactory::HostOf(const TWinControl& control) {
  return dynamic_cast<THeadlessHost*>(control.getWindowHost());
}

THeadlessHost* THeadlessHostFactory::find(uint64_t id) const {
  const auto it = hosts_.find(id);
  return it == hosts_.end() ? nullptr : it->second;
}

std::size_t THeadlessHostFactory::PumpMessages() {
  const std::size_t count = windowThread_->RunPending();
  // Painting comes after the queue is drained, so several invalidations of one window end in a
  // single WM_PAINT.
  paintAll();
  return count;
}

bool THeadlessHostFactory::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const bool result = windowThread_->RunUntil(done, limit);
  paintAll();
  return result;
}

void THeadlessHostFactory::paintAll() {
  // Ids are collected first because a paint handler may create or destroy windows, which would
  // upset a walk over hosts_; find then skips those that have gone.
  std::vector<uint64_t> ids;
  for (const auto& [id, host] : hosts_)
    if (!host->invalid_.IsEmpty()) ids.push_back(id);
  for (uint64_t id : ids)
    if (THeadlessHost* host = find(id)) host->UpdateWindow();
}

void THeadlessHostFactory::AdvanceTime(uint64_t ms) {
  const uint64_t target = clock_.now() + ms;
  for (;;) {
    THeadlessHost* dueHost = nullptr;
    uintptr_t dueId = 0;
    // One past the target, so a timer due exactly at target still fires. On a tie the lowest host
    // id wins, then the lowest timer id, as the maps are ordered and the comparison is strict.
    uint64_t due = target + 1;
    for (const auto& [hostId, host] : hosts_)
      for (const auto& [timerId, timer] : host->timers_)
        if (timer.Due < due) {
          due = timer.Due;
          dueHost = host;
          dueId = timerId;
        }
    if (!dueHost) break;
    clock_.set(std::max(due, clock_.now()));
    THeadlessHost::TTimer& timer = dueHost->timers_[dueId];
    // Rescheduling precedes delivery because the handler may kill the timer or destroy the host,
    // leaving the reference dangling. The minimum step of 1 keeps a zero interval from looping
    // forever. Example: a 100 ms timer set at 0 and advanced by 250 fires at 100 and 200, is next
    // due at 300, and the clock stops at 250.
    timer.Due += std::max<uint32_t>(timer.Interval, 1);
    dueHost->deliver(WM_TIMER, dueId, 0);
  }
  clock_.set(target);
}

// ---- THeadlessHost

THeadlessHost::THeadlessHost(THeadlessHostFactory& factory, TWinControl& control, const TCreateParams& params)
    : factory_(factory), control_(control), id_(factory.nextId_++), params_(params), bounds_(params.Bounds) {
  factory_.hosts_[id_] = this;
}

THeadlessHost::~THeadlessHost() {
  factory_.hosts_.erase(id_);
  if (factory_.focused_ == id_) factory_.focused_ = 0;
  if (factory_.captured_ == id_) factory_.captured_ = 0;
}

intptr_t THeadlessHost::deliver(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  // The message is a local, so its result can still be read when the handler has destroyed this
  // host.
  TMessage message{msg, wparam, lparam, 0};
  DeliverMessage(control_, message);
  return message.Result;
}

// ---- geometry

TRect THeadlessHost::GetClientRect() const {
  int32_t frame = 0;
  if (params_.ExStyle & WS_EX_CLIENTEDGE)
    frame = 2;
  else if (params_.Style & WS_BORDER)
    frame = 1;
  // The frame takes space on both sides: a window 100 wide with WS_EX_CLIENTEDGE has a client
  // width of 96. Tiny windows stop at 0.
  return {0, 0, std::max(bounds_.Width() - 2 * frame, 0), std::max(bounds_.Height() - 2 * frame, 0)};
}

void THeadlessHost::SetBounds(const TRect& bounds) {
  const TRect oldClient = GetClientRect();
  bounds_ = bounds;
  const TRect client = GetClientRect();
  // The client rectangle starts at (0, 0), so a pure move compares equal and sends no WM_SIZE.
  if (client == oldClient) return;
  deliver(WM_SIZE, 0, MakeLParam(static_cast<uint16_t>(client.Width()), static_cast<uint16_t>(client.Height())));
}

// ---- painting

void THeadlessHost::addInvalid(const TRect& rect) {
  invalid_ = UnionRect(invalid_, IntersectRect(rect, GetClientRect()));
}

void THeadlessHost::InvalidateRect(const TRect* rect, bool erase) {
  const TRect clipped = IntersectRect(rect ? *rect : GetClientRect(), GetClientRect());
  invalidations_.push_back({clipped, erase});
  addInvalid(clipped);
}

void THeadlessHost::UpdateWindow() {
  if (invalid_.IsEmpty()) return;
  paintRect_ = invalid_;
  // Cleared before delivery, so whatever the paint handler invalidates is kept for the next paint;
  // BeginPaint reads the area from paintRect_.
  invalid_ = {};
  ++paintCount_;
  deliver(WM_PAINT, 0, 0);
}

TCanvas* THeadlessHost::BeginPaint(TRect& paintRect) {
  paintRect = paintRect_;
  return factory_.canvas_;
}

void THeadlessHost::ScrollWindow(int32_t dx, int32_t dy, const TRect* scrollRect, const TRect* clipRect) {
  const TRect client = GetClientRect();
  const TRect area = scrollRect ? *scrollRect : client;
  const TRect clip = clipRect ? *clipRect : client;
  scrolls_.push_back({dx, dy, area, clip});
  // No pixels move; only the strips the scroll uncovers become invalid. With an area from 0 to 100
  // and dy = -16, that is 84 to 100. Intersecting with moved limits the strip when the distance
  // exceeds the area.
  const TRect moved = IntersectRect(area, clip);
  if (dy > 0) addInvalid(IntersectRect({moved.Left, moved.Top, moved.Right, moved.Top + dy}, moved));
  if (dy < 0) addInvalid(IntersectRect({moved.Left, moved.Bottom + dy, moved.Right, moved.Bottom}, moved));
  if (dx > 0) addInvalid(IntersectRect({moved.Left, moved.Top, moved.Left + dx, moved.Bottom}, moved));
  if (dx < 0) addInvalid(IntersectRect({moved.Right + dx, moved.Top, moved.Right, moved.Bottom}, moved));
}

// ---- caret

bool THeadlessHost::CreateCaret(int32_t width, int32_t height) {
  // A new caret starts hidden at level 1 and keeps the earlier position, so one ShowCaret makes it
  // visible.
  caret_ = {true, width, height, caret_.X, caret_.Y, 1};
  return true;
}

void THeadlessHost::ShowCaret() {
  // The level stops at 0: surplus shows are not saved up, whereas each hide needs its own show.
  if (caret_.Created && caret_.HideLevel > 0) --caret_.HideLevel;
}

void THeadlessHost::HideCaret() {
  if (caret_.Created) ++caret_.HideLevel;
}

void THeadlessHost::SetCaretPos(int32_t x, int32_t y) {
  caret_.X = x;
  caret_.Y = y;
}

// ---- scroll bars

TScrollBarState& THeadlessHost::getScrollBar(TScrollBarKind bar) {
  return bar == TScrollBarKind::sbVertical ? vBar_ : hBar_;
}

bool THeadlessHost::hasBar(TScrollBarKind bar) const {
  return (params_.Style & (bar == TScrollBarKind::sbVertical ? WS_VSCROLL : WS_HSCROLL)) != 0;
}

int32_t THeadlessHost::SetScrollInfo(TScrollBarKind bar, const TScrollInfo& info, bool) {
  return getScrollBar(bar).Apply(info);
}

bool THeadlessHost::GetScrollInfo(TScrollBarKind bar, TScrollInfo& info) const {
  if (!hasBar(bar)) return false;
  (bar == TScrollBarKind::sbVertical ? vBar_ : hBar_).Read(info);
  return true;
}

// ---- mouse, focus, timers

void THeadlessHostFactory::CancelCapture() {
  THeadlessHost* holder = find(captured_);
  // Cleared before the message goes out, so the handler already sees HasCapture as false.
  captured_ = 0;
  if (holder) holder->deliver(WM_CAPTURECHANGED, 0, 0);
}

void THeadlessHost::SetCapture() {
  const uint64_t previous = factory_.captured_;
  factory_.captured_ = id_;
  if (previous == id_) return;
  if (THeadlessHost* old = factory_.find(previous)) old->deliver(WM_CAPTURECHANGED, 0, 0);
}

TDragResult THeadlessHost::DragText(const UnicodeString& text) {
  dragged_.push_back(text);
  return DragResult;
}

void THeadlessHost::SetCompositionWindow(TPoint point, const TFont* font) {
  composition_.Point = point;
  // Stays true once any call has brought a font.
  composition_.FontSet = composition_.FontSet || font != nullptr;
  ++composition_.Moves;
}

void THeadlessHost::ReleaseCapture() {
  if (factory_.captured_ == id_) factory_.captured_ = 0;
}

void THeadlessHost::SetFocus() {
  const uint64_t previous = factory_.focused_;
  if (previous == id_) return;
  factory_.focused_ = id_;
  // The WM_KILLFOCUS handler may destroy this host, so id and factory are copied to locals. It may
  // also move the focus elsewhere, in which case WM_SETFOCUS is not sent.
  const uint64_t self = id_;
  THeadlessHostFactory& factory = factory_;
  if (THeadlessHost* old = factory.find(previous)) old->deliver(WM_KILLFOCUS, 0, 0);
  if (THeadlessHost* host = factory.find(self); host && factory.focused_ == self) host->deliver(WM_SETFOCUS, 0, 0);
}

void THeadlessHost::SetTimer(uintptr_t id, uint32_t intervalMs) {
  // Setting an existing id replaces that timer and restarts its wait.
  timers_[id] = {intervalMs, factory_.clock_.now() + std::max<uint32_t>(intervalMs, 1)};
}

// ---- messages

void THeadlessHost::PostMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  // The task carries the id instead of this, so a message to a window destroyed before the pump is
  // dropped.
  THeadlessHostFactory* factory = &factory_;
  const uint64_t id = id_;
  factory_.windowThread_->Post([factory, id, msg, wparam, lparam] {
    if (THeadlessHost* host = factory->find(id)) host->deliver(msg, wparam, lparam);
  });
}

intptr_t THeadlessHost::SendMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  if (factory_.windowThread_->IsWindowThread()) return deliver(msg, wparam, lparam);
  intptr_t result = 0;
  // Capturing locals by reference relies on Call blocking until the window thread has run the
  // task.
  factory_.windowThread_->Call([&] { result = deliver(msg, wparam, lparam); });
  return result;
}

}  // namespace zorva
