/*
 * Shows a scroll state in a Qt scroll bar and turns user actions into requests. Each action goes
 * out through request_, and the control answers by calling Apply, which updates state_ and
 * redisplays it.
 */
#include "qt/QtScrollBar.h"

#include <QCoreApplication>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>

#include "platform/window/Messages.h"

namespace zorva::qt {

TQtScrollBar::TQtScrollBar(Qt::Orientation orientation, QWidget& parent, QWidget& wheelTarget, TRequest request)
    : QScrollBar(orientation, &parent), wheelTarget_(wheelTarget), request_(std::move(request)) {
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { onAction(action); });
  showState();
}

int32_t TQtScrollBar::Apply(const TScrollInfo& info) {
  const int32_t pos = state_.Apply(info);
  showState();
  return pos;
}

void TQtScrollBar::showState() {
  // Signals are blocked so that showing a state is not reported as a change.
  const QSignalBlocker blocker(this);
  const int64_t page = state_.Page();
  // The last position leaves a full page in view: range 0 to 99 with page 10 ends at 90. The
  // 64-bit arithmetic avoids overflow at extreme ranges.
  const int64_t lastPos = std::max<int64_t>(state_.Max() - std::max<int64_t>(page - 1, 0), state_.Min());
  setRange(state_.Min(), static_cast<int>(lastPos));
  setPageStep(static_cast<int>(std::max<int64_t>(page, 1)));
  // During a drag the slider stays under the user's hand.
  if (!isSliderDown()) setSliderPosition(state_.Pos());
  setValue(sliderPosition());
  setEnabled(state_.Scrollable());
  setVisible(state_.Visible());
}

void TQtScrollBar::onAction(int action) {
  uint16_t code;
  switch (action) {
    case SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case SliderSingleStepSub: code = SB_LINEUP; break;
    case SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case SliderPageStepSub: code = SB_PAGEUP; break;
    case SliderToMinimum: code = SB_TOP; break;
    case SliderToMaximum: code = SB_BOTTOM; break;
    case SliderMove: {
      const int32_t track = sliderPosition();
      // Tracking starts before the request, so a control that reads the state meanwhile finds the
      // tracked position.
      state_.BeginTrack(track);
      request_(SB_THUMBTRACK, track);
      if (!isSliderDown()) endTrack();  // moved in one step, not dragged
      return;
    }
    default: return;
  }
  request_(code, 0);
  setSliderPosition(state_.Pos());  // the control decides where the bar stands
}

void TQtScrollBar::endTrack() {
  const int32_t track = state_.TrackPos();
  // The final position is requested while tracking is still on; only then does it end.
  request_(SB_THUMBPOSITION, track);
  state_.EndTrack();
  request_(SB_ENDSCROLL, 0);
  showState();
}

void TQtScrollBar::mouseReleaseEvent(QMouseEvent* event) {
  // Read first, because the base class clears the slider-down flag.
  const bool dragging = isSliderDown();
  QScrollBar::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  if (dragging) {
    endTrack();
  } else {
    request_(SB_ENDSCROLL, 0);
    showState();
  }
}

void TQtScrollBar::wheelEvent(QWheelEvent* event) { QCoreApplication::sendEvent(&wheelTarget_, event); }

}  // namespace zorva::qt
