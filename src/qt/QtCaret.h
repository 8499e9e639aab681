// The caret of a window, drawn by the host over what the control painted: it inverts the
// pixels of its rectangle while blinked on. Created hidden; every Hide needs a Show.
#pragma once

#include <QBasicTimer>
#include <QRect>
#include <cstdint>

class QPainter;
class QWidget;

namespace zorva::qt {

class TQtCaret {
 public:
  // surface: the widget the caret is drawn on; it receives the blink timer's events.
  explicit TQtCaret(QWidget& surface) : surface_(surface) {}
  TQtCaret(const TQtCaret&) = delete;
  TQtCaret& operator=(const TQtCaret&) = delete;

  // A size below 1 becomes 1 pixel.
  void Create(int32_t width, int32_t height);
  void Destroy();
  void Show();
  void Hide();
  void SetPos(int32_t x, int32_t y);

  bool Visible() const { return created_ && hideLevel_ == 0; }
  const QRect& Rect() const { return rect_; }

  // True when timerId is the blink timer's; the caret then blinks.
  bool HandleTimer(int timerId);
  // After the surface's content was painted: inverts the caret's pixels when it is on.
  void Paint(QPainter& painter) const;
  // The surface's pixels moved by (dx, dy), taking the drawn caret along: both places are
  // repainted.
  void Scrolled(int32_t dx, int32_t dy);

 private:
  bool drawn() const { return Visible() && on_; }
  // Runs change, repainting where the caret was and where it is, and restarts blinking.
  template <class Change>
  void change(Change&& apply);

  QWidget& surface_;
  QBasicTimer blink_;
  bool created_ = false;
  bool on_ = true;
  int32_t hideLevel_ = 0;
  QRect rect_;
};

}  // namespace zorva::qt
