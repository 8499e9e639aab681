/*
 * Drops listeners and calls the remaining ones in index order. While a walk runs, a removal only
 * blanks its slot, so the slots behind it keep their indexes, and the outermost walk erases the
 * blanks.
 */
#include "control/Listeners.h"

#include <algorithm>

namespace zorva {

void TzmListeners::Remove(IzmsNotify* listener) {
  const auto found = std::find(entries_.begin(), entries_.end(), listener);
  if (found == entries_.end()) return;
  if (walks_ > 0) {
    *found = nullptr;
    holes_ = true;
  } else {
    entries_.erase(found);
  }
}

bool TzmListeners::Walk(TComponent* sender, TzmEvents events) {
  // This copy keeps the flag readable after a listener has destroyed the list.
  const std::shared_ptr<bool> alive = alive_;
  struct WalkGuard {
    TzmListeners& list;
    const std::shared_ptr<bool>& alive;
    WalkGuard(TzmListeners& l, const std::shared_ptr<bool>& a) : list(l), alive(a) { ++list.walks_; }
    ~WalkGuard() {
      if (!*alive) return;
      if (--list.walks_ == 0 && list.holes_) {
        std::erase(list.entries_, nullptr);
        list.holes_ = false;
      }
    }
  } guard(*this, alive);
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    if (IzmsNotify* listener = entries_[i]) listener->Notify(sender, events);
    if (!*alive) return false;
  }
  return true;
}

}  // namespace zorva
