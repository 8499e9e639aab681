/*
 * Carries out a control's window requests on Qt widgets and sends the control its window messages.
 * The factory holds the window thread's queue, the server that runs it and a map from id to host,
 * which each host enters when built and leaves when destroyed. The widget can be gone before its
 * host, so the methods test for it before use. Delivering a message may destroy the host itself;
 * deliver() returns false then, and no member may be touched after that.
 */
#include "qt/QtWindowHost.h"

#include <QCoreApplication>
#include <QDrag>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMimeData>
#include <QToolTip>
#include <algorithm>

#include "platform/window/ExceptionReporting.h"
#include "platform/window/WinControl.h"
#include "qt/QtCanvas.h"
#include "qt/QtClipboard.h"
#include "qt/QtCursors.h"
#include "qt/QtFonts.h"
#include "qt/QtPopupMenu.h"
#include "qt/QtGeometry.h"
#include "qt/QtQueueServer.h"
#include "qt/QtWindowWidget.h"

namespace zorva::qt {

// ---- TQtWindowHostFactory

TQtWindowHostFactory::TQtWindowHostFactory(QWidget& root)
    : root_(root),
      windowThread_(std::make_shared<TWindowThreadQueue>()),
      server_(std::make_unique<TQtQueueServer>(windowThread_)) {
  UseQtClipboard();
  UseQtPopupMenus();
}

TQtWindowHostFactory::~TQtWindowHostFactory() {
  // The server goes first and takes its notifier off the queue, so that a call arriving from
  // another thread cannot post an event to a destroyed object.
  server_.reset();
  windowThread_->Close();
}

std::unique_ptr<IWindowHost> TQtWindowHostFactory::CreateWindowHost(TWinControl& control,
                                                                    const TCreateParams& params) {
  return std::make_unique<TQtWindowHost>(*this, control, params);
}

TQtWindowHost* TQtWindowHostFactory::HostOf(const TWinControl& control) {
  return dynamic_cast<TQtWindowHost*>(control.getWindowHost());
}

// Ids only count up, so the id of a destroyed host finds nothing, where a kept address might by
// then belong to another object.
TQtWindowHost* TQtWindowHostFactory::find(uint64_t id) const {
  const auto it = hosts_.find(id);
  return it == hosts_.end() ? nullptr : it->second;
}

// ---- TQtWindowHost

namespace {

// The client widget of the parent control's window, else the root.
QWidget& parentWidget(QWidget& root, TWinControl& control) {
  if (TWinControl* parent = control.getParent())
    if (TQtWindowHost* host = TQtWindowHostFactory::HostOf(*parent))
      if (QWidget* client = host->getClientWidget()) return *client;
  return root;
}

}  // namespace

// clientSize_ is read from window_ and so has to be declared after it. Starting from the present
// size, layout() sends WM_SIZE only for a later change.
TQtWindowHost::TQtWindowHost(TQtWindowHostFactory& factory, TWinControl& control, const TCreateParams& params)
    : factory_(factory),
      control_(control),
      id_(factory.nextId_++),
      window_(new TQtWindowWidget(parentWidget(factory.root_, control), params, *this)),
      measuringCanvas_(std::make_unique<TQtCanvas>()),
      clientSize_(window_->Client().size()) {
  factory_.hosts_[id_] = this;
}

TQtWindowHost::~TQtWindowHost() {
  *alive_ = false;
  factory_.hosts_.erase(id_);
  TQtWindowWidget* window = window_.data();
  if (!window) return;
  for (const auto& [id, qtTimer] : timers_) window->Client().killTimer(qtTimer);
  if (QWidget::mouseGrabber() == &window->Client()) window->Client().releaseMouse();
  window->Release();
}

QWidget* TQtWindowHost::getClientWidget() const {
  TQtWindowWidget* window = window_.data();
  return window ? &window->Client() : nullptr;
}

// The local copy of the shared flag outlives the host: if the control destroys its window while
// handling the message, the destructor sets the flag to false and it can still be read here.
bool TQtWindowHost::deliver(TMessage& message) {
  const std::shared_ptr<bool> alive = alive_;
  DeliverMessage(control_, message);
  return *alive;
}

bool TQtWindowHost::deliver(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  TMessage message{msg, wparam, lparam, 0};
  return deliver(message);
}

// ---- geometry and state

void TQtWindowHost::layout() {
  TQtWindowWidget* window = window_.data();
  if (!window) return;
  window->LayoutChildren();
  const QSize size = window->Client().size();
  if (size == clientSize_) return;
  // Stored before the message goes out, so that a layout() called from the WM_SIZE handler finds
  // the size unchanged and stops. The delivery stays last because the host may not survive it.
  clientSize_ = size;
  deliver(WM_SIZE, 0, MakeLParam(static_cast<uint16_t>(size.width()), static_cast<uint16_t>(size.height())));
}

void TQtWindowHost::SetBounds(const TRect& bounds) {
  if (TQtWindowWidget* window = window_.data()) window->setGeometry(ToQRect(bounds));
  // Done at once, since Qt holds back the resize event of a hidden widget until it is shown.
  layout();
}

TRect TQtWindowHost::GetClientRect() const { return {0, 0, clientSize_.width(), clientSize_.height()}; }

void TQtWindowHost::SetVisible(bool visible) {
  if (TQtWindowWidget* window = window_.data()) window->setVisible(visible);
}

void TQtWindowHost::SetEnabled(bool enabled) {
  if (TQtWindowWidget* window = window_.data()) window->setEnabled(enabled);
}

// ---- painting

// The background is filled before every paint, so erasing is not asked for separately.
void TQtWindowHost::InvalidateRect(const TRect* rect, bool) {
  TQtWindowWidget* window = window_.data();
  if (!window) return;
  TQtClientWidget& client = window->Client();
  client.Invalidate(rect ? ToQRect(*rect) : client.rect());
}

void TQtWindowHost::UpdateWindow() {
  if (TQtWindowWidget* window = window_.data()) window->Client().RepaintInvalid();
}

void TQtWindowHost::ScrollWindow(int32_t dx, int32_t dy, const TRect* scrollRect, const TRect* clipRect) {
  TQtWindowWidget* window = window_.data();
  if (!window) return;
  TQtClientWidget& client = window->Client();
  const QRect area = scrollRect ? ToQRect(*scrollRect) : client.rect();
  const QRect clip = clipRect ? ToQRect(*clipRect) : client.rect();
  // Only the part common to all three rectangles scrolls: in a 200 x 100 client, a 300 x 100 area
  // at the origin with a clip starting at y = 20 moves 200 x 80 pixels.
  client.Scroll(dx, dy, area & clip & client.rect());
}

TCanvas* TQtWindowHost::BeginPaint(TRect& paintRect) {
  paintRect = paintCanvas_ ? paintRect_ : TRect{};
  return paintCanvas_;
}

TCanvas* TQtWindowHost::GetCanvas() { return measuringCanvas_.get(); }

// ---- caret

bool TQtWindowHost::CreateCaret(int32_t width, int32_t height) {
  TQtWindowWidget* window = window_.data();
  if (!window) return false;
  window->Client().Caret().Create(width, height);
  return true;
}

void TQtWindowHost::DestroyCaret() {
  if (TQtWindowWidget* window = window_.data()) window->Client().Caret().Destroy();
}

void TQtWindowHost::ShowCaret() {
  if (TQtWindowWidget* window = window_.data()) window->Client().Caret().Show();
}

void TQtWindowHost::HideCaret() {
  if (TQtWindowWidget* window = window_.data()) window->Client().Caret().Hide();
}

void TQtWindowHost::SetCaretPos(int32_t x, int32_t y) {
  if (TQtWindowWidget* window = window_.data()) window->Client().Caret().SetPos(x, y);
}

// ---- scroll bars

int32_t TQtWindowHost::SetScrollInfo(TScrollBarKind bar, const TScrollInfo& info, bool) {
  TQtWindowWidget* window = window_.data();
  TQtScrollBar* scrollBar = window ? window->Bar(bar) : nullptr;
  if (!scrollBar) return 0;
  const bool wanted = scrollBar->Wanted();
  const int32_t pos = scrollBar->Apply(info);
  if (scrollBar->Wanted() != wanted) layout();  // the client area grew or shrank
  // pos was taken before layout(), whose WM_SIZE may destroy the host and its bars; nothing but
  // locals is used from there on.
  return pos;
}

bool TQtWindowHost::GetScrollInfo(TScrollBarKind bar, TScrollInfo& info) const {
  TQtWindowWidget* window = window_.data();
  TQtScrollBar* scrollBar = window ? window->Bar(bar) : nullptr;
  if (!scrollBar) return false;
  scrollBar->Read(info);
  return true;
}

// ---- mouse and keyboard

void TQtWindowHost::SetCursor(TCursor cursor) {
  QWidget* client = getClientWidget();
  if (!client || cursor == cursor_) return;
  cursor_ = cursor;
  client->setCursor(CursorOf(cursor));
}

void TQtWindowHost::SetHint(const UnicodeString& text) {
  if (QWidget* client = getClientWidget())
    client->setToolTip(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

void TQtWindowHost::CancelHint() { QToolTip::hideText(); }

void TQtWindowHost::SetCapture() {
  captured_ = true;
  // While a button is held Qt already sends every move to the pressed widget.
  capturedWithButton_ = QGuiApplication::mouseButtons() != Qt::NoButton;
  QWidget* client = getClientWidget();
  // Qt lets only a visible widget grab the mouse. captured_ is set even without a grab, so
  // OnCaptureTakenAway() reports the loss either way.
  if (client && client->isVisible() && !capturedWithButton_) client->grabMouse();
}

void TQtWindowHost::ReleaseCapture() {
  captured_ = false;
  capturedWithButton_ = false;
  QWidget* client = getClientWidget();
  // The capture may have made no grab, and a grab held by another widget must stay.
  if (client && QWidget::mouseGrabber() == client) client->releaseMouse();
}

bool TQtWindowHost::OnCaptureTakenAway() {
  if (!captured_) return true;
  ReleaseCapture();
  // Sent after the flags are cleared, so that a handler which releases the capture or causes
  // another call here does not get a second message. As with deliver(), false means the host is
  // gone.
  return deliver(WM_CAPTURECHANGED, 0, 0);
}

void TQtWindowHost::SetFocus() {
  if (QWidget* client = getClientWidget()) client->setFocus(Qt::OtherFocusReason);
}

bool TQtWindowHost::HasFocus() const {
  const QWidget* client = getClientWidget();
  return client && client->hasFocus();
}

TPoint TQtWindowHost::ClientToScreen(TPoint point) const {
  const QWidget* client = getClientWidget();
  if (!client) return point;
  const QPoint screen = client->mapToGlobal(QPoint(point.X, point.Y));
  return {screen.x(), screen.y()};
}

TDragResult TQtWindowHost::DragText(const UnicodeString& text) {
  TQtWindowWidget* window = window_.data();
  if (!window) return TDragResult::NotStarted;
  auto* drag = new QDrag(&window->Client());
  auto* data = new QMimeData;
  data->setText(QString::fromStdU16String(text));
  drag->setMimeData(data);
  const std::shared_ptr<bool> alive = alive_;
  dragging_ = true;
  const Qt::DropAction action = drag->exec(Qt::CopyAction, Qt::CopyAction);
  // exec() handles events until the drop, and one of them may destroy this host; dragging_ may be
  // written only once the flag shows it alive. Copying is the sole action offered, so a target
  // cannot ask for a move.
  if (!*alive) return TDragResult::Cancelled;
  dragging_ = false;
  return action == Qt::CopyAction ? TDragResult::Copied : TDragResult::Cancelled;
}

// ---- input method

void TQtWindowHost::SetCompositionWindow(TPoint point, const TFont* font) {
  TQtWindowWidget* window = window_.data();
  if (!window) return;
  TQtClientWidget& client = window->Client();
  client.SetComposition(QPoint(point.X, point.Y), font ? std::optional<QFont>(ToQFont(*font)) : std::nullopt);
  if (client.hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImFont);
}

// ---- timers

void TQtWindowHost::SetTimer(uintptr_t id, uint32_t intervalMs) {
  QWidget* client = getClientWidget();
  if (!client) return;
  // Setting an id again replaces its timer; without this the old Qt timer would run on with no
  // entry to stop it by. The clamp turns 0 into 1 and keeps 0xFFFFFFFF from becoming a negative
  // int.
  KillTimer(id);
  timers_[id] = client->startTimer(static_cast<int>(std::clamp<uint32_t>(intervalMs, 1, INT32_MAX)));
}

void TQtWindowHost::KillTimer(uintptr_t id) {
  const auto it = timers_.find(id);
  if (it == timers_.end()) return;
  if (QWidget* client = getClientWidget()) client->killTimer(it->second);
  timers_.erase(it);
}

// ---- messages

void TQtWindowHost::PostMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  TQtWindowHostFactory* factory = &factory_;
  const uint64_t id = id_;
  // The call carries the id because the host may be destroyed before it runs; the message is then
  // dropped.
  factory_.windowThread_->Post([factory, id, msg, wparam, lparam] {
    if (TQtWindowHost* host = factory->find(id)) host->deliver(msg, wparam, lparam);
  });
}

intptr_t TQtWindowHost::SendMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  TMessage message{msg, wparam, lparam, 0};
  if (factory_.windowThread_->IsWindowThread()) {
    deliver(message);
    return message.Result;
  }
  TQtWindowHostFactory* factory = &factory_;
  const uint64_t id = id_;
  // message is captured by reference, so Call() must not return while the function can still run.
  // If the host is gone by then, Result stays 0.
  factory_.windowThread_->Call([&message, factory, id] {
    if (TQtWindowHost* host = factory->find(id)) host->deliver(message);
  });
  return message.Result;
}

// Waiting events include the queue server's, so posted messages may be delivered inside this call,
// and the caller must be ready for its control to be destroyed meanwhile.
void TQtWindowHost::ProcessMessages() { QCoreApplication::processEvents(); }

}  // namespace zorva::qt
