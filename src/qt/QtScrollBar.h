// A window's scroll bar: a QScrollBar that shows a TScrollBarState and turns what the user
// does with it into scroll requests (the SB_* codes of WM_VSCROLL / WM_HSCROLL). It never
// moves by itself: the position is what the window's control sets.
#pragma once

#include <QScrollBar>
#include <cstdint>
#include <functional>

#include "platform/window/ScrollBar.h"

namespace zorva::qt {

class TQtScrollBar : public QScrollBar {
 public:
  // request(code, position) asks the control to scroll; wheelTarget gets the wheel turned
  // over the bar.
  using TRequest = std::function<void(uint16_t code, int32_t position)>;
  TQtScrollBar(Qt::Orientation orientation, QWidget& parent, QWidget& wheelTarget, TRequest request);

  // Takes the fields info.fMask names (TScrollBarState::Apply), shows the result and
  // returns the position.
  int32_t Apply(const TScrollInfo& info);
  void Read(TScrollInfo& info) const { state_.Read(info); }
  // Shown when the state wants the bar, enabled when there is something to scroll.
  bool Wanted() const { return state_.Visible(); }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void onAction(int action);
  void endTrack();
  void showState();

  TScrollBarState state_;
  QWidget& wheelTarget_;
  TRequest request_;
};

}  // namespace zorva::qt
