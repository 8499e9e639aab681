// The client area of a window: it receives the window's input and paint events, hands them
// to the window's host, and draws the caret over what the control painted.
#pragma once

#include <QFont>
#include <QRegion>
#include <QWidget>
#include <optional>

#include "qt/QtCaret.h"

namespace zorva::qt {

class TQtWindowWidget;

class TQtClientWidget : public QWidget {
 public:
  explicit TQtClientWidget(TQtWindowWidget& window);

  TQtCaret& Caret() { return caret_; }
  // Adds rect to the area to repaint.
  void Invalidate(const QRect& rect);
  // Repaints the area still to repaint now (not from inside a paint of this widget).
  void RepaintInvalid();
  // Moves the pixels of area by (dx, dy); what is uncovered and what was still to repaint
  // moves along or is repainted.
  void Scroll(int dx, int dy, const QRect& area);

  // ---- input method: the text being composed shows underlined at the composition point,
  // in the composition font (the widget's until one is set)
  void SetComposition(const QPoint& point, const std::optional<QFont>& font);
  void SetPreedit(const QString& text);
  const QString& Preedit() const { return preedit_; }
  // Where the pre-edit text is drawn (empty without one).
  QRect PreeditRect() const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void timerEvent(QTimerEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  TQtWindowWidget& window_;
  TQtCaret caret_;
  QRegion invalid_;
  bool painting_ = false;
  QString preedit_;
  QPoint compositionPoint_;
  QFont compositionFont_;
};

}  // namespace zorva::qt
