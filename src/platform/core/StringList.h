// TStringList: the concrete list of strings and objects, optionally sorted.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Strings.h"

namespace zorva {

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;
// Negative, zero or positive as item index1 sorts before, with or after item index2.
using TStringListSortCompare = std::function<int(TStringList& list, int index1, int index2)>;

class TStringList : public TStrings {
 public:
  TStringList() = default;
  explicit TStringList(bool ownsObjects) : ownsObjects_(ownsObjects) {}
  ~TStringList() override;
  TStringList(const TStringList&) = delete;
  TStringList& operator=(const TStringList&) = delete;

  const char* ClassName() const override { return "TStringList"; }

  // Index errors raise EStringListError "List index out of bounds (i)"; Put, Insert,
  // Exchange and Move on a sorted list raise "Operation not allowed on sorted list".
  UnicodeString Get(int index) const override;
  int GetCount() const override { return static_cast<int>(items_.size()); }
  void Put(int index, const UnicodeString& s) override;
  TObject* GetObject(int index) const override;
  // Does not free the object it replaces, even when the list owns its objects.
  void PutObject(int index, TObject* object) override;
  void Insert(int index, const UnicodeString& s) override;
  void InsertObject(int index, const UnicodeString& s, TObject* object) override;
  // A sorted list inserts at the sorted position and applies Duplicates: dupIgnore returns
  // the index of the string already there, dupError raises EStringListError
  // "String list does not allow duplicates".
  int Add(const UnicodeString& s) override;
  int AddObject(const UnicodeString& s, TObject* object) override;
  void Delete(int index) override;
  void Clear() override;
  void Exchange(int index1, int index2) override;
  void Move(int curIndex, int newIndex) override;
  int IndexOf(UnicodeView s) const override;

  // Binary search, meaningful on a sorted list: true when s is there; index is its position
  // (the first of equal strings) or where it would be inserted.
  virtual bool Find(UnicodeView s, int& index) const;
  // Sorting leaves a sorted list alone; the order of equal items is kept.
  virtual void Sort();
  virtual void CustomSort(const TStringListSortCompare& compare);

  bool getSorted() const { return sorted_; }
  void setSorted(bool sorted);
  TDuplicates getDuplicates() const { return duplicates_; }
  void setDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
  bool getCaseSensitive() const { return caseSensitive_; }
  // Re-sorts a sorted list under the new comparison.
  void setCaseSensitive(bool caseSensitive);
  // An owning list deletes its objects on Delete, Clear and destruction.
  bool getOwnsObjects() const { return ownsObjects_; }
  void setOwnsObjects(bool ownsObjects) { ownsObjects_ = ownsObjects; }
  int getCapacity() const { return static_cast<int>(items_.capacity()); }
  // Reserves room for at least capacity items; less than Count raises EStringListError
  // "List capacity out of bounds (n)".
  void setCapacity(int capacity);

  // Fired around every change, but not while an update is open: then OnChanging fires at the
  // outermost BeginUpdate and OnChange at the outermost EndUpdate.
  std::function<void(TObject* sender)> OnChanging;
  std::function<void(TObject* sender)> OnChange;

 protected:
  virtual void Changing();
  virtual void Changed();
  void SetUpdateState(bool updating) override;
  // Exact when CaseSensitive, else without regard to ASCII case.
  int CompareStrings(UnicodeView a, UnicodeView b) const override;

 private:
  struct Item {
    UnicodeString string;
    TObject* object = nullptr;
  };

  void checkIndex(int index, int count) const;
  void checkNotSorted() const;
  void insertItem(int index, const UnicodeString& s, TObject* object);
  void sortItems(const TStringListSortCompare& compare);
  static int compareItems(TStringList& list, int index1, int index2);
  void deleteObjects(std::vector<Item>& items) const;

  std::vector<Item> items_;
  bool sorted_ = false;
  TDuplicates duplicates_ = TDuplicates::dupIgnore;
  bool caseSensitive_ = false;
  bool ownsObjects_ = false;
};

}  // namespace zorva
