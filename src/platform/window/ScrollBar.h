// The state of one window scroll bar and its rules, shared by the backends.
#pragma once

#include <cstdint>

#include "platform/window/WindowHost.h"

namespace zorva {

class TScrollBarState {
 public:
  // Takes the fields info.fMask names, then keeps the page within 0 .. range size and the
  // position within Min .. Max - max(Page - 1, 0). Returns the position.
  int32_t Apply(const TScrollInfo& info);
  // Fills the fields info.fMask asks for.
  void Read(TScrollInfo& info) const;

  // There is something to scroll. Without it the bar is hidden, or only disabled when the
  // last Apply asked for SIF_DISABLENOSCROLL.
  bool Scrollable() const;
  bool Visible() const { return Scrollable() || disableNoScroll_; }

  int32_t Min() const { return min_; }
  int32_t Max() const { return max_; }
  uint32_t Page() const { return page_; }
  int32_t Pos() const { return pos_; }
  // Where the thumb is while the user drags it (a backend sets it; otherwise the position).
  int32_t TrackPos() const { return tracking_ ? trackPos_ : pos_; }
  void BeginTrack(int32_t trackPos) { tracking_ = true; trackPos_ = trackPos; }
  void EndTrack() { tracking_ = false; }

 private:
  int64_t rangeSize() const { return static_cast<int64_t>(max_) - min_ + 1; }

  int32_t min_ = 0;
  int32_t max_ = 0;
  uint32_t page_ = 0;
  int32_t pos_ = 0;
  int32_t trackPos_ = 0;
  bool tracking_ = false;
  bool disableNoScroll_ = false;
};

}  // namespace zorva
