// Enter and Backspace in a long highlighted line keep what they can of its runs and layout:
// the result equals loading the edited text afresh.
#include <gtest/gtest.h>

#include "RehighlightFixture.h"

namespace zorva {
namespace {

void setUpLists(TZorvaMemo& memo) {
  memo.getKeywords().AddKeyWord(u"while", {woWholeWordsOnly}, {fsBold}, 1, 0, clNone, 0xFF);
  memo.getKeywords().AddKeyWord(u"for", {woWholeWordsOnly}, {fsItalic}, 2, 0, clNone, 0xFF00);
  memo.getKeywords().AddKeyWord(u"ab", {}, {}, 3, 0, clNone, clNone);
  memo.getStartStopKeys().AddStartStopKey(u"/*", u"*/", {woMatchCase}, {}, 5, 0, clNone, 0x808080, false);
  memo.getStartStopKeys().AddStartStopKey(u"//", u"", {woMatchCase}, {}, 6, 0, clNone, 0x808080, true);
}

struct LongLineSplit : test::RehighlightFixture, ::testing::WithParamInterface<bool> {
  LongLineSplit() {
    for (TZorvaMemo* m : {&memo, &scratch}) {
      m->setWordWrap(GetParam());
      setUpLists(*m);
    }
  }
};

// Long enough for layout checkpoints and marks.
UnicodeString longLine() {
  UnicodeString line;
  for (int i = 0; line.size() < 40000; ++i)
    line += i % 7 == 3 ? u"x /* while ab */ " : i % 11 == 5 ? u"ab\tfor  " : u"while forab ";
  return line + u"tail // for while";
}

TEST_P(LongLineSplit, EnterAndBackspaceGiveTheRunsAndLinesOfAFreshLoad) {
  const UnicodeString text = longLine();
  // Inside a keyword, just after one, inside a comment, before a tab, and in the line comment.
  const auto find = [&](const char16_t* what, int32_t from, int32_t into) {
    return static_cast<int32_t>(text.find(what, static_cast<size_t>(from))) + into;
  };
  const int32_t places[] = {find(u"while", 30000, 2), find(u"for", 20000, 3), find(u"/* while", 35000, 5),
                            find(u"\t", 25000, 0), static_cast<int32_t>(text.size()) - 3, 1};
  for (const int32_t pos : places) {
    SCOPED_TRACE(pos);
    load(text);
    // The caret leaves layout marks around the place.
    memo.setSelStart(pos);
    memo.ScrollInView();
    edit(pos, 0, u"\r\n");
    EXPECT_TRUE(layoutMatchesFromScratch()) << "after Enter";
    edit(pos, 2, u"");
    EXPECT_TRUE(layoutMatchesFromScratch()) << "after Backspace";
    edit(pos, 1, u"\r\nfor ");
    EXPECT_TRUE(layoutMatchesFromScratch()) << "after a replacement with a break";
    memo.CheckIntegrity();
  }
}

INSTANTIATE_TEST_SUITE_P(Wrapping, LongLineSplit, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Wrapped" : "Unwrapped"; });

}  // namespace
}  // namespace zorva
