/*
 * Checks the paragraph store from the single record up to the list and its integrity checker. A
 * record starts compact and turns extended once a value no longer fits, so the first tests drive
 * the setters and watch both the form and the values read back. The list tests then cover chunked
 * capacity, text buffers, pending ranges and renumbering, partly against a plain vector that
 * receives the same edits. The last test damages freshly loaded stores and expects the checker to
 * name the damage. Tests that work on a bare record call FreeParResources themselves, as no list
 * releases it for them.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/core/Exceptions.h"
#include "text_model/DynRecords.h"
#include "text_model/LinesList.h"
#include "text_model/StoreFixture.h"

namespace zorva {
namespace {

using test::expectValid;
using test::loadBytes;

TEST(ParagraphRecord, LengthSwitchesToExtendedAtTheCompactLimit) {
  ParInfo par;
  SetParLength(&par, 65534);
  EXPECT_FALSE(par.extended());
  EXPECT_EQ(GetParLength(&par), 65534);
  // 65535 (0xFFFF) already needs the extended form, so a compact record tops out at 65534; the
  // integrity test below relies on this when it plants 0xFFFF in a compact record and expects a
  // violation.
  SetParLength(&par, 65535);
  EXPECT_TRUE(par.extended());
  EXPECT_EQ(GetParLength(&par), 65535);
  // Changing the length does not re-wrap the lines: Stop stays at the previous length, 65534, one
  // short of the new one, until a caller sets the first line again.
  EXPECT_EQ(GetFirstLine(&par).Stop, 65534) << "the first line is carried over as it was";
  FreeParResources(&par);
}

// What counts is whether the value fits the compact form, not which setter ran. Zero is not
// "unset" for a background: 0 is black and extends, while -1 and clNone leave the record compact.
TEST(ParagraphRecord, WhatExtendsACompactParagraph) {
  struct Case {
    const char* what;
    void (*change)(ParInfo*);
    bool extends;
  };
  const Case cases[] = {
      {"no background (-1)", [](ParInfo* p) { zmsSetParBackgnd(p, -1); }, false},
      {"no background (clNone)", [](ParInfo* p) { zmsSetParBackgnd(p, clNone); }, false},
      {"black background", [](ParInfo* p) { zmsSetParBackgnd(p, 0); }, true},
      {"text colour", [](ParInfo* p) { zmsSetParForegnd(p, 255); }, true},
      {"empty start attributes", [](ParInfo* p) { SetStartAttrib(p, {}); }, false},
      {"bold start attributes", [](ParInfo* p) { SetStartAttrib(p, {zfsBold}); }, true},
      {"fitting first line", [](ParInfo* p) { SetFirstLine(p, CompactFirstLine(5, 300)); }, false},
      {"JustifyStart below length",
       [](ParInfo* p) {
         // Length, Stop and width all fit here, so JustifyStart = 2 in a line of 5 is the one
         // value that forces the extended form.
         LineInfo l = CompactFirstLine(5, 300);
         l.JustifyStart = 2;
         SetFirstLine(p, l);
       },
       true},
      {"width above 65535", [](ParInfo* p) { SetFirstLine(p, CompactFirstLine(5, 70000)); }, true},
      {"no runs", [](ParInfo* p) { SetDynCount(p, 0); }, false},
      {"one run (kept beside the record)", [](ParInfo* p) { SetDynCount(p, 1); }, false},
      {"inactive start record", [](ParInfo* p) { SetStartDynAttrib(p, DefaultDynInfo(), true); }, false},
  };
  for (const Case& c : cases) {
    ParInfo par;
    // The length matches the 5 passed to CompactFirstLine in the table; with another length a
    // first line could extend the record for a reason the case does not name.
    SetParLength(&par, 5);
    c.change(&par);
    EXPECT_EQ(par.extended(), c.extends) << c.what;
    // Switching form must not lose the length, so it is read back for compact and extended results
    // alike.
    EXPECT_EQ(GetParLength(&par), 5) << c.what;
    FreeParResources(&par);
  }
}

TEST(ParagraphRecord, LineZeroOfACompactParagraphReadsAlikeThroughEveryAccessor) {
  ParInfo par;
  SetParLength(&par, 7);
  SetFirstLine(&par, CompactFirstLine(7, 123));
  TLinesList lines;
  // The lines list works directly on the record it points at: setCount below changes par itself,
  // and par must outlive its use through the list.
  lines.LLPar = &par;
  EXPECT_EQ(lines.getCount(), 1);
  EXPECT_EQ(lines.GetItem(0), GetFirstLine(&par));
  EXPECT_EQ(lines.GetItem(0).LineWidth, 123);
  EXPECT_THROW(lines.GetLinesPointer(1), ERangeError);
  EXPECT_THROW(lines.GetLinesPointer(-1), ERangeError);
  // A compact record has room for one line, so asking for three extends it; line zero must come
  // across with its width of 123.
  lines.setCount(3);
  EXPECT_TRUE(par.extended());
  EXPECT_EQ(lines.getCount(), 3);
  EXPECT_EQ(lines.GetItem(0).LineWidth, 123);
  // Add returns the index of the new line: with three lines present, that is 3.
  EXPECT_EQ(lines.Add(LineInfo{}), 3);
  FreeParResources(&par);
}

TEST(ParagraphRecord, StartRecordInstalledOverItselfStaysAlive) {
  ParInfo par;
  DynInfoRec active;
  active.DynStyle = kDynActive;
  active.Context = 42;
  // With true as the last argument the record is copied, so the local one stays the caller's. With
  // false, as below, the pointer itself is installed.
  SetStartDynAttrib(&par, &active, true);
  DynInfoRec* counted = GetStartDynAttrib(&par);
  ASSERT_NE(counted, &active);
  // In an installed start record DynOffset holds the number of holders, not a text offset.
  // Reinstalling the same record must leave it at 1: neither 2, which would leak it, nor 0, which
  // would free it.
  EXPECT_EQ(counted->DynOffset, 1);
  SetStartDynAttrib(&par, counted, false);  // the record in force: must not be freed first
  EXPECT_EQ(GetStartDynAttrib(&par), counted);
  EXPECT_EQ(counted->DynOffset, 1);
  EXPECT_EQ(counted->Context, 42);
  // Null removes the start record, and the getter then answers with the shared default instead of
  // null. The pointer in counted must not be read from here on.
  SetStartDynAttrib(&par, nullptr, false);
  EXPECT_EQ(GetStartDynAttrib(&par), DefaultDynInfo());
  FreeParResources(&par);
}

// Capacity moves in whole chunks: a request for 4 gives 1260, and a count of 3 * 1260 + 1 = 3781
// needs four chunks, 5040 records. Lowering the count gives no chunk back; setCapacity does, but
// stops at the chunks the count needs.
TEST(ParagraphsList, ChunkCapacityRules) {
  TParagraphsList list;
  constexpr int32_t perChunk = TParagraphsList::kRecordsPerChunk;
  EXPECT_EQ(perChunk, 1260);
  list.setCapacity(4);
  EXPECT_EQ(list.getCapacity(), perChunk);
  list.setCount(perChunk * 3 + 1);
  EXPECT_EQ(list.getCapacity(), perChunk * 4);
  list.setCount(1);
  EXPECT_EQ(list.getCapacity(), perChunk * 4) << "shrinking the count keeps the chunks";
  list.setCount(perChunk * 2);
  list.setCapacity(1);
  EXPECT_EQ(list.getCapacity(), perChunk * 2) << "capacity never drops below the count";
  EXPECT_NO_THROW(list.getParPointers(perChunk * 2 - 1));
  EXPECT_THROW(list.getParPointers(list.getCount()), ERangeError);
  EXPECT_THROW(list.getParPointers(-1), ERangeError);
  // A negative count is taken as zero rather than refused, unlike a negative index, which throws.
  list.setCount(-5);
  EXPECT_EQ(list.getCount(), 0);
}

TEST(ParagraphsList, CleanUpEmptiesTheStore) {
  TParagraphsList list;
  loadBytes(list, "one\r\ntwo\r\nthree");
  // One paragraph gets its own buffer and another an extended record, so that CleanUp meets both
  // kinds of per-record resource.
  MakeOwnTextBuffer(&list, 1, nullptr);
  zmsSetParBackgnd(list.getParPointers(2), 0);
  list.CleanUp();
  EXPECT_EQ(list.getCount(), 0);
  EXPECT_EQ(list.fTextLen, 0);
  EXPECT_EQ(list.fTrueLineCount, 0);
  EXPECT_EQ(list.fVisibleLineCount, 0);
  // The stop index is inclusive, so -1, below any start, means that no paragraph is queued.
  EXPECT_EQ(list.fUpdateStopPar, -1);
  EXPECT_TRUE(list.fBufferList.empty());
  EXPECT_EQ(list.getCapacity(), TParagraphsList::kRecordsPerChunk);
}

TEST(ParagraphsList, OwnTextBufferCopiesTextAndLeavesTheSharedOne) {
  TParagraphsList list;
  loadBytes(list, "abc\n\nxyz");
  const char16_t* shared = list.getParPointers(0)->ParText;
  MakeOwnTextBuffer(&list, 0, nullptr);
  MakeOwnTextBuffer(&list, 1, nullptr);
  const ParInfo* p0 = list.getParPointers(0);
  const char16_t* own = p0->ParText;  // records are packed: copy fields before binding references
  EXPECT_NE(own, shared);
  EXPECT_EQ(test::parText(list, 0), u"abc");
  EXPECT_EQ(own[3], 0);
  const char16_t* empty = list.getParPointers(1)->ParText;
  EXPECT_EQ(empty, nullptr) << "an empty paragraph gets no buffer";
  // The flag is set even though no buffer exists, so it does not promise a non-null ParText.
  EXPECT_TRUE(list.getParPointers(1)->ParState.contains(zmpOwnTextBuffer));
  EXPECT_EQ(shared[0], u'a');
  expectValid(list);
}

TEST(ParagraphsList, ExtendModsWidensThePendingRange) {
  TParagraphsList list;
  loadBytes(list, "a\nb\nc\nd\ne");
  list.fModStartPar = 0;
  list.fModStopPar = -1;  // nothing pending
  list.fLastStartStopParsed = 4;
  list.fNoCompleteFormat = true;
  list.ExtendMods(3, 0, 3);
  EXPECT_EQ(list.fModStartPar, 3);
  // Each loaded paragraph has one line, so line numbers equal paragraph indexes here.
  EXPECT_EQ(list.fModStartLine, 3);
  EXPECT_EQ(list.fModStopPar, 3);
  // Parsing falls back to the paragraph before the first changed one: 3 - 1 = 2, down from 4.
  EXPECT_EQ(list.fLastStartStopParsed, 2);
  EXPECT_FALSE(list.fNoCompleteFormat);
  list.ExtendMods(4, 0, 4);
  EXPECT_EQ(list.fModStartPar, 3);
  EXPECT_EQ(list.fModStopPar, 4);
  // The range only widens: start drops from 3 to 1, while the stop of 4 survives a change that
  // ends earlier.
  list.ExtendMods(1, 0, 2);
  EXPECT_EQ(list.fModStartPar, 1);
  EXPECT_EQ(list.fModStartLine, 1);
  EXPECT_EQ(list.fModStopPar, 4);
}

TEST(ParagraphsList, MarkUnformattedQueuesEverything) {
  TParagraphsList list;
  loadBytes(list, "a\nb\nc");
  for (int32_t i = 0; i < list.getCount(); ++i) list.getParPointers(i)->ParState.include(zmpFormatted);
  list.MarkUnformatted();
  for (int32_t i = 0; i < list.getCount(); ++i) EXPECT_FALSE(list.getParPointers(i)->ParState.contains(zmpFormatted));
  EXPECT_EQ(list.fUpdateStartPar, 0);
  EXPECT_EQ(list.fUpdateStopPar, 2);
}

// Renumbering, inserts and deletes against a plain model of each record's numbers and
// identity, across many chunks: single records, runs, and runs of whole chunks and more.
TEST(ParagraphsList, RenumberingInsertsAndDeletesKeepEveryRecord) {
  constexpr int32_t perChunk = TParagraphsList::kRecordsPerChunk;
  struct Model {
    int32_t offset, line;
    uint16_t id;
  };
  TParagraphsList list;
  std::vector<Model> model;
  uint16_t nextId = 0;
  // Resets the slot and gives it fresh numbers and an id. The reset comes first because it
  // overwrites the whole record; the id sits in LineWidth, which nothing else here touches, so it
  // shows whether a record moved intact.
  const auto record = [&](int32_t i, int32_t offset, int32_t line) {
    ParInfo* p = list.par(i);
    *p = ParInfo{};
    p->Compact.LineWidth = nextId;
    list.setStartOffset(i, offset);
    list.setStartLine(i, line);
    return Model{offset, line, nextId++};
  };
  // Ends at 4 * 1260 + 17 = 5057 records, so the fifth chunk is only partly filled when the edits
  // begin.
  for (int32_t i = 0; i < perChunk * 4 + 17; ++i) {
    list.setCount(i + 1);
    model.push_back(record(i, i * 3, i));
  }
  // The fixed seed makes a failing step number repeatable.
  std::mt19937 random(7);
  const auto upTo = [&](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n + 1)); };
  for (int step = 0; step < 300; ++step) {
    const auto count = static_cast<int32_t>(model.size());
    const int32_t at = upTo(count);
    const int kind = static_cast<int>(random() % 4);
    // Mostly one or a few records; now and then more than a chunk.
    const int32_t size = random() % 8 == 0 ? upTo(perChunk * 3) : upTo(3);
    if (kind == 0 && at < count) {
      const int32_t dOff = upTo(2000) - 1000, dLine = upTo(20) - 10;
      list.UpdateOffsetsLines(at, dOff, dLine);
      for (auto it = model.begin() + at; it != model.end(); ++it) it->offset += dOff, it->line += dLine;
    } else if (kind == 1 || kind == 2) {
      list.InsertElements(at, size);
      std::vector<Model> fresh;
      // The numbers need not ascend: this test compares stored values only and never runs the
      // integrity check.
      for (int32_t k = 0; k < size; ++k) fresh.push_back(record(at + k, upTo(100000), upTo(1000)));
      model.insert(model.begin() + at, fresh.begin(), fresh.end());
    } else {
      // Clamped to the records left. A kind 0 step with at == count also lands here, with n = 0,
      // so an empty delete at the very end must be accepted.
      const int32_t n = std::min(size, count - at);
      list.DeleteElements(at, n);
      model.erase(model.begin() + at, model.begin() + at + n);
    }
    // Has to stop the test on a mismatch, since the loop below indexes the model up to the list's
    // count.
    ASSERT_EQ(list.getCount(), static_cast<int32_t>(model.size()));
    int32_t wrong = 0;
    while (wrong < list.getCount() && list.par(wrong)->Compact.LineWidth == model[static_cast<size_t>(wrong)].id &&
           list.getStartOffset(wrong) == model[static_cast<size_t>(wrong)].offset &&
           list.getStartLine(wrong) == model[static_cast<size_t>(wrong)].line)
      ++wrong;
    ASSERT_EQ(wrong, list.getCount()) << "the first wrong record after step " << step;
  }
  const ParInfo copy = list.GetItem(list.getCount() - 1);
  list.SetItem(0, copy);
  EXPECT_EQ(list.getStartOffset(0), model.back().offset) << "a record copy carries its true numbers";
  list.setCount(0);
}

TEST(ParagraphsList, InsertAndDeleteCheckTheirRange) {
  TParagraphsList list;
  list.setCount(3);
  // Inserting at the count itself is allowed, so 4 is the first bad position for three records.
  // Deleting two from index 2 would reach 4, and a refused call must leave the count alone.
  EXPECT_THROW(list.InsertElements(4, 1), ERangeError);
  EXPECT_THROW(list.InsertElements(-1, 1), ERangeError);
  EXPECT_THROW(list.DeleteElements(2, 2), ERangeError);
  EXPECT_THROW(list.DeleteElements(-1, 1), ERangeError);
  EXPECT_EQ(list.getCount(), 3);
  list.setCount(0);
}

TEST(StoreIntegrity, FindsEachBrokenInvariant) {
  struct Case {
    const char* code;
    void (*breakIt)(TParagraphsList&);
  };
  const Case cases[] = {
      {"1", [](TParagraphsList& l) { l.setStartLine(1, 5); }},
      {"2", [](TParagraphsList& l) { l.setStartOffset(2, 1); }},
      {"3", [](TParagraphsList& l) {
         // The line now starts at character 1, leaving character 0 of the paragraph outside its
         // lines.
         LineInfo line = CompactFirstLine(1, 0);
         line.Start = 1;
         SetFirstLine(l.getParPointers(0), line);
       }},
      {"4", [](TParagraphsList& l) { SetFirstLine(l.getParPointers(0), CompactFirstLine(0, 0)); }},
      {"5", [](TParagraphsList& l) { l.fTextLen += 1; }},
      {"6", [](TParagraphsList& l) { l.fVisibleLineCount += 1; }},
      {"6.01", [](TParagraphsList& l) { l.fTrueLineCount -= 1; }},
      {"7", [](TParagraphsList& l) { l.getParPointers(1)->BlockState = TBlockStates::fromBits(1); }},
      {"compact", [](TParagraphsList& l) { l.getParPointers(2)->Compact.ParLength = 0xFFFF; }},
  };
  for (const Case& c : cases) {
    TParagraphsList list;
    loadBytes(list, "aa\nbb\ncc");
    // The store must pass before it is damaged, otherwise the code found afterwards might not come
    // from breakIt. Each case loads its own list for the same reason.
    ASSERT_FALSE(FindStoreViolation(list).has_value());
    c.breakIt(list);
    const auto violation = FindStoreViolation(list);
    ASSERT_TRUE(violation.has_value()) << c.code;
    EXPECT_EQ(violation->Code, c.code);
  }
}

}  // namespace
}  // namespace zorva
