#include <gtest/gtest.h>

#include <map>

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

// Highlighted lines long enough for kept layouts (with keywords cut by a split, sections
// spanning it, a line comment and strings that end at the paragraph end), and short ones.
UnicodeString longHighlightedText() {
  static const char16_t* const pieces[] = {u"if (x) ab ", u"x /* for ab */ ", u"\"str for\" ", u"abab for\tif ",
                                           u"/* one\ttwo if */", u"forab if", u"x-y "};
  UnicodeString line;
  for (size_t i = 0; line.size() < 20000; ++i) line += pieces[(i * 7 + i / 5) % std::size(pieces)];
  return u"int a; /* open\r\n" + line + u"// for if\r\nab */ if\r\n" + line + u" /* last";
}

// Splitting and joining paragraphs at random places (undone and redone too) leaves the run
// records and line records of loading the same text afresh.
// Wrapped and unwrapped: an unwrapped line's layout is kept for the halves and the whole.
TEST_F(RehighlightRandom, SplitsAndJoinsLeaveTheRecordsOfAFreshLoad) {
  for (const bool wrap : {true, false}) {
    SCOPED_TRACE(wrap ? "wrapped" : "unwrapped");
    memo.setWordWrap(wrap);
    scratch.setWordWrap(wrap);
    splitAndJoinAtRandom(longHighlightedText(), 20270102);
  }
}

// Random edits (each one undo group, or typing that continues the last one), undos and redos
// over text with style codes: every level of the history, whenever it is reached again, shows
// the text and runs it showed before; undoing everything gives the text loaded, redoing
// everything the text of the last edit. ZORVA_UNDO_SEED and ZORVA_UNDO_STEPS override the
// seed and the number of steps.
TEST_F(RehighlightRandom, UndoAndRedoReachEveryStateOfTheHistoryAgain) {
  static const char16_t* const pieces[] = {u"/*", u"*/", u"//", u"\"", u"\r\n", u"if", u" ", u"a",
                                           u"x",  u"ab", u"\x02", u"\x01", u"\x15", (u"\x02" u"b" u"\x02"), u"\r\n\r\n"};
  const uint32_t seed = test::fromEnvironment("ZORVA_UNDO_SEED", 20270101);
  const uint32_t steps = test::fromEnvironment("ZORVA_UNDO_STEPS", 300);
  memo.setStaticFormat(true);
  scratch.setStaticFormat(true);
  load(kStartText);
  struct State {
    UnicodeString text;
    std::vector<std::string> runs;
    bool operator==(const State&) const = default;
  };
  const auto now = [&] { return State{memo.getText(), test::runsOfText(memo)}; };
  std::map<int32_t, State> atLevel{{0, now()}};
  std::mt19937 random(seed);
  std::string log;
  for (uint32_t step = 0; step < steps; ++step) {
    const uint32_t kind = random() % 10;
    const int32_t levelBefore = memo.getUndoLevel(), countBefore = memo.getUndoCount();
    bool replayed = false;
    if (kind < 2 && memo.CanUndo()) {
      replayed = memo.Undo();
      log += "undo";
    } else if (kind < 4 && memo.CanRedo()) {
      replayed = memo.Redo();
      log += "redo";
    } else if (kind < 5 && memo.getSelLength() == 0) {
      log += "type at " + std::to_string(memo.getSelStart());
      memo.SetSelTextBuf(u"t");  // typing on: may extend the last entry
    } else {
      const int32_t length = memo.getCharCount();
      const int32_t pos = std::uniform_int_distribution<int32_t>(0, length)(random);
      const test::TRandomEdit e = length > 0 && random() % 3 == 0
                         ? test::TRandomEdit{pos, std::min<int32_t>(length - pos, 1 + static_cast<int32_t>(random() % 4)), u""}
                         : test::TRandomEdit{pos, 0, pieces[random() % std::size(pieces)]};
      log += quoted(e);
      memo.BeginUpdate();
      edit(e.pos, e.count, e.text);
      memo.EndUpdate();
    }
    const int32_t level = memo.getUndoLevel();
    log += " -> level " + std::to_string(level) + " of " + std::to_string(memo.getUndoCount()) + "\n";
    if (replayed) {
      ASSERT_TRUE(atLevel.count(level)) << "seed " << seed << " step " << step << "\n" << log;
      const State expected = atLevel[level], actual = now();
      const auto shown = [](const State& st) {
        std::string out;
        for (const char16_t c : st.text) out += c < 32 ? "<" + std::to_string(int{c}) + ">" : std::string(1, static_cast<char>(c));
        for (const std::string& r : st.runs) out += "\n  " + r;
        return out;
      };
      ASSERT_TRUE(expected == actual) << "seed " << seed << " step " << step << "\n" << log << "expected " << shown(expected) << "\nactual " << shown(actual);
    } else if (memo.getUndoCount() != countBefore || level != levelBefore || !(atLevel[level] == now())) {
      // (An edit may change nothing: a selection of a break's first half is empty.)
      atLevel.erase(atLevel.upper_bound(level), atLevel.end());
      atLevel[level] = now();
    }
    memo.CheckIntegrity();
  }
  while (memo.Undo()) {
  }
  EXPECT_TRUE(atLevel.at(0) == now());
  EXPECT_TRUE(runsMatchFromScratch());
  while (memo.Redo()) {
  }
  EXPECT_TRUE(atLevel.rbegin()->second == now());
  EXPECT_TRUE(runsMatchFromScratch());
}

}  // namespace
}  // namespace zorva
