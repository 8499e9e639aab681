/*
 * Passes the client area's Qt events to the window's host through Dispatch and keeps what is drawn
 * or tracked outside the control: the region still to repaint, the pre-edit text and the caret.
 * Invalidate and Scroll add to or shift invalid_, RepaintInvalid paints it at once, and paintEvent
 * takes out the part it is about to paint. A paint runs in a fixed order: the control's content,
 * the pre-edit text, then the caret, which inverts whatever lies under it. Handlers that need an
 * answer start from "no" and let the dispatched lambda overwrite it.
 */
#include "qt/QtClientWidget.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>

#include "platform/graphics/Colors.h"
#include "qt/QtDrawingTools.h"
#include "qt/QtKeys.h"
#include "qt/QtWindowHost.h"
#include "qt/QtWindowWidget.h"

namespace zorva::qt {

namespace {
// A region of more rectangles is painted as its bounding rectangle.
constexpr int kSeparatePaintRects = 4;
}  // namespace

TQtClientWidget::TQtClientWidget(TQtWindowWidget& window) : QWidget(&window), window_(window), caret_(*this) {
  QPalette background = palette();
  // paintEvent passes this palette entry to OnPaint as the background brush.
  background.setColor(QPalette::Window, ToQColor(clWindow));
  setPalette(background);
  setAttribute(Qt::WA_OpaquePaintEvent);  // the background is erased only when the control asks
  setMouseTracking(true);
  setFocusPolicy(Qt::TabFocus);  // a click focuses only when the control asks for it
  setAttribute(Qt::WA_InputMethodEnabled);
  setAcceptDrops(true);
  compositionFont_ = font();
}

// Without a font the one set before stays. The old and the new rectangle are repainted together,
// since the text may leave one place and appear at another; with no pre-edit text both are empty
// and nothing is repainted.
void TQtClientWidget::SetComposition(const QPoint& point, const std::optional<QFont>& font) {
  const QRect before = PreeditRect();
  compositionPoint_ = point;
  if (font) compositionFont_ = *font;
  update(before | PreeditRect());
}

void TQtClientWidget::SetPreedit(const QString& text) {
  const QRect before = PreeditRect();
  preedit_ = text;
  update(before | PreeditRect());
}

QRect TQtClientWidget::PreeditRect() const {
  if (preedit_.isEmpty()) return {};
  const QFontMetrics metrics(compositionFont_);
  // One pixel more than the metrics each way: an advance of 40 and a height of 16 give 41 × 17.
  // The updates and the drawing in paintEvent share this rectangle, so they cover the same pixels.
  return {compositionPoint_, QSize(metrics.horizontalAdvance(preedit_) + 1, metrics.height() + 1)};
}

void TQtClientWidget::Invalidate(const QRect& rect) {
  // Clipped to the widget, because no paint event would ever cover a part outside it and that part
  // would stay in invalid_.
  invalid_ += rect & this->rect();
  update(rect);
}

void TQtClientWidget::RepaintInvalid() {
  // repaint() runs paintEvent before it returns, so the painting_ test prevents a nested paint. A
  // hidden widget keeps its region for later.
  if (!painting_ && !invalid_.isEmpty() && isVisible()) repaint(invalid_);
}

void TQtClientWidget::Scroll(int dx, int dy, const QRect& area) {
  const QRegion inside = invalid_ & area;
  // What was pending outside area stays, what was pending inside moves with the pixels, and the
  // strip uncovered is added. With area rows 0–49 and dy = -10, pending rows 20–29 become 10–19
  // and rows 40–49 are new.
  invalid_ = (invalid_ - area) + (inside.translated(dx, dy) & area) + (QRegion(area) - area.translated(dx, dy));
  scroll(dx, dy, area);
  caret_.Scrolled(dx, dy);
}

bool TQtClientWidget::event(QEvent* event) {
  if (event->type() == QEvent::WindowDeactivate)
    window_.Dispatch([](TQtWindowHost& host) { host.OnCaptureTakenAway(); });
  // Typing and editing keys reach the control even where the application made them shortcuts.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (IsEditingStroke({key->key(), key->modifiers(), key->text(), key->isAutoRepeat()})) {
      // An accepted override makes Qt deliver the stroke as an ordinary key press instead of
      // triggering the shortcut.
      event->accept();
      return true;
    }
  }
  // Tab moves the focus unless the control wants the key.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Shift+Tab arrives as Key_Backtab, so both keys are tested.
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      bool wanted = false;
      window_.Dispatch([&](TQtWindowHost& host) { wanted = host.WantsTab(); });
      if (wanted) {
        // Called directly because QWidget::event would first use the key to move the focus.
        keyPressEvent(key);
        return true;
      }
    }
  }
  return QWidget::event(event);
}

void TQtClientWidget::paintEvent(QPaintEvent* event) {
  // Taken out before the host paints, so that an area it invalidates while painting stays recorded
  // for the next paint.
  invalid_ -= event->region();
  QPainter painter(this);
  painting_ = true;
  // Bands apart (an edited line and the line a scroll uncovered) are painted each alone, not
  // with all the lines between them.
  const QRegion& region = event->region();
  window_.Dispatch([&](TQtWindowHost& host) {
    // Up to four rectangles get one OnPaint call each; from five on, a single call covers the
    // bounding rectangle.
    if (region.rectCount() > kSeparatePaintRects) host.OnPaint(painter, event->rect(), palette().window());
    else
      for (const QRect& rect : region) host.OnPaint(painter, rect, palette().window());
  });
  painting_ = false;
  if (!preedit_.isEmpty()) {
    // Over the text after the caret, on the window colour, until the composition commits.
    const QRect area = PreeditRect();
    painter.fillRect(area, ToQColor(clWindow));
    QFont underlined = compositionFont_;
    underlined.setUnderline(true);
    painter.setFont(underlined);
    painter.setPen(ToQColor(clWindowText));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, preedit_);
  }
  caret_.Paint(painter);
}

void TQtClientWidget::keyPressEvent(QKeyEvent* event) {
  window_.Dispatch([&](TQtWindowHost& host) { host.OnKey(*event, true); });
}

void TQtClientWidget::keyReleaseEvent(QKeyEvent* event) {
  window_.Dispatch([&](TQtWindowHost& host) { host.OnKey(*event, false); });
}

void TQtClientWidget::mousePressEvent(QMouseEvent* event) {
  window_.Dispatch([&](TQtWindowHost& host) { host.OnMouseButton(*event, TMouseAction::Down); });
}

void TQtClientWidget::mouseReleaseEvent(QMouseEvent* event) {
  window_.Dispatch([&](TQtWindowHost& host) { host.OnMouseButton(*event, TMouseAction::Up); });
}

void TQtClientWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  window_.Dispatch([&](TQtWindowHost& host) { host.OnMouseButton(*event, TMouseAction::DoubleClick); });
}

void TQtClientWidget::mouseMoveEvent(QMouseEvent* event) {
  window_.Dispatch([&](TQtWindowHost& host) { host.OnMouseMove(*event); });
}

void TQtClientWidget::wheelEvent(QWheelEvent* event) {
  bool handled = false;
  window_.Dispatch([&](TQtWindowHost& host) { handled = host.OnWheel(*event); });
  event->setAccepted(handled);  // an unhandled wheel goes on to the parent
}

void TQtClientWidget::focusInEvent(QFocusEvent*) {
  window_.Dispatch([](TQtWindowHost& host) { host.OnFocus(true); });
}

void TQtClientWidget::focusOutEvent(QFocusEvent*) {
  window_.Dispatch([](TQtWindowHost& host) { host.OnFocus(false); });
}

// Qt has no event for a lost grab: going out of sight (here) or out of the active window (in
// event()) ends the capture.
void TQtClientWidget::hideEvent(QHideEvent*) {
  window_.Dispatch([](TQtWindowHost& host) { host.OnCaptureTakenAway(); });
}

void TQtClientWidget::inputMethodEvent(QInputMethodEvent* event) {
  window_.Dispatch([&](TQtWindowHost& host) { host.OnInputMethod(*event); });
}

QVariant TQtClientWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled: return true;
    // The caret's rectangle is given even while the caret is hidden or blinked off, so the input
    // method can still place its window by it.
    case Qt::ImCursorRectangle: return caret_.Rect();
    case Qt::ImFont: return compositionFont_;
    default: return QWidget::inputMethodQuery(query);
  }
}

namespace {

bool copyRequested(const QDropEvent& event) { return event.modifiers().testFlag(Qt::ControlModifier); }

}  // namespace

// Asks the host with an empty text and the drop flag false whether it would take text here. The
// last argument tells it that the drag began in this widget. Without an accepted enter event Qt
// sends no moves or drop, which is why dragMoveEvent does not ask again.
void TQtClientWidget::dragEnterEvent(QDragEnterEvent* event) {
  if (!event->mimeData()->hasText()) return;
  bool wanted = false;
  window_.Dispatch([&](TQtWindowHost& host) {
    wanted = host.OnDragText(event->position().toPoint(), {}, false, copyRequested(*event), event->source() == this);
  });
  if (!wanted) return;
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void TQtClientWidget::dragMoveEvent(QDragMoveEvent* event) {
  if (!event->mimeData()->hasText()) return;
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void TQtClientWidget::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasText()) return;
  bool taken = false;
  const QString text = event->mimeData()->text();
  window_.Dispatch([&](TQtWindowHost& host) {
    taken = host.OnDragText(event->position().toPoint(), text, true, copyRequested(*event), event->source() == this);
  });
  if (!taken) return;
  // The source is told "copy" even for a move, so it does not delete the text on its own; the host
  // learns of Ctrl and of a drag from this widget through the two flags.
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void TQtClientWidget::timerEvent(QTimerEvent* event) {
  // The blink timer and the host's timers arrive at the same widget, so the caret gets the first
  // look and only other ids go on.
  if (caret_.HandleTimer(event->timerId())) return;
  window_.Dispatch([&](TQtWindowHost& host) { host.OnTimer(event->timerId()); });
}

}  // namespace zorva::qt
