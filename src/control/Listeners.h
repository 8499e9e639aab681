// A control's listener list: walked by index, safe against listeners that leave, walks
// that nest and listeners that destroy the control owning the list.
#pragma once

#include <memory>
#include <vector>

#include "control/MemoTypes.h"

namespace zorva {

class TzmListeners {
 public:
  TzmListeners() = default;
  ~TzmListeners() { *alive_ = false; }
  TzmListeners(const TzmListeners&) = delete;
  TzmListeners& operator=(const TzmListeners&) = delete;

  void Add(IzmsNotify* listener) { entries_.push_back(listener); }
  // During a walk the entry is emptied (indexes stay valid); otherwise it is removed.
  void Remove(IzmsNotify* listener);
  int Count() const { return static_cast<int>(entries_.size()); }
  bool Empty() const { return entries_.empty(); }
  IzmsNotify* Get(int index) const { return entries_[static_cast<size_t>(index)]; }
  // Calls every listener present at the start; empty entries are packed away when the
  // outermost walk ends, also when a listener throws. False when a listener destroyed the
  // list (with the control owning it): the caller must then touch nothing of that control.
  bool Walk(TComponent* sender, TzmEvents events);

 private:
  std::vector<IzmsNotify*> entries_;
  int walks_ = 0;
  bool holes_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zorva
