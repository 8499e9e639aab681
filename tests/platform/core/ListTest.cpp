/*
 * Exercises an untyped pointer list: bounds errors and their messages, insertion, packing,
 * resizing, removal, reordering and sorting. A fixture refills the list with the addresses of its
 * own four ints before each test, and a helper turns the pointers back into values, so many checks
 * compare the whole contents at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/List.h"

namespace zorva {
namespace {

class ListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int& v : values) list.Add(&v);
  }
  std::vector<int> contents() const {
    std::vector<int> out;
    // A null entry reads as -1, a value no test stores, so gaps show up in the comparisons.
    for (int i = 0; i < list.getCount(); ++i) out.push_back(list.Get(i) ? *static_cast<int*>(list.Get(i)) : -1);
    return out;
  }

  int values[4] = {10, 20, 30, 40};
  TList list;
};

TEST_F(ListTest, IndexErrorsNameTheIndex) {
  const auto expectIndexError = [](auto action, const char* message) {
    try {
      action();
      ADD_FAILURE() << "no exception for " << message;
    } catch (const EListError& e) {
      EXPECT_STREQ(e.what(), message);
    }
  };
  expectIndexError([&] { list.Get(4); }, "List index out of bounds (4)");
  expectIndexError([&] { list.Get(-1); }, "List index out of bounds (-1)");
  expectIndexError([&] { list.Put(7, nullptr); }, "List index out of bounds (7)");
  expectIndexError([&] { list.Delete(4); }, "List index out of bounds (4)");
  // Inserting at index 4, just past the last item, is legal, so 5 is the first index refused.
  expectIndexError([&] { list.Insert(5, nullptr); }, "List index out of bounds (5)");
  expectIndexError([&] { list.Exchange(0, 9); }, "List index out of bounds (9)");
  expectIndexError([&] { list.Move(0, 4); }, "List index out of bounds (4)");
  expectIndexError([] { TList().First(); }, "List index out of bounds (0)");
  // Last asks for index count - 1, which is -1 on an empty list.
  expectIndexError([] { TList().Last(); }, "List index out of bounds (-1)");
  expectIndexError([&] { list.setCount(-1); }, "List count out of bounds (-1)");
  // A capacity below the current count of 4 is refused rather than cutting items off.
  expectIndexError([&] { list.setCapacity(3); }, "List capacity out of bounds (3)");
  // The refused calls must leave the list untouched.
  EXPECT_EQ(contents(), (std::vector<int>{10, 20, 30, 40}));
}

TEST_F(ListTest, InsertAtEndAppends) {
  int extra = 50;
  list.Insert(4, &extra);
  EXPECT_EQ(list.Last(), &extra);
}

TEST_F(ListTest, PackAfterListenersNulledTheirEntries) {
  list.Put(0, nullptr);
  list.Put(2, nullptr);
  list.Add(nullptr);
  // Nulls sit at indexes 0, 2 and 4 here; the survivors close up in their old order.
  list.Pack();
  EXPECT_EQ(contents(), (std::vector<int>{20, 40}));
}

TEST_F(ListTest, SetCountGrowsWithNullAndShrinks) {
  list.setCount(6);
  EXPECT_EQ(contents(), (std::vector<int>{10, 20, 30, 40, -1, -1}));
  list.setCount(1);
  EXPECT_EQ(contents(), (std::vector<int>{10}));
  list.setCapacity(100);
  EXPECT_GE(list.getCapacity(), 100);
  // Legal now because the count has dropped to 1.
  list.setCapacity(1);
  EXPECT_EQ(list.getCapacity(), 1);
}

TEST_F(ListTest, RemoveAndExtractTakeTheFirstOccurrence) {
  // The same pointer now sits at indexes 1 and 4.
  list.Add(&values[1]);
  EXPECT_EQ(list.Remove(&values[1]), 1);
  EXPECT_EQ(contents(), (std::vector<int>{10, 30, 40, 20}));
  int absent = 0;
  EXPECT_EQ(list.Remove(&absent), -1);
  EXPECT_EQ(list.Extract(&absent), nullptr);
  EXPECT_EQ(list.Extract(&values[1]), &values[1]);
  EXPECT_EQ(contents(), (std::vector<int>{10, 30, 40}));
}

TEST_F(ListTest, MoveAndExchange) {
  // The target is the item's final index: 10 leaves index 0 and ends at index 2.
  list.Move(0, 2);
  EXPECT_EQ(contents(), (std::vector<int>{20, 30, 10, 40}));
  list.Move(3, 0);
  EXPECT_EQ(contents(), (std::vector<int>{40, 20, 30, 10}));
  list.Exchange(1, 3);
  EXPECT_EQ(contents(), (std::vector<int>{40, 10, 30, 20}));
}

TEST_F(ListTest, SortIsStable) {
  int a1 = 1, b = 2, a2 = 1;
  TList pairs;
  pairs.Add(&b);
  pairs.Add(&a1);
  pairs.Add(&a2);
  // The two ones compare as equal, so only their addresses can show which came first.
  pairs.Sort([](void* x, void* y) { return *static_cast<int*>(x) - *static_cast<int*>(y); });
  EXPECT_EQ(pairs.Get(0), &a1);
  EXPECT_EQ(pairs.Get(1), &a2);
  EXPECT_EQ(pairs.Get(2), &b);
}

}  // namespace
}  // namespace zorva
