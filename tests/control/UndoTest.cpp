/*
 * Checks the memo's undo history: how edits merge into entries, how batches form groups, how
 * limits trim the list, and how the history is written to a stream and read back. An entry keeps
 * the range its new text occupies and the text it removed, so undoing swaps the two and leaves
 * what redo needs. getUndoCount gives the entries held, including undone ones, while getUndoLevel
 * gives how many are still applied. The failure tests make a handler, an insertion or a stream go
 * wrong and then use the history again to see that it has stayed consistent.
 */
#include <gtest/gtest.h>

#include "MemoFixture.h"
#include "platform/core/Exceptions.h"
#include "text_model/ParAccessors.h"

namespace zorva {
namespace {

using test::loadText;

struct Undo : test::MemoFixture {
  // Replaces the selection, or inserts at the caret when nothing is selected; an empty text
  // deletes the selection.
  void type(const UnicodeString& text) { memo.SetSelTextBuf(text); }
  void select(int32_t start, int32_t length) {
    memo.setSelStart(start);
    memo.setSelLength(length);
  }
  std::vector<uint8_t> saved() {
    TMemoryStream s;
    memo.SaveUndo(s);
    return {s.Memory(), s.Memory() + s.getSize()};
  }
  void load(const std::vector<uint8_t>& bytes) {
    TMemoryStream s;
    s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Writing leaves the position at the end of the stream, so it has to go back to 0 before
    // LoadUndo reads.
    s.setPosition(0);
    memo.LoadUndo(s);
  }
};

TEST_F(Undo, TypingAThenBIsOneEntryInTheStream) {
  type(u"a");
  type(u"b");
  // The 13 units are 6 for the three numbers, 6 for the reserved bytes and 1 for the terminator,
  // 26 bytes in all. The typed "ab" is not stored, since the memo still holds it; the range 0 to 2
  // is enough to find it.
  const std::vector<uint8_t> expected = {
      1, 0, 0, 0,  // level
      1, 0, 0, 0,  // count
      13, 0, 0, 0,  // entry size in code units
      0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,  // start 0, stop 2, lock count 0
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // reserved
      0, 0,  // no removed text, its NUL
  };
  EXPECT_EQ(saved(), expected);
}

TEST_F(Undo, TypingRunsExtendOneEntryUntilTheCaretMoves) {
  type(u"a");
  type(u"b");
  memo.setSelStart(0);
  memo.setSelStart(2);  // away and back: a break
  type(u"c");
  EXPECT_EQ(memo.getUndoCount(), 2);
  EXPECT_TRUE(memo.Undo());
  EXPECT_EQ(memo.getText(), u"ab");
  EXPECT_TRUE(memo.Undo());
  EXPECT_EQ(memo.getText(), u"");
  EXPECT_FALSE(memo.Undo());
  EXPECT_FALSE(memo.CanUndo());

  // A caret back at the start of the last entry starts another one, so does UndoBreak.
  type(u"xy");
  memo.setSelStart(0);
  type(u"z");
  // Without the break, w typed right behind z would extend z's entry and the count would stay at
  // 2.
  memo.setUndoBreak(true);
  type(u"w");
  EXPECT_EQ(memo.getUndoCount(), 3);
}

TEST_F(Undo, ReplacingASelectionRestoresItAndRedoPutsTheChangeBack) {
  loadText(memo, u"one\r\ntwo\r\nthree");
  // The range 2 to 12 runs from the e of "one" across both breaks to the h of "three", so the edit
  // joins three paragraphs and undo has to split them again.
  select(2, 10);
  type(u"X");
  EXPECT_EQ(memo.getText(), u"onXree");
  ASSERT_EQ(memo.getUndoCount(), 1);
  const TUndoRecord r = memo.getUndoList(0);
  EXPECT_EQ(r.UndoStart, 2);
  EXPECT_EQ(r.UndoStop, 3);
  EXPECT_EQ(UnicodeString(r.UndoText), u"e\r\ntwo\r\nth");
  ASSERT_TRUE(memo.Undo());
  EXPECT_EQ(memo.getText(), u"one\r\ntwo\r\nthree");
  EXPECT_EQ(memo.getSelLength(), 0);
  EXPECT_EQ(memo.getParagraphCount(), 3);
  EXPECT_TRUE(memo.CanRedo());
  ASSERT_TRUE(memo.Redo());
  EXPECT_EQ(memo.getText(), u"onXree");
  EXPECT_FALSE(memo.CanRedo());
  EXPECT_FALSE(memo.Redo());
  memo.Undo();
  type(u"new");  // a new edit drops what could be redone
  EXPECT_FALSE(memo.CanRedo());
  memo.CheckIntegrity();
}

TEST_F(Undo, BatchesAreGroupsAndSeparateBatchesStaySeparate) {
  loadText(memo, u"abc");
  memo.BeginUpdate();
  memo.setSelStart(0);
  type(u"1");
  memo.setSelStart(4);
  type(u"2");
  memo.EndUpdate();
  memo.BeginUpdate();
  // The 3 goes in at 5, directly behind the 2, where typing would normally extend the entry. The
  // batch boundary keeps it apart, so one Undo removes the 3 and the next removes 1 and 2
  // together.
  type(u"3");  // continues where the last batch ended
  memo.EndUpdate();
  EXPECT_EQ(memo.getText(), u"1abc23");
  ASSERT_TRUE(memo.Undo());
  EXPECT_EQ(memo.getText(), u"1abc2");
  ASSERT_TRUE(memo.Undo());
  EXPECT_EQ(memo.getText(), u"abc");
  ASSERT_TRUE(memo.Redo());
  EXPECT_EQ(memo.getText(), u"1abc2");
  ASSERT_TRUE(memo.Redo());
  EXPECT_EQ(memo.getText(), u"1abc23");

  // A stream of the old form, reserved bytes zero, groups every entry of one lock depth.
  std::vector<uint8_t> bytes = saved();
  // The first entry's size field is at byte 8, after level and count. The reserved bytes start 4 +
  // 12 bytes further on, past the size and the three numbers. With a size of 13 units the next
  // entry follows 4 + 26 = 30 bytes later. Reading the low byte of the size is enough for entries
  // this small.
  for (size_t at = 8, i = 0; i < 3; ++i) {
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4 + 12), 12, 0);
    at += 4 + 2 * static_cast<size_t>(bytes[at]);
  }
  load(bytes);
  ASSERT_EQ(memo.getUndoCount(), 3);
  ASSERT_TRUE(memo.Undo());
  EXPECT_EQ(memo.getText(), u"abc");
}

TEST_F(Undo, LimitsTrimTheHistory) {
  memo.setUndoMaxLevel(2);
  for (int i = 0; i < 5; ++i) {
    // The break gives each x an entry of its own; otherwise the five would merge into one and no
    // limit would apply.
    memo.setUndoBreak(true);
    type(u"x");
  }
  EXPECT_EQ(memo.getUndoCount(), 3);
  EXPECT_EQ(memo.getUndoLevel(), 3);
  // Lowering the limit trims the existing history at once, without waiting for the next edit.
  memo.setUndoMaxLevel(1);
  EXPECT_EQ(memo.getUndoCount(), 1);

  memo.setUndoMaxLevel(0);
  EXPECT_EQ(memo.getUndoCount(), 0);
  type(u"y");
  EXPECT_FALSE(memo.CanUndo());

  // Space: each entry counts its removed text and 13; the oldest go first.
  memo.setUndoMaxLevel(-1);
  memo.setUndoMaxSpace(40);
  loadText(memo, u"0123456789");
  for (int i = 0; i < 3; ++i) {
    select(0, 5);
    type(u"abcde");  // 5 + 13 = 18 each
  }
  // Two entries take 36 of the 40 units; the third would make it 54, so the oldest is dropped.
  EXPECT_EQ(memo.getUndoCount(), 2);
  select(0, memo.getCharCount());
  memo.setUndoMaxSpace(20);
  type(u"");  // 10 + 13 = 23 > 20: the older entry goes, then the new one: nothing recorded
  EXPECT_EQ(memo.getUndoCount(), 0);
  EXPECT_EQ(memo.getText(), u"");
}

TEST_F(Undo, TheReplacementOfOnBeforeChangeIsWhatUndoAndRedoReplace) {
  memo.OnBeforeChange = [](TObject*, UnicodeString& text) {
    // Undo passes its replacement text through the handler too. Here that text is empty, and
    // without this test undoing would leave a "!" behind.
    if (!text.empty()) text += u"!";
  };
  type(u"a");
  EXPECT_EQ(memo.getText(), u"a!");
  ASSERT_TRUE(memo.Undo());
  EXPECT_EQ(memo.getText(), u"");
  ASSERT_TRUE(memo.Redo());
  // The entry holds "a!", the text as the handler had changed it. Redo inserts that and the
  // handler adds another "!", so the entry's range must grow to 3 for the next Undo to remove
  // everything.
  EXPECT_EQ(memo.getText(), u"a!!");  // the handler saw the redone text too
  ASSERT_TRUE(memo.Undo());
  EXPECT_EQ(memo.getText(), u"");  // all of it goes
  ASSERT_TRUE(memo.Redo());
  EXPECT_EQ(memo.getText(), u"a!!!");
}

TEST_F(Undo, AFailingHandlerLeavesHistoryLockAndFlagsUsable) {
  loadText(memo, u"abc");
  select(0, 1);
  type(u"X");
  bool fail = true;
  // The flag is captured by reference, so the same handler first refuses the replay and later lets
  // it through.
  memo.OnBeforeChange = [&](TObject*, UnicodeString&) {
    if (fail) throw Exception("refused");
  };
  EXPECT_THROW(memo.Undo(), Exception);
  EXPECT_EQ(memo.getText(), u"Xbc");
  EXPECT_EQ(memo.getUndoLevel(), 1);  // the entry is still there to undo
  EXPECT_TRUE(memo.CanUndo());
  fail = false;
  ASSERT_TRUE(memo.Undo());
  EXPECT_EQ(memo.getText(), u"abc");
  // The batch of the failed replay ended: the next edit runs its modification pass.
  int changes = 0;
  memo.OnChange = [&](TObject*) { ++changes; };
  type(u"z");
  EXPECT_EQ(changes, 1);
}

TEST_F(Undo, AFailedInsertionRecordsNothing) {
  loadText(memo, u"abc");
  type(u"x");
  // Undoing leaves one entry that can be redone. A successful edit would drop it, so its survival
  // shows that the failed insertion did not touch the history.
  memo.Undo();
  ParInfo* par = memo.getIParList().getParPointers(0);
  const int32_t length = GetParLength(par);
  const int32_t textLen = memo.getIParList().fTextLen;
  SetParLength(par, 2140000000);  // pretend: InsertBuf refuses before it changes anything
  memo.getIParList().fTextLen = 2140000000;
  EXPECT_THROW(type(u"y"), Exception);
  // The real lengths have to be back before anything reads the text, as the paragraph does not
  // hold that many characters.
  SetParLength(par, length);
  memo.getIParList().fTextLen = textLen;
  EXPECT_EQ(memo.getUndoLevel(), 0);
  EXPECT_EQ(memo.getUndoCount(), 1);
  EXPECT_TRUE(memo.Redo());
  EXPECT_EQ(memo.getText(), u"xabc");
}

TEST_F(Undo, SaveAndLoadKeepTheHistory) {
  loadText(memo, u"one two");
  select(0, 3);
  type(u"1");
  memo.setSelStart(memo.getCharCount());
  type(u"\r\nthree");
  // One entry is now applied and one undone, so the stream has to carry a level of 1 beside a
  // count of 2.
  memo.Undo();
  const std::vector<uint8_t> bytes = saved();
  memo.ClearUndo();
  load(bytes);
  EXPECT_EQ(memo.getUndoLevel(), 1);
  EXPECT_EQ(memo.getUndoCount(), 2);
  // Saving the loaded history gives the same bytes, so nothing was lost or reordered on the way
  // in.
  EXPECT_EQ(saved(), bytes);
  ASSERT_TRUE(memo.Undo());
  EXPECT_EQ(memo.getText(), u"one two");
  ASSERT_TRUE(memo.Redo());
  ASSERT_TRUE(memo.Redo());
  EXPECT_EQ(memo.getText(), u"1 two\r\nthree");
}

TEST_F(Undo, LoadUndoRefusesBadStreamsAndLeavesNoHistory) {
  type(u"ab");
  memo.setSelStart(0);
  type(u"c");
  // Offsets used by the patches, in little-endian bytes: level 0, count 4, then for the first
  // entry size 8, start 12, stop 16, lock count 20, reserved 24 and terminator 36. A start of 5,
  // for example, lies behind that entry's stop of 2.
  const std::vector<uint8_t> good = saved();  // two entries of 13 units
  auto with = [&](size_t at, std::initializer_list<uint8_t> patch) {
    std::vector<uint8_t> b = good;
    std::copy(patch.begin(), patch.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    return b;
  };
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"empty", {}},
      {"negative level", with(0, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"level above count", with(0, {3})},
      {"negative count", with(4, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"count beyond the stream", with(4, {0, 0, 0, 0x10})},
      {"size below 13", with(8, {12})},
      {"size beyond the stream", with(8, {0, 0, 0, 0x40})},
      {"negative start", with(12, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"stop before start", with(12, {5})},
      {"negative lock count", with(20, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"no terminator", with(36, {'x'})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A valid history goes in before each bad stream, so the zero counts afterwards show that the
    // failed load emptied it.
    load(good);
    ASSERT_EQ(memo.getUndoCount(), 2);
    EXPECT_THROW(load(c.bytes), EReadError);
    EXPECT_EQ(memo.getUndoCount(), 0);
    EXPECT_EQ(memo.getUndoLevel(), 0);
  }
}

TEST_F(Undo, LoadingTextClearsTheHistory) {
  type(u"abc");
  loadText(memo, u"new");
  EXPECT_EQ(memo.getUndoCount(), 0);
  type(u"x");
  // Clear drops the history as loading does, so the x typed before it cannot be undone either.
  memo.Clear();
  EXPECT_FALSE(memo.CanUndo());
}

}  // namespace
}  // namespace zorva
