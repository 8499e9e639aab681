// A selection set aside while an edit is made at the caret: its ends follow the edit as
// navigators of the control, and a column block keeps its columns relative to its ends.
#pragma once

#include <cstdint>

#include "text_model/Navigator.h"

namespace zorva {

class TKeptSelection {
 public:
  // Navigators of memo on the selection's ends.
  TKeptSelection(TComponent* memo, const TZorvaNavigator& start, const TZorvaNavigator& stop)
      : start_(memo), stop_(memo) {
    start_.Assign(start);
    stop_.Assign(stop);
  }
  // A column block: its start and stop columns less the columns of the selection's ends.
  void KeepBlock(int32_t startColOffset, int32_t stopColOffset) {
    block_ = true;
    startColOffset_ = startColOffset;
    stopColOffset_ = stopColOffset;
  }
  // Puts the selection's ends back where the edit left the kept ones.
  void Restore(TZorvaNavigator& start, TZorvaNavigator& stop) const {
    start.setPos(start_.getPos());
    stop.setPos(stop_.getPos());
  }
  bool Block() const { return block_; }
  int32_t StartColOffset() const { return startColOffset_; }
  int32_t StopColOffset() const { return stopColOffset_; }

 private:
  TZorvaNavigator start_;
  TZorvaNavigator stop_;
  bool block_ = false;
  int32_t startColOffset_ = 0;
  int32_t stopColOffset_ = 0;
};

}  // namespace zorva
