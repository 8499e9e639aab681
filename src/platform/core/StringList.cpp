/*
 * Keeps strings with their object pointers in one vector and, while sorted_ is set, holds them in
 * CompareStrings order, which Find's binary search depends on. Operations that could break that
 * order are refused on a sorted list, and AddObject asks Find for the place instead. Edits
 * validate first, then call Changing, alter items_ and call Changed, so a refused call notifies
 * nobody.
 */
#include "platform/core/StringList.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"

namespace zorva {

namespace {
constexpr const char* kSortedListError = "Operation not allowed on sorted list";
constexpr const char* kDuplicateError = "String list does not allow duplicates";
constexpr const char* kCapacityError = "List capacity out of bounds";

// The offending value goes in parentheses, as in "List capacity out of bounds (3)".
[[noreturn]] void raiseStringListError(const char* message, int value) {
  throw EStringListError(std::string(message) + " (" + std::to_string(value) + ")");
}
}  // namespace

TStringList::~TStringList() {
  // Handlers are dropped first, so nothing that runs while the objects are deleted can reach them
  // through this list.
  OnChanging = nullptr;
  OnChange = nullptr;
  deleteObjects(items_);
}

// ---- checks and notifications

void TStringList::checkIndex(int index, int count) const {
  // count is the first invalid index. Insertion passes GetCount() + 1, which makes the position
  // just after the last item valid.
  if (index < 0 || index >= count) raiseStringListError(msg::ListIndexError, index);
}

void TStringList::checkNotSorted() const {
  if (sorted_) throw EStringListError(kSortedListError);
}

void TStringList::Changing() {
  if (getUpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::Changed() {
  if (getUpdateCount() == 0 && OnChange) OnChange(this);
}

// Changing and Changed still test the update count, so a handler runs from here only if that count
// is zero at the call.
void TStringList::SetUpdateState(bool updating) {
  if (updating) Changing();
  else Changed();
}

// Takes the vector as a parameter so that Clear can pass items already detached from the list.
// Does nothing unless the list owns its objects.
void TStringList::deleteObjects(std::vector<Item>& items) const {
  if (!ownsObjects_) return;
  for (Item& item : items) {
    delete item.object;
    item.object = nullptr;
  }
}

// ---- elements

UnicodeString TStringList::Get(int index) const {
  checkIndex(index, GetCount());
  return items_[static_cast<size_t>(index)].string;
}

void TStringList::Put(int index, const UnicodeString& s) {
  checkNotSorted();
  checkIndex(index, GetCount());
  Changing();
  items_[static_cast<size_t>(index)].string = s;
  Changed();
}

TObject* TStringList::GetObject(int index) const {
  checkIndex(index, GetCount());
  return items_[static_cast<size_t>(index)].object;
}

// Allowed on a sorted list, since the order depends on the strings alone.
void TStringList::PutObject(int index, TObject* object) {
  checkIndex(index, GetCount());
  Changing();
  items_[static_cast<size_t>(index)].object = object;
  Changed();
}

void TStringList::Insert(int index, const UnicodeString& s) { InsertObject(index, s, nullptr); }

void TStringList::InsertObject(int index, const UnicodeString& s, TObject* object) {
  checkNotSorted();
  checkIndex(index, GetCount() + 1);
  insertItem(index, s, object);
}

// Does no checks: index must lie in 0..GetCount() and, on a sorted list, be the place Find gave.
void TStringList::insertItem(int index, const UnicodeString& s, TObject* object) {
  Changing();
  items_.insert(items_.begin() + index, Item{s, object});
  Changed();
}

int TStringList::Add(const UnicodeString& s) { return AddObject(s, nullptr); }

int TStringList::AddObject(const UnicodeString& s, TObject* object) {
  int index = GetCount();
  // Find sets index even when it returns false: adding "b" to "a", "c" gives 1. An unsorted list
  // skips this, so it appends and ignores duplicates_.
  if (sorted_ && Find(s, index)) {
    // The object passed in is not stored here, so it stays with the caller.
    if (duplicates_ == TDuplicates::dupIgnore) return index;
    if (duplicates_ == TDuplicates::dupError) throw EStringListError(kDuplicateError);
  }
  insertItem(index, s, object);
  return index;
}

void TStringList::Delete(int index) {
  checkIndex(index, GetCount());
  Changing();
  TObject* object = items_[static_cast<size_t>(index)].object;
  // The item leaves the list before its object is deleted, so the object's destructor never finds
  // a dangling entry here.
  items_.erase(items_.begin() + index);
  if (ownsObjects_) delete object;
  Changed();
}

void TStringList::Clear() {
  if (items_.empty()) return;
  Changing();
  std::vector<Item> removed;
  // The list is already empty while the objects are being deleted. Clearing an empty list returns
  // earlier without notifying.
  removed.swap(items_);
  deleteObjects(removed);
  Changed();
}

void TStringList::Exchange(int index1, int index2) {
  checkNotSorted();
  checkIndex(index1, GetCount());
  checkIndex(index2, GetCount());
  Changing();
  std::swap(items_[static_cast<size_t>(index1)], items_[static_cast<size_t>(index2)]);
  Changed();
}

void TStringList::Move(int curIndex, int newIndex) {
  checkNotSorted();
  checkIndex(curIndex, GetCount());
  checkIndex(newIndex, GetCount());
  if (curIndex == newIndex) return;
  Changing();
  const auto cur = items_.begin() + curIndex;
  const auto dest = items_.begin() + newIndex;
  // From a, b, c, d, moving 0 to 2 gives b, c, a, d; moving 3 to 1 takes the other branch and
  // gives a, d, b, c.
  if (curIndex < newIndex) std::rotate(cur, cur + 1, dest + 1);
  else std::rotate(dest, cur, cur + 1);
  Changed();
}

// ---- search and order

int TStringList::CompareStrings(UnicodeView a, UnicodeView b) const {
  return caseSensitive_ ? CompareStr(a, b) : CompareText(a, b);
}

// Items before low compare less than s and those from high on do not. Seeking "c" in "a", "c",
// "c", "e" narrows high to 2, then 1, then raises low to 1, the first match.
bool TStringList::Find(UnicodeView s, int& index) const {
  int low = 0;
  int high = GetCount();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (CompareStrings(items_[static_cast<size_t>(middle)].string, s) < 0) low = middle + 1;
    else high = middle;
  }
  index = low;
  return low < GetCount() && CompareStrings(items_[static_cast<size_t>(low)].string, s) == 0;
}

int TStringList::IndexOf(UnicodeView s) const {
  if (!sorted_) return TStrings::IndexOf(s);
  int index = -1;
  return Find(s, index) ? index : -1;
}

// Goes through CompareStrings, so the order follows the current case setting and any override.
int TStringList::compareItems(TStringList& list, int index1, int index2) {
  return list.CompareStrings(list.items_[static_cast<size_t>(index1)].string,
                             list.items_[static_cast<size_t>(index2)].string);
}

void TStringList::Sort() { CustomSort(compareItems); }

void TStringList::CustomSort(const TStringListSortCompare& compare) {
  // A custom order on a sorted list would break Find, so the call is ignored.
  if (!sorted_) sortItems(compare);
}

// The order is worked out on the unchanged list, so compare always sees the original indices;
// the stable merge stays within bounds even when compare is not a consistent order.
void TStringList::sortItems(const TStringListSortCompare& compare) {
  if (items_.size() < 2) return;
  std::vector<int> order(items_.size());
  std::iota(order.begin(), order.end(), 0);
  // For "c", "a", "b" the order becomes 1, 2, 0. If compare raises, the list is untouched and
  // Changing has not been called.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
  Changing();
  std::vector<Item> sorted;
  sorted.reserve(items_.size());
  for (int index : order) sorted.push_back(std::move(items_[static_cast<size_t>(index)]));
  items_.swap(sorted);
  Changed();
}

void TStringList::setSorted(bool sorted) {
  if (sorted == sorted_) return;
  // Sorts before the flag is set, so the list is not marked sorted if sorting raises. Turning the
  // flag off leaves the items where they are.
  if (sorted) sortItems(compareItems);
  sorted_ = sorted;
}

void TStringList::setCaseSensitive(bool caseSensitive) {
  if (caseSensitive == caseSensitive_) return;
  // Set before sorting because the comparison reads it. sortItems is called directly, as Sort
  // would do nothing on a sorted list.
  caseSensitive_ = caseSensitive;
  if (sorted_) sortItems(compareItems);
}

void TStringList::setCapacity(int capacity) {
  // Also catches negative values, since the count is at least 0. A smaller capacity that still
  // fits the items does not shrink the storage.
  if (capacity < GetCount()) raiseStringListError(kCapacityError, capacity);
  items_.reserve(static_cast<size_t>(capacity));
}

}  // namespace zorva
