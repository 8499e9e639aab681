/*
 * Listeners may be removed while being notified: removal during a walk only leaves a null, and the
 * outermost walk erases the nulls when it ends.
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

void TzmListeners::Walk(TComponent* sender, TzmEvents events) {
  struct WalkGuard {
    TzmListeners& list;
    explicit WalkGuard(TzmListeners& l) : list(l) { ++list.walks_; }
    ~WalkGuard() {
      if (--list.walks_ == 0 && list.holes_) {
        std::erase(list.entries_, nullptr);
        list.holes_ = false;
      }
    }
  } guard(*this);
  // Taken once, so entries appended during the walk are not visited by it.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i)
    if (IzmsNotify* listener = entries_[i]) listener->Notify(sender, events);
}

}  // namespace zorva
