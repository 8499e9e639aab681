/*
 * Keeps untyped pointers in a vector and never deletes what they point to, so removing an entry or
 * clearing the list leaves the items to their owner. Changes by index check the index first, and
 * removal by value goes through IndexOf and Delete.
 */
#include "platform/core/List.h"

#include <algorithm>
#include <string>

#include "platform/core/Exceptions.h"

namespace zorva {

void TList::checkIndex(int index) const {
  if (index < 0 || index >= getCount()) raiseListIndexError(index);
}

int TList::Add(void* item) {
  items_.push_back(item);
  return getCount() - 1;
}

void TList::Insert(int index, void* item) {
  // Tests the range itself because checkIndex refuses index == getCount(), which here means
  // append.
  if (index < 0 || index > getCount()) raiseListIndexError(index);
  items_.insert(items_.begin() + index, item);
}

void TList::Delete(int index) {
  checkIndex(index);
  items_.erase(items_.begin() + index);
}

int TList::Remove(void* item) {
  const int index = IndexOf(item);
  if (index >= 0) Delete(index);
  return index;
}

void* TList::Extract(void* item) { return Remove(item) >= 0 ? item : nullptr; }

int TList::IndexOf(const void* item) const {
  const auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TList::Put(int index, void* item) {
  checkIndex(index);
  items_[static_cast<size_t>(index)] = item;
}

void TList::setCount(int count) {
  if (count < 0) throw EListError("List count out of bounds (" + std::to_string(count) + ")");
  items_.resize(static_cast<size_t>(count), nullptr);
}

void TList::setCapacity(int capacity) {
  if (capacity < getCount()) throw EListError("List capacity out of bounds (" + std::to_string(capacity) + ")");
  if (capacity > getCapacity()) {
    items_.reserve(static_cast<size_t>(capacity));
  } else if (capacity < getCapacity()) {
    // reserve never shrinks a vector, so the items move to a new one reserved at the smaller size
    // and the two swap buffers.
    std::vector<void*> resized;
    resized.reserve(static_cast<size_t>(capacity));
    resized.assign(items_.begin(), items_.end());
    items_.swap(resized);
  }
}

void TList::Exchange(int index1, int index2) {
  checkIndex(index1);
  checkIndex(index2);
  std::swap(items_[static_cast<size_t>(index1)], items_[static_cast<size_t>(index2)]);
}

void TList::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  checkIndex(curIndex);
  checkIndex(newIndex);
  const auto from = items_.begin() + curIndex;
  const auto to = items_.begin() + newIndex;
  // Rotating only the span between both indexes keeps the other items in order: in A B C D,
  // Move(0, 2) gives B C A D and Move(3, 1) gives A D B C.
  if (curIndex < newIndex) std::rotate(from, from + 1, to + 1);
  else std::rotate(to, from, from + 1);
}

void TList::Pack() { std::erase(items_, nullptr); }

void TList::Clear() {
  items_.clear();
  items_.shrink_to_fit();
}

void TList::Sort(const TListSortCompare& compare) {
  std::stable_sort(items_.begin(), items_.end(), [&](void* a, void* b) { return compare(a, b) < 0; });
}

}  // namespace zorva
