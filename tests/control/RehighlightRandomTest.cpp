#include <gtest/gtest.h>

#include "RehighlightFixture.h"

namespace zorva {
namespace {

void setUpLists(TZorvaMemo& memo) {
  TKeywordList& words = memo.getKeywords();
  words.AddKeyWord(u"if", {woWholeWordsOnly}, {}, 1, 0, clNone, 0xFF);
  words.AddKeyWord(u"for", {woWholeWordsOnly}, {}, 2, 0, clNone, 0xFF00);
  words.AddKeyWord(u"ab", {}, {}, 3, 0, clNone, clNone);
  TStartStopKeyList& sections = memo.getStartStopKeys();
  sections.AddStartStopKey(u"/*", u"*/", {woMatchCase}, {}, 5, 0, clNone, 0x808080, false);
  sections.AddStartStopKey(u"//", u"", {woMatchCase}, {}, 6, 0, clNone, 0x808080, true);
  sections.AddStartStopKey(u"\"", u"\"", {woMatchCase}, {}, 0, 0, clNone, 0xFF0000, true);
  sections.AddStartStopKey(u"\\", u"\"", {woMatchCase}, {}, 7, 0, clNone, 0xFF0000, true);
}

struct RehighlightRandom : test::RehighlightFixture {
  RehighlightRandom() {
    setUpLists(memo);
    setUpLists(scratch);
  }
};

constexpr const char16_t* kStartText =
    u"int a; /* one\r\ntwo */ if (x) // end\r\n\"str \\\" ing\" for\r\n\r\nab /* open\r\nmore\r\nlast";

// Shrunk from random runs: an edit ending where a section's start key begins takes that key's
// run away, and a stop key the start key had overlapped now closes the section.
TEST_F(RehighlightRandom, AStopKeyFreedByRemovingAStartKeyCloses) {
  struct Case {
    const char16_t* text;
    test::TRandomEdit edit;
    int32_t par;
    const char* contexts;
  };
  const Case cases[] = {
      {u"/*\r\nba/*//*/for", {7, 2, u""}, 1, "555555222"},  // the stop key goes
      {u"/*a*//*/x", {3, 2, u""}, 0, "555555."},
      {u"**/a*/*/x*", {5, 0, u"/*"}, 0, ".....55555.."},  // a start key typed before one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    load(c.text);
    edit(c.edit.pos, c.edit.count, c.edit.text);
    EXPECT_EQ(test::contexts(memo, c.par), c.contexts);
    EXPECT_TRUE(runsMatchFromScratch());
  }
}

// After every random edit, the runs left by incremental re-highlighting are those of
// highlighting the same text from scratch.
TEST_F(RehighlightRandom, IncrementalRunsEqualRunsFromScratch) {
  static const char16_t* const pieces[] = {u"/*", u"*/", u"//", u"\"", u"\\\"", u"\r\n", u"if", u"for",
                                           u" ",  u"a",  u"b",  u"*",  u"/",    u"x",    u"ab", u"\r\n\r\n"};
  editAtRandom(kStartText, pieces, 20240611);
}

}  // namespace
}  // namespace zorva
