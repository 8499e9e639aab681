// Large multi-paragraph insertions and deletions, undone and redone: the texts of many new
// paragraphs share buffers, and a shared buffer goes once no paragraph uses it.
#include <gtest/gtest.h>

#include <random>

#include "EditFixture.h"

namespace zorva {
namespace {

using test::TFakeMemo;

// Breaks stand between lines, so 0 or 1 lines give none. A line has 0 to 7 words and may be empty;
// one of the words is a surrogate pair, so units and characters differ in number.
UnicodeString randomLines(std::mt19937& random, int lines) {
  static const char16_t* words[] = {u"alpha", u" ", u"b", u"\t", u"\xD83D\xDE00", u"longer word"};
  UnicodeString t;
  for (int l = 0; l < lines; ++l) {
    if (l > 0) t += u"\r\n";
    const int n = static_cast<int>(random() % 8);
    for (int i = 0; i < n; ++i) t += words[random() % 6];
  }
  if (random() % 40 == 0) t += UnicodeString(70000, u'L');  // a paragraph longer than a shared buffer
  return t;
}

// A position not on the LF of a break.
int32_t clampToBreak(const UnicodeString& text, int32_t pos) {
  // In "a\r\nb" position 2 becomes 1, while 1 and 3 stay. The size test keeps the end of the text
  // from being used as an index.
  const auto at = static_cast<size_t>(pos);
  return pos > 0 && at < text.size() && text[at - 1] == u'\r' && text[at] == u'\n' ? pos - 1 : pos;
}

// Holds both texts, so one record serves both ways: undoing replaces Inserted.size() units at
// Start with Removed, redoing does the reverse.
struct TEdit {
  int32_t Start;
  UnicodeString Removed, Inserted;
};

// A failed ASSERT leaves this helper but not its caller, which is why the step loop asks
// HasFatalFailure.
void expectSound(TFakeMemo& memo, const UnicodeString& model, int step) {
  ASSERT_EQ(test::wholeText(memo), model) << "step " << step;
  const auto violation = FindStoreViolation(memo.Store);
  ASSERT_FALSE(violation.has_value()) << "step " << step << ": invariant " << violation->Code;
}

TEST(BulkEdit, RandomLargeEditsUndoneAndRedoneAgreeWithAPlainString) {
  std::mt19937 random(17);
  TFakeMemo memo;
  const UnicodeString original = randomLines(random, 6000);
  memo.setText(original);
  // With a single buffer the edits below would not exercise several shared ones.
  ASSERT_GT(memo.Store.fBufferList.size(), 1u);
  UnicodeString model = original;
  std::vector<TEdit> history;
  // Entries of history below level are in effect; those from level on can be redone.
  size_t level = 0;
  const auto apply = [&](int32_t start, size_t removed, const UnicodeString& inserted) {
    test::replaceRange(memo, start, start + static_cast<int32_t>(removed), inserted, false, false);
    model.replace(static_cast<size_t>(start), removed, inserted);
  };
  for (int step = 0; step < 400; ++step) {
    // Two values in eight undo, two redo and four edit. With nothing to undo, values 0 and 1 try a
    // redo, and with nothing to redo a new edit is made.
    const unsigned action = random() % 8;
    if (action < 2 && level > 0) {
      const TEdit& e = history[--level];
      apply(e.Start, e.Inserted.size(), e.Removed);
    } else if (action < 4 && level < history.size()) {
      const TEdit& e = history[level++];
      apply(e.Start, e.Removed.size(), e.Inserted);
    } else {
      const auto size = static_cast<int32_t>(model.size());
      const int32_t a = clampToBreak(model, static_cast<int32_t>(random() % static_cast<uint32_t>(size + 1)));
      const unsigned kind = random() % 4;
      // A whole-text replacement, a large range, or typing.
      const int32_t reach = kind == 0 ? size : kind == 1 ? size / 5 : 6;
      // b can't fall below a: a is never between CR and LF, so clamping takes at most one unit
      // from a b that lies beyond it.
      const int32_t b = kind == 0 ? size
                                  : clampToBreak(model, std::min(size, a + static_cast<int32_t>(random() % static_cast<uint32_t>(reach + 1))));
      const int32_t start = kind == 0 ? 0 : a;
      const UnicodeString inserted = randomLines(random, kind == 3 ? 1 + static_cast<int>(random() % 2)
                                                                    : static_cast<int>(random() % 400));
      // The removed text has to be taken from the model before apply changes it.
      TEdit e{start, model.substr(static_cast<size_t>(start), static_cast<size_t>(b - start)), inserted};
      apply(e.Start, e.Removed.size(), e.Inserted);
      // A new edit discards what could still be redone, as those positions belong to a text that
      // no longer exists.
      history.resize(level);
      history.push_back(std::move(e));
      ++level;
    }
    expectSound(memo, model, step);
    if (HasFatalFailure()) return;
  }
  // Undoing what is still in effect has to end at the loaded text, whatever path the steps took.
  while (level > 0) {
    const TEdit& e = history[--level];
    apply(e.Start, e.Inserted.size(), e.Removed);
  }
  expectSound(memo, original, -1);
}

TEST(BulkEdit, DeletingEverythingFreesTheSharedBuffersAndUndoingRefillsThem) {
  std::mt19937 random(5);
  TFakeMemo memo;
  const UnicodeString text = randomLines(random, 20000);
  memo.setText(text);
  // The size after loading is the upper limit for the refills, so buffers left over from an
  // earlier cycle would show up here.
  const size_t loaded = memo.Store.fBufferList.units();
  for (int cycle = 0; cycle < 3; ++cycle) {
    test::replaceRange(memo, 0, memo.Store.fTextLen, u"");
    EXPECT_TRUE(memo.Store.fBufferList.empty()) << "cycle " << cycle;
    test::replaceRange(memo, 0, 0, text);
    expectSound(memo, text, cycle);
    EXPECT_LE(memo.Store.fBufferList.units(), loaded) << "cycle " << cycle << ": no more than loading takes";
    EXPECT_GT(memo.Store.fBufferList.size(), 1u) << "the texts of many paragraphs share buffers";
  }
  // An edit inside a shared paragraph gives it its own buffer and leaves the others theirs.
  test::replaceRange(memo, 3, 3, u"x");
  expectSound(memo, text.substr(0, 3) + u"x" + text.substr(3), -1);
}

}  // namespace
}  // namespace zorva
