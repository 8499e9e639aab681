// Where whole-word keywords may match when their places overlap, and re-highlighting after a
// keystroke in a long keyword-dense line.
#include <gtest/gtest.h>

#include "HighlightFixture.h"

namespace zorva {
namespace {

// The third keyword has no woMatchCase, so it also matches "axa".
struct KeywordPlaces : test::HighlightFixture {
  KeywordPlaces() {
    keyword(u"a.a", 1, {woWholeWordsOnly, woMatchCase});
    keyword(u"else", 2, {woWholeWordsOnly, woMatchCase});
    keyword(u"aXa", 3, {woWholeWordsOnly});
  }
  void expectCases(std::initializer_list<std::pair<const char16_t*, const char*>> cases) {
    for (const auto& [text, expected] : cases) {
      load(text);
      EXPECT_EQ(ctx(), expected) << toUtf8(text);
    }
  }
};

// A rejected place still hides the places that overlap it: the search goes on after it.
TEST_F(KeywordPlaces, ARejectedPlaceHidesTheOverlappingOnesWithDotADelimiter) {
  // In "xa.a.a" the place at 1 is refused because "x" stands before it, and the search goes on at
  // 4, past the "a.a" at 3 that would have been a whole word. In "a.a.a" the match at 0 hides the
  // place at 2 in the same way.
  expectCases({{u"a.a.a", "111.."},
               {u"xa.a.a", "......"},
               {u"x a.a.a", "..111.."},
               {u"elselse else", "........2222"},
               {u"axaxa axa", "......333"},
               {u"xaXaxa", "......"}});
}

TEST_F(KeywordPlaces, ARejectedPlaceHidesTheOverlappingOnesWithDotInsideWords) {
  // With the blank as the only delimiter a dot belongs to the word, so "a.a.a" is a single word
  // and no place in it is whole.
  memo.setDelimiters(TSysCharSet{' '});
  expectCases({{u"a.a a.a", "111.111"}, {u"a.a.a", "....."}, {u"xa.a.a a.a", ".......111"}});
}

struct KeystrokeInLongLine : test::HighlightFixture {
  TZorvaMemo fresh{nullptr};
  UnicodeString text;
  KeystrokeInLongLine() {
    setUpLikeMemo(fresh);
    // Both controls get the same lists, so a difference between them comes from how memo is
    // updated after an edit.
    for (TZorvaMemo* m : {&memo, &fresh}) {
      m->getKeywords().AddKeyWord(u"int", {woWholeWordsOnly, woMatchCase}, {}, 1, 0, clNone, clNone);
      m->getKeywords().AddKeyWord(u"else", {woWholeWordsOnly, woMatchCase}, {}, 2, 0, clNone, clNone);
      m->getKeywords().AddKeyWord(u"for", {woWholeWordsOnly}, {}, 3, 0, clNone, clNone);
      m->getStartStopKeys().AddStartStopKey(u"/*", u"*/", {woMatchCase}, {}, 4, 0, clNone, clNone, false);
    }
    const char16_t* words[] = {u"int ", u"else ", u"FOR ", u"x ", u"forint "};
    for (int i = 0; i < 1500; ++i) text += words[i % 5];
    load(text);
  }
  // Edits both the control and the text, then loads the text into the fresh control.
  void edit(int32_t pos, int32_t count, const UnicodeString& with) {
    HighlightFixture::edit(pos, count, with);
    text.replace(static_cast<size_t>(pos), static_cast<size_t>(count), with);
    test::loadText(fresh, text);
  }
};

TEST_F(KeystrokeInLongLine, EveryEditLeavesTheRunsOfAFreshParse) {
  const auto middle = static_cast<int32_t>(text.size() / 2);
  // The edits build on one another. The last position is the length at the start, and it is still
  // the end of the text because the earlier edits cancel out: +1 -1 +2 -2 -3 +1 +2 = 0.
  const struct {
    int32_t pos;
    int32_t count;
    const char16_t* with;
  } edits[] = {{middle, 0, u"x"}, {middle, 1, u""}, {middle + 1, 0, u"/*"}, {middle + 1, 2, u""},
               {middle - 3, 4, u" "}, {3, 0, u"e"}, {middle, 0, u"*/"}, {static_cast<int32_t>(text.size()), 0, u" int"}};
  for (const auto& e : edits) {
    edit(e.pos, e.count, e.with);
    ASSERT_EQ(ctx(), test::contexts(fresh, 0)) << e.pos << " " << toUtf8(e.with);
  }
}

// Navigators made during highlighting must be gone afterwards, or the control's list would grow
// with the keystrokes.
TEST_F(KeystrokeInLongLine, HighlightingLeavesNoNavigatorRegistered) {
  const int registered = memo.getNavigators().getCount();
  memo.ReApplyKeywords();
  memo.DoDynParse(0, 0, false);
  edit(10, 0, u"/* ");
  EXPECT_EQ(memo.getNavigators().getCount(), registered);
}

}  // namespace
}  // namespace zorva
