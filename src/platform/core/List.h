// TList: an indexed list of untyped pointers.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Object.h"

namespace zorva {

// Negative, zero or positive as a sorts before, equal to or after b.
using TListSortCompare = std::function<int(void* a, void* b)>;

// Index arguments outside the list raise EListError "List index out of bounds (i)".
// Null entries are allowed; Pack removes them.
class TList : public TObject {
 public:
  const char* ClassName() const override { return "TList"; }

  int Add(void* item);
  // index may equal getCount() (append).
  void Insert(int index, void* item);
  void Delete(int index);
  // Removes the first occurrence; returns its former index, or -1.
  int Remove(void* item);
  // Removes the first occurrence and returns it; null when item is not in the list.
  void* Extract(void* item);
  int IndexOf(const void* item) const;

  void* Get(int index) const {
    if (static_cast<unsigned>(index) >= items_.size()) checkIndex(index);  // raises
    return items_[static_cast<size_t>(index)];
  }
  void Put(int index, void* item);
  void* First() const { return Get(0); }
  void* Last() const { return Get(getCount() - 1); }

  int getCount() const { return static_cast<int>(items_.size()); }
  // Growing fills with null; a negative count raises EListError "List count out of bounds (n)".
  void setCount(int count);
  int getCapacity() const { return static_cast<int>(items_.capacity()); }
  // Below getCount() raises EListError "List capacity out of bounds (n)".
  void setCapacity(int capacity);

  void Exchange(int index1, int index2);
  // Takes the item out of curIndex and inserts it so that it ends up at newIndex.
  void Move(int curIndex, int newIndex);
  void Pack();
  void Clear();
  // Stable: items that compare equal keep their order.
  void Sort(const TListSortCompare& compare);

 private:
  void checkIndex(int index) const;

  std::vector<void*> items_;
};

}  // namespace zorva
