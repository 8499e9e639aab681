/*
 * Ties a control to the window host that a factory creates for it, and keeps the two in step.
 * HandleNeeded works from the parent down: CreateHandle makes this window, then those of the
 * windowed children, and DestroyHandle takes them apart in the reverse order. While host_ exists,
 * changes to bounds, visibility and the like are passed on to it; without it they stay in the
 * control. Messages enter through WndProc, which sends mouse input to windowless children, and go
 * on to Dispatch, which calls the handlers and paints.
 */
#include "platform/window/WinControl.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/window/GraphicControl.h"

namespace zorva {

namespace {

IWindowHostFactory* defaultFactory = nullptr;

// BeginPaint and EndPaint as a pair, also when painting throws.
class TPaintSession {
 public:
  // rect_ must stay declared before canvas_: members are initialised in declaration order, and
  // BeginPaint is handed rect_ while canvas_ is being initialised.
  explicit TPaintSession(IWindowHost& host) : host_(host), canvas_(host.BeginPaint(rect_)) {}
  ~TPaintSession() { host_.EndPaint(); }
  TPaintSession(const TPaintSession&) = delete;
  TPaintSession& operator=(const TPaintSession&) = delete;

  TCanvas* canvas() const { return canvas_; }
  const TRect& rect() const { return rect_; }

 private:
  IWindowHost& host_;
  TRect rect_;
  TCanvas* canvas_;
};

}  // namespace

void SetDefaultWindowHostFactory(IWindowHostFactory* factory) { defaultFactory = factory; }
IWindowHostFactory* GetDefaultWindowHostFactory() { return defaultFactory; }

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  // Virtual calls in a destructor stop at this class, so overrides of DestroyWindowHandle no
  // longer run here. The loop below relies on setParent(nullptr) taking the child out of
  // controls_.
  DestroyHandle();
  while (!controls_.empty()) controls_.back()->setParent(nullptr);
}

TControl* TWinControl::getControls(int index) const {
  if (index < 0 || index >= getControlCount()) raiseListIndexError(index);
  return controls_[static_cast<size_t>(index)];
}

void TWinControl::insertControl(TControl* control) { controls_.push_back(control); }

void TWinControl::removeControl(TControl* control) {
  std::erase(controls_, control);
  // A captured child that leaves gives up the capture, otherwise WndProc would go on forwarding to
  // a control that is no longer here.
  if (captureChild_ == control) captureForChild(control, false);
}

// ---- the window

IWindowHostFactory* TWinControl::getHostFactory() const {
  if (hostFactory_) return hostFactory_;
  if (getParent()) return getParent()->getHostFactory();
  return defaultFactory;
}

void TWinControl::HandleNeeded() {
  if (host_) return;
  if (getParent() && !getParent()->HandleAllocated()) {
    getParent()->HandleNeeded();  // creates this window with the parent's children
    // The parent's CreateHandle normally reaches this control through its child loop. Going on to
    // CreateHandle then would run the extra steps of an override twice.
    if (host_) return;
  }
  CreateHandle();
}

void TWinControl::CreateHandle() {
  if (host_) return;
  TCreateParams params;
  CreateParams(params);
  CreateWindowHandle(params);
  // The children come last because their HandleNeeded must find this window allocated; otherwise
  // it would turn back to the parent.
  for (TControl* control : controls_)
    if (auto* child = dynamic_cast<TWinControl*>(control)) child->HandleNeeded();
}

void TWinControl::CreateParams(TCreateParams& params) { params.Bounds = getBoundsRect(); }

void TWinControl::CreateWindowHandle(const TCreateParams& params) {
  IWindowHostFactory* factory = getHostFactory();
  if (!factory)
    throw EInvalidOperation("Control '" + toUtf8(getName()) + "' has no parent window");
  host_ = factory->CreateWindowHost(*this, params);
  // The change handlers reach the host only while it exists, so settings made earlier are handed
  // over here.
  host_->SetVisible(getVisible());
  host_->SetEnabled(getEnabled());
  host_->SetCursor(getCursor());
}

void TWinControl::DestroyHandle() {
  if (!host_) return;
  // Children go first, while this window still exists. Each goes through its own DestroyHandle, so
  // overrides of DestroyWindowHandle get to free what lives with their window.
  for (TControl* control : controls_)
    if (auto* child = dynamic_cast<TWinControl*>(control)) child->DestroyHandle();
  DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
  // Capture belongs to the window that is going away, so a window created later starts without it.
  captureChild_ = nullptr;
  mouseCapture_ = false;
  host_.reset();
}

void TWinControl::RecreateWnd() {
  if (!host_) return;
  DestroyHandle();
  HandleNeeded();
}

// ---- focus and scrolling

bool TWinControl::CanFocus() const {
  for (const TControl* c = this; c; c = c->getParent())
    if (!c->getVisible() || !c->getEnabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  // Checked before HandleNeeded, so a refused call creates no window.
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  HandleNeeded();
  host_->SetFocus();
}

bool TWinControl::Focused() const { return host_ && host_->HasFocus(); }

void TWinControl::ScrollWindow(int32_t dx, int32_t dy, const TRect* scrollRect, const TRect* clipRect) {
  if (host_) host_->ScrollWindow(dx, dy, scrollRect, clipRect);
}

// ---- overrides of TControl

void TWinControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // The base goes first so that getBoundsRect below gives the new bounds.
  TControl::SetBounds(left, top, width, height);
  if (host_) host_->SetBounds(getBoundsRect());
}

TRect TWinControl::getClientRect() const {
  return host_ ? host_->GetClientRect() : TControl::getClientRect();
}

void TWinControl::InvalidateRect(const TRect& rect, bool erase) {
  if (host_) host_->InvalidateRect(&rect, erase);
}

void TWinControl::Update() {
  if (host_) host_->UpdateWindow();
}

TShiftState TWinControl::getKeyShiftState() const {
  return host_ ? host_->GetKeyShiftState() : TControl::getKeyShiftState();
}

void TWinControl::setMouseCapture(bool value) {
  mouseCapture_ = value;
  if (!host_) return;
  if (value)
    host_->SetCapture();
  else
    host_->ReleaseCapture();
}

void TWinControl::captureForChild(TControl* child, bool capture) {
  // A windowless child has no window to capture with, so this window captures and WndProc sends
  // the mouse messages on to captureChild_.
  captureChild_ = capture ? child : nullptr;
  setMouseCapture(capture);
}

void TWinControl::VisibleChanged() {
  if (host_)
    host_->SetVisible(getVisible());
  else
    TControl::VisibleChanged();
}

void TWinControl::EnabledChanged() {
  if (host_) host_->SetEnabled(getEnabled());
}

void TWinControl::CursorChanged() {
  if (host_) host_->SetCursor(getCursor());
}

void TWinControl::HintChanged() {
  if (host_) host_->SetHint(getHint());
}

void TWinControl::CancelHint() {
  if (host_) host_->CancelHint();
}

// ---- messages

TControl* TWinControl::windowlessChildAt(TPoint point) const {
  // Searched from the back because the last child is on top. A hidden or disabled child is passed
  // over, so the point can hit one beneath it.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (dynamic_cast<TWinControl*>(c) || !c->getVisible() || !c->getEnabled()) continue;
    if (c->getBoundsRect().Contains(point)) return c;
  }
  return nullptr;
}

void TWinControl::WndProc(TMessage& message) {
  if (IsMouseMessage(message.Msg)) {
    const TPoint point{XFromLParam(message.LParam), YFromLParam(message.LParam)};
    // A capturing child gets the message wherever the mouse is; without one the point decides.
    if (TControl* child = captureChild_ ? captureChild_ : windowlessChildAt(point)) {
      TMessage forwarded = message;
      // For a child at Left 30, Top 20, the point (50, 25) becomes (20, 5). Under capture, (10,
      // 25) becomes (-20, 5), which the signed 16-bit packing keeps. The shift is made in a copy,
      // so the caller's LParam stays as it was and only Result goes back.
      forwarded.LParam = PointToLParam(point.X - child->getLeft(), point.Y - child->getTop());
      child->WndProc(forwarded);
      message.Result = forwarded.Result;
      return;
    }
  }
  TControl::WndProc(message);
}

void TWinControl::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      // The handlers get this local by reference: an override that calls the base sees what the
      // event made of the key, while message.WParam keeps its value.
      uint16_t key = LoWord(message.WParam);
      KeyDown(key, getKeyShiftState());
      break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      uint16_t key = LoWord(message.WParam);
      KeyUp(key, getKeyShiftState());
      break;
    }
    case WM_CHAR: {
      char16_t key = static_cast<char16_t>(LoWord(message.WParam));
      KeyPress(key);
      break;
    }
    case WM_SETFOCUS: DoEnter(); break;
    case WM_KILLFOCUS: DoExit(); break;
    case WM_SIZE: Resize(); break;
    case WM_SETCURSOR:
      // Outside the client area Result is left untouched and no cursor is set.
      if (host_ && LoWord(static_cast<uintptr_t>(message.LParam)) == HTCLIENT) {
        host_->SetCursor(getCursor());
        message.Result = 1;
      }
      break;
    case WM_PAINT: paintHandler(message); break;
    default: TControl::Dispatch(message); break;
  }
}

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char16_t& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::Resize() {
  if (OnResize) OnResize(this);
}

// ---- painting

void TWinControl::paintHandler(const TMessage& message) {
  if (message.WParam != 0) {  // paint everything into the canvas the message carries
    paint(*reinterpret_cast<TCanvas*>(message.WParam), getClientRect());
    return;
  }
  if (!host_) return;
  // With a null canvas nothing is painted, but the session still calls EndPaint.
  TPaintSession session(*host_);
  if (session.canvas()) paint(*session.canvas(), session.rect());
}

void TWinControl::paint(TCanvas& canvas, const TRect& paintRect) {
  PaintWindow(canvas, paintRect);
  for (TControl* control : controls_) {
    auto* graphic = dynamic_cast<TGraphicControl*>(control);
    // Bounds and paintRect are both in this window's client coordinates: with a paintRect from 0
    // to 50 across, a child from 60 to 90 is skipped. Painting in list order puts later children
    // on top, matching the search in windowlessChildAt.
    if (graphic && graphic->getVisible() && !IntersectRect(paintRect, graphic->getBoundsRect()).IsEmpty())
      graphic->PaintOn(canvas);
  }
}

void TWinControl::PaintWindow(TCanvas&, const TRect&) {}

}  // namespace zorva
