/*
 * Keeps the range, page and position of a scroll bar consistent: a change first replaces the
 * fields it names, then page and position are corrected against the resulting range.
 */
#include "platform/window/ScrollBar.h"

#include <algorithm>

namespace zorva {

int32_t TScrollBarState::Apply(const TScrollInfo& info) {
  if (info.fMask & SIF_RANGE) {
    min_ = info.nMin;
    max_ = std::max(info.nMax, info.nMin);
  }
  if (info.fMask & SIF_PAGE) page_ = info.nPage;
  if (info.fMask & SIF_POS) pos_ = info.nPos;
  disableNoScroll_ = (info.fMask & SIF_DISABLENOSCROLL) != 0;

  // Compared in 64 bits, since a range over all of int32_t has 2^32 steps.
  page_ = static_cast<uint32_t>(std::min<int64_t>(page_, rangeSize()));
  // Range 0..99 with page 10 ends at position 90, so the last page shows 90..99; pages 0 and 1
  // both end at 99.
  const int64_t lastPos = static_cast<int64_t>(max_) - std::max<int64_t>(int64_t{page_} - 1, 0);
  pos_ = static_cast<int32_t>(std::clamp<int64_t>(pos_, min_, std::max<int64_t>(lastPos, min_)));
  return pos_;
}

void TScrollBarState::Read(TScrollInfo& info) const {
  if (info.fMask & SIF_RANGE) {
    info.nMin = min_;
    info.nMax = max_;
  }
  if (info.fMask & SIF_PAGE) info.nPage = page_;
  if (info.fMask & SIF_POS) info.nPos = pos_;
  if (info.fMask & SIF_TRACKPOS) info.nTrackPos = TrackPos();
}

bool TScrollBarState::Scrollable() const {
  return page_ == 0 ? max_ > min_ : int64_t{page_} < rangeSize();
}

}  // namespace zorva
