#include "text_model/RunArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <thread>
#include <vector>

#include "text_model/ParRecords.h"

namespace zorva {
namespace {

constexpr size_t kChunk = TDynInfoArray::kChunkRuns;

// The context acts as a tag: a different number in each run makes a misplaced or doubled run show
// up in a comparison.
DynInfoRec runWithContext(int32_t context, int32_t offset = 0) {
  DynInfoRec r;
  r.DynStyle = kDynActive;
  r.Context = context;
  r.DynOffset = offset;
  return r;
}

// A plain vector of runs carrying their offsets: what the array must behave as.
using TModel = std::vector<DynInfoRec>;

void expectSame(const TDynInfoArray& runs, const TModel& model) {
  ASSERT_EQ(runs.size(), model.size());
  ASSERT_EQ(runs.empty(), model.empty());
  for (size_t i = 0; i < model.size(); ++i) {
    ASSERT_EQ(runs.Offset(i), model[i].DynOffset) << "run " << i;
    ASSERT_EQ(runs.Get(i), model[i]) << "run " << i;
    DynInfoRec stored = model[i];
    stored.DynOffset = 0;
    ASSERT_EQ(runs[i], stored) << "run " << i;  // a stored record carries no offset
  }
  // What the forward pass left cached must not mislead reads that go the other way. Testing before
  // the decrement lets the unsigned index end at 0 and copes with an empty model.
  for (size_t i = model.size(); i-- > 0;) ASSERT_EQ(runs.Offset(i), model[i].DynOffset) << "backwards, run " << i;
  // Bounds the fragmentation: 320 runs may use at most 320 / 32 + 2 = 12 chunks.
  EXPECT_LE(runs.ChunkCount(), model.size() / 32 + 2);
}

size_t modelRunsBefore(const TModel& model, int64_t offset, bool inclusive) {
  // As the offsets are ordered, the count is also the index of the first run beyond the limit.
  // Offsets 0, 4, 4, 9 with the limit 4 give 1, or 3 when inclusive.
  return static_cast<size_t>(std::count_if(model.begin(), model.end(), [&](const DynInfoRec& r) {
    return inclusive ? r.DynOffset <= offset : r.DynOffset < offset;
  }));
}

TEST(RunArray, AnEmptyArrayAnswersEveryQuery) {
  TDynInfoArray runs;
  EXPECT_TRUE(runs.empty());
  EXPECT_EQ(runs.RunsBefore(5), 0u);
  EXPECT_EQ(runs.RunsUpTo(5), 0u);
  // An index equal to the size is valid for an empty range, so none of these calls may fail or add
  // a run.
  runs.Erase(0, 0);
  runs.ShiftFrom(0, 3);
  runs.Replace(0, 0, {});
  runs.Append(TDynInfoArray(), 0, 0, 1);
  runs.Resize(0);
  EXPECT_TRUE(runs.empty());
}

TEST(RunArray, OneRunAtEveryPositionOfTheQueries) {
  TDynInfoArray runs;
  runs.Insert(0, runWithContext(7, 99), 4);  // the record's own offset field is ignored
  EXPECT_EQ(runs.Offset(0), 4);
  EXPECT_EQ(runs[0].DynOffset, 0);
  EXPECT_EQ(runs.Get(0), runWithContext(7, 4));
  EXPECT_EQ(runs.RunsBefore(4), 0u);
  EXPECT_EQ(runs.RunsUpTo(4), 1u);
  EXPECT_EQ(runs.RunsBefore(5), 1u);
  runs.SetAttributes(0, runWithContext(8, 99));
  runs.ShiftFrom(0, -4);
  EXPECT_EQ(runs.Get(0), runWithContext(8, 0));
  runs.Erase(0, 1);
  EXPECT_TRUE(runs.empty());
  EXPECT_EQ(runs.RunsBefore(9), 0u);
  runs.PushBack(runWithContext(1), 2);  // an emptied array takes runs again
  EXPECT_EQ(runs.Get(0), runWithContext(1, 2));
}

TEST(RunArray, AppendingFillsWholeChunksAndMovingLeavesTheSourceEmpty) {
  TDynInfoArray runs;
  for (size_t i = 0; i < 3 * kChunk + 1; ++i) runs.PushBack(runWithContext(static_cast<int32_t>(i)), static_cast<int32_t>(i));
  EXPECT_EQ(runs.ChunkCount(), 4u);
  // Run i lies at offset i, so exactly 2 * kChunk runs come before this offset, which falls on a
  // chunk border.
  EXPECT_EQ(runs.RunsBefore(static_cast<int32_t>(2 * kChunk)), 2 * kChunk);
  TDynInfoArray moved = std::move(runs);
  EXPECT_EQ(moved.size(), 3 * kChunk + 1);
  EXPECT_TRUE(runs.empty());  // a moved-from array is empty
}

// Edits at and across chunk borders, each checked against the model.
TEST(RunArray, SplitsMergesAndShiftsAcrossChunkBorders) {
  TDynInfoArray runs;
  TModel model;
  for (size_t i = 0; i < 2 * kChunk; ++i) {
    const auto offset = static_cast<int32_t>(2 * i);
    runs.PushBack(runWithContext(static_cast<int32_t>(i)), offset);
    model.push_back(runWithContext(static_cast<int32_t>(i), offset));
  }
  ASSERT_EQ(runs.ChunkCount(), 2u);
  const auto insert = [&](size_t at, int32_t context) {
    // The new run takes the offset of the run it pushes to the right; equal offsets still count as
    // ordered.
    runs.Insert(at, runWithContext(context), model[at].DynOffset);
    model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), runWithContext(context, model[at].DynOffset));
  };
  insert(kChunk / 2, -1);  // into a full chunk: it splits
  EXPECT_EQ(runs.ChunkCount(), 3u);
  // The split left kChunk + 1 runs ahead of the untouched second chunk, so this index is that
  // chunk's first run.
  insert(kChunk + 1, -2);  // at a chunk's start
  expectSame(runs, model);

  runs.ShiftFrom(kChunk - 3, 5);  // from inside one chunk on
  for (size_t i = kChunk - 3; i < model.size(); ++i) model[i].DynOffset += 5;
  expectSame(runs, model);

  runs.Erase(10, model.size() - 10);  // the tails of the first and the head of the last chunk
  model.erase(model.begin() + 10, model.end() - 10);
  expectSame(runs, model);
  EXPECT_EQ(runs.ChunkCount(), 1u);  // what remained merged
}

TEST(RunArray, ReplacingARangeByManyRunsKeepsChunksBounded) {
  TDynInfoArray runs;
  TModel model;
  for (int32_t i = 0; i < 10; ++i) {
    runs.PushBack(runWithContext(i), i * 1000);
    model.push_back(runWithContext(i, i * 1000));
  }
  TModel inserted;
  // The new offsets start at 3000 and must not pass run 5 at 5000, which holds while 3 * kChunk is
  // at most 2001.
  for (int32_t i = 0; i < static_cast<int32_t>(3 * kChunk); ++i) inserted.push_back(runWithContext(100 + i, 3000 + i));
  runs.Replace(3, 5, inserted);
  model.erase(model.begin() + 3, model.begin() + 5);
  model.insert(model.begin() + 3, inserted.begin(), inserted.end());
  expectSame(runs, model);
  // 3 * kChunk + 8 runs cannot fit in three chunks, so four is the tightest packing.
  EXPECT_LE(runs.ChunkCount(), 4u);
}

struct TRandomCase {
  unsigned seed;
  size_t targetSize;  // the size the edits hover around
  int32_t kinds = 0;  // distinct records the runs share; 0: each run its own
};

void PrintTo(const TRandomCase& c, std::ostream* os) {
  *os << "seed " << c.seed << ", size " << c.targetSize << ", kinds " << c.kinds;
}

class RunArrayRandom : public testing::TestWithParam<TRandomCase> {};

TEST_P(RunArrayRandom, BehavesAsAPlainVector) {
  std::mt19937 random(GetParam().seed);
  const size_t target = GetParam().targetSize;
  const auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  TDynInfoArray runs;
  TModel model;
  int32_t counter = 0;
  const int32_t kinds = GetParam().kinds;
  const auto nextContext = [&] { return kinds > 0 ? ++counter % kinds : ++counter; };
  // An offset that keeps the model ordered when placed at index at.
  const auto offsetFor = [&](size_t at) {
    const int32_t low = at > 0 ? model[at - 1].DynOffset : 0;
    const int32_t high = at < model.size() ? model[at].DynOffset : low + 20;
    return low + static_cast<int32_t>(pick(static_cast<size_t>(high - low) + 1));
  };
  for (int step = 0; step < 400; ++step) {
    const bool grow = model.size() < target;
    size_t edited = 0;  // an index the edit touched: read first, through what the edit left cached
    switch (pick(9)) {
      case 0:
      case 1: {  // one run, more often while small
        for (size_t n = grow ? 1 + pick(target / 4 + 1) : 1; n > 0; --n) {
          const size_t at = pick(model.size() + 1);
          const int32_t offset = offsetFor(at);
          const int32_t context = nextContext();
          runs.Insert(at, runWithContext(context), offset);
          model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), runWithContext(context, offset));
          edited = at;
        }
        break;
      }
      case 2: {
        for (size_t n = 1 + pick(grow ? target / 2 + 1 : 3); n > 0; --n) {
          const int32_t offset = offsetFor(model.size());
          const int32_t context = nextContext();
          runs.PushBack(runWithContext(context), offset);
          model.push_back(runWithContext(context, offset));
        }
        break;
      }
      case 3: {  // a range away, more of it while large
        const size_t from = pick(model.size() + 1);
        const size_t to = std::min(model.size(), from + pick(grow ? 8 : target / 3 + 1));
        runs.Erase(from, to);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(from), model.begin() + static_cast<std::ptrdiff_t>(to));
        edited = from;
        break;
      }
      case 4: {  // a range replaced by ordered runs
        const size_t from = pick(model.size() + 1);
        const size_t to = std::min(model.size(), from + pick(kChunk));
        const int32_t low = from > 0 ? model[from - 1].DynOffset : 0;
        const int32_t high = to < model.size() ? model[to].DynOffset : low + 50;
        std::vector<int32_t> offsets(pick(kChunk + kChunk / 2));
        for (int32_t& o : offsets) o = low + static_cast<int32_t>(pick(static_cast<size_t>(high - low) + 1));
        std::sort(offsets.begin(), offsets.end());
        TModel with;
        for (const int32_t o : offsets) with.push_back(runWithContext(nextContext(), o));
        runs.Replace(from, to, with);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(from), model.begin() + static_cast<std::ptrdiff_t>(to));
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(from), with.begin(), with.end());
        edited = from + with.size() / 2;
        break;
      }
      case 5: {  // a text edit: shift from an index, by no more than keeps the order
        const size_t from = pick(model.size() + 1);
        const int32_t room = from > 0 && from < model.size() ? model[from].DynOffset - model[from - 1].DynOffset : 0;
        const int32_t d = static_cast<int32_t>(pick(static_cast<size_t>(room) + 30)) - room;
        runs.ShiftFrom(from, d);
        for (size_t i = from; i < model.size(); ++i) model[i].DynOffset += d;
        edited = from + pick(model.size() - from + 1);
        break;
      }
      case 6: {  // one run's offset and attributes
        if (model.empty()) break;
        const size_t at = pick(model.size());
        const int32_t low = at > 0 ? model[at - 1].DynOffset : 0;
        const int32_t high = at + 1 < model.size() ? model[at + 1].DynOffset : low + 10;
        const int32_t offset = low + static_cast<int32_t>(pick(static_cast<size_t>(high - low) + 1));
        runs.SetOffset(at, offset);
        model[at].DynOffset = offset;
        model[at].Level = static_cast<int8_t>(step % 16);
        runs.SetAttributes(at, model[at]);
        edited = at;
        break;
      }
      case 7: {  // split off a tail, shifted, and moved back (as a paragraph split and a join do)
        const size_t at = pick(model.size() + 1);
        TDynInfoArray tail = runs.SplitOff(at, -5);
        TModel head(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(at));
        TModel part(model.begin() + static_cast<std::ptrdiff_t>(at), model.end());
        for (DynInfoRec& r : part) r.DynOffset -= 5;
        expectSame(runs, head);
        expectSame(tail, part);
        if (HasFatalFailure()) return;
        runs.AppendMoved(std::move(tail), 5);
        EXPECT_TRUE(tail.empty());
        edited = at;
        break;
      }
      default: {  // a copy of a part, shifted, or a cut
        if (pick(2) == 0) {
          const size_t from = pick(model.size() + 1);
          const size_t to = from + pick(model.size() - from + 1);
          TDynInfoArray copy;
          copy.Append(runs, from, to, 7);
          TModel part(model.begin() + static_cast<std::ptrdiff_t>(from), model.begin() + static_cast<std::ptrdiff_t>(to));
          for (DynInfoRec& r : part) r.DynOffset += 7;
          expectSame(copy, part);
        } else {
          const size_t n = model.size() - pick(model.size() / 4 + 1);
          runs.Resize(n);
          model.resize(n);
          edited = n > 0 ? n - 1 : 0;
        }
        break;
      }
    }
    for (const size_t i : {edited, edited - 1, edited + 1}) {
      if (i < model.size()) {
        ASSERT_EQ(runs.Get(i), model[i]) << "run " << i << " read first";
      }
    }
    expectSame(runs, model);
    if (HasFatalFailure()) return;
    for (int probe = 0; probe < 4; ++probe) {
      const int32_t at = model.empty() ? 0 : static_cast<int32_t>(pick(static_cast<size_t>(model.back().DynOffset) + 3)) - 1;
      ASSERT_EQ(runs.RunsBefore(at), modelRunsBefore(model, at, false)) << "offset " << at;
      ASSERT_EQ(runs.RunsUpTo(at), modelRunsBefore(model, at, true)) << "offset " << at;
    }
    if (!model.empty()) {  // random access after a search, as the parsers mix them
      const size_t i = pick(model.size());
      ASSERT_EQ(runs.Offset(i), model[i].DynOffset);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RunArrayRandom,
                         testing::Values(TRandomCase{1, 6}, TRandomCase{2, 40}, TRandomCase{3, 700},
                                         TRandomCase{4, 2000}, TRandomCase{5, 3 * kChunk}, TRandomCase{6, 40, 3},
                                         TRandomCase{7, 2000, 5}));

// Runs of equal attributes share one counted record: copies and edits keep the counts, and a
// record goes with the last run holding it.
TEST(RunArray, EqualRecordsAreKeptOnceAndGoWithTheirLastRun) {
  const size_t before = run_records::LiveRecords();
  {
    TDynInfoArray runs;
    for (int32_t i = 0; i < 1000; ++i) runs.PushBack(runWithContext(9000 + i % 3), i);
    EXPECT_EQ(run_records::LiveRecords(), before + 3);
    EXPECT_EQ(&runs[0], &runs[3]);  // one record
    TDynInfoArray copy = runs;
    copy.Erase(0, 600);
    runs.Resize(10);
    runs.SetAttributes(0, runWithContext(9100));
    EXPECT_EQ(run_records::LiveRecords(), before + 4);
    EXPECT_EQ(copy.Get(0), runWithContext(9000, 600));
    runs.Erase(0, 1);
    EXPECT_EQ(run_records::LiveRecords(), before + 3);
    // Put back where they were, moved, and new: each count is handed over or given back once.
    const DynInfoRec replacement[] = {runs.Get(2), runWithContext(9000, 4), runWithContext(9200, 5), runs.Get(6)};
    runs.Replace(2, 7, replacement);
    EXPECT_EQ(runs.size(), 8u);
    EXPECT_EQ(run_records::LiveRecords(), before + 4);
  }
  EXPECT_EQ(run_records::LiveRecords(), before);
}

// Replacing counts each record once per run whatever the batch: runs given back whose records
// come back elsewhere, records that go with their last run and come back under a new number.
TEST(RunArray, ReplacingCountsEachRecordOncePerRun) {
  const size_t before = run_records::LiveRecords();
  const auto runsOf = [](int32_t firstContext, size_t n, int32_t shift) {
    TModel model;
    for (size_t i = 0; i < n; ++i)
      model.push_back(runWithContext(firstContext + static_cast<int32_t>(i % 6), static_cast<int32_t>(2 * i) + shift));
    return model;
  };
  for (const size_t n : {size_t{1}, size_t{7}, kChunk, 3 * kChunk + 5}) {
    TDynInfoArray runs;
    TModel model = runsOf(9300, n, 0);
    runs.Replace(0, 0, model);  // into an empty array
    expectSame(runs, model);
    EXPECT_EQ(run_records::LiveRecords(), before + std::min<size_t>(n, 6));
    model = runsOf(9300, n, 1);  // every run moved: no count handed over
    runs.Replace(0, runs.size(), model);
    expectSame(runs, model);
    EXPECT_EQ(run_records::LiveRecords(), before + std::min<size_t>(n, 6));
    model = runsOf(9400, n, 0);  // the old records go
    runs.Replace(0, runs.size(), model);
    EXPECT_EQ(run_records::LiveRecords(), before + std::min<size_t>(n, 6));
    model = runsOf(9300, n, 0);  // and come back as new numbers
    runs.Replace(0, runs.size(), model);
    expectSame(runs, model);
    EXPECT_EQ(run_records::LiveRecords(), before + std::min<size_t>(n, 6));
    TDynInfoArray copy = runs;
    runs.Replace(0, runs.size(), {});
    expectSame(copy, model);
  }
  EXPECT_EQ(run_records::LiveRecords(), before);
}

// Four threads each editing an array of its own by edit(random, runs, model), runs made to
// behave as model; each array must end as its model.
template <typename Edit>
void expectSameOnThreads(const Edit& edit) {
  const auto work = [&edit](int32_t seed, bool* same) {
    std::mt19937 random(static_cast<unsigned>(seed));
    TDynInfoArray runs;
    TModel model;
    edit(random, runs, model);
    *same = runs.size() == model.size();
    for (size_t i = 0; *same && i < model.size(); ++i) *same = runs.Get(i) == model[i];
  };
  bool same[4] = {};
  std::vector<std::thread> threads;
  for (int32_t t = 0; t < 4; ++t) threads.emplace_back(work, t, &same[t]);
  for (std::thread& t : threads) t.join();
  for (const bool s : same) EXPECT_TRUE(s);
}

// Arrays of different threads (controls on their own threads) share the record table.
TEST(RunArray, ThreadsEditingTheirOwnArraysShareRecords) {
  expectSameOnThreads([](std::mt19937& random, TDynInfoArray& runs, TModel& model) {
    for (int step = 0; step < 20000; ++step) {
      const auto context = static_cast<int32_t>(random() % 50);
      if (model.size() > 300 || random() % 3 == 0) {
        const size_t at = random() % (model.size() + 1);
        runs.Erase(at, at + 5);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(at),
                    model.begin() + static_cast<std::ptrdiff_t>(std::min(model.size(), at + 5)));
      } else {
        const int32_t offset = model.empty() ? 0 : model.back().DynOffset + 1;
        runs.PushBack(runWithContext(context), offset);
        model.push_back(runWithContext(context, offset));
      }
    }
  });
}

// Threads replacing their arrays' runs by runs of records the others drop and take again.
TEST(RunArray, ThreadsReplacingRunsShareRecords) {
  const size_t before = run_records::LiveRecords();
  expectSameOnThreads([](std::mt19937& random, TDynInfoArray& runs, TModel& model) {
    for (int step = 0; step < 3000; ++step) {
      model.clear();
      const size_t n = random() % 40;
      for (size_t i = 0; i < n; ++i) {
        const auto context = 9500 + static_cast<int32_t>(random() % 8);
        model.push_back(runWithContext(context, static_cast<int32_t>(2 * i + random() % 2)));
      }
      runs.Replace(0, runs.size(), model);
    }
  });
  EXPECT_EQ(run_records::LiveRecords(), before);
}

}  // namespace
}  // namespace zorva
