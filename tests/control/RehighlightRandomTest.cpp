#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <sstream>

#include "HighlightFixture.h"
#include "highlighting/HighlightRuns.h"

namespace zorva {
namespace {

// What matters of a character's run: active, style, level, context, key path, colours.
std::string signature(const DynInfoRec& r) {
  if (!isDynActive(r)) return ".";
  std::ostringstream out;
  out << int{r.DynStyle} << ':' << int{r.Level} << ':' << r.Context << ':' << r.Backgnd << ':' << r.Foregnd;
  for (int i = 0; i <= std::min<int>(r.Level, kMaxDynLevel); ++i) out << ',' << r.KeyIndex[i];
  return out.str();
}

// Per paragraph: the state it starts with, then every character's run.
std::vector<std::string> runsOfText(TZorvaMemo& memo) {
  std::vector<std::string> out;
  TParagraphsList& list = memo.getIParList();
  for (int32_t p = 0; p < list.getCount(); ++p) {
    std::string line = signature(*GetStartDynAttrib(list.par(p))) + " |";
    for (int32_t i = 0; i < GetParLength(list.par(p)); ++i) line += ' ' + signature(test::attrAt(memo, p, i));
    out.push_back(line);
  }
  return out;
}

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

struct RehighlightRandom : test::HighlightFixture {
  TZorvaMemo scratch{nullptr};
  RehighlightRandom() {
    setUpLikeMemo(scratch);
    setUpLists(memo);
    setUpLists(scratch);
  }

  // Compares the runs of the control with those of the scratch control loaded with its text.
  ::testing::AssertionResult runsMatchFromScratch() {
    const UnicodeString text = memo.getText();
    test::loadText(scratch, text);
    const auto incremental = runsOfText(memo);
    const auto fromScratch = runsOfText(scratch);
    if (incremental.size() != fromScratch.size()) return ::testing::AssertionFailure() << "paragraph counts differ";
    for (size_t p = 0; p < incremental.size(); ++p)
      if (incremental[p] != fromScratch[p])
        return ::testing::AssertionFailure()
               << "paragraph " << p << ": " << test::contexts(memo, static_cast<int32_t>(p)) << " from scratch "
               << test::contexts(scratch, static_cast<int32_t>(p)) << "\n"
               << incremental[p] << "\n" << fromScratch[p] << "\n" << std::string(text.begin(), text.end());
    return ::testing::AssertionSuccess();
  }
};

constexpr const char16_t* kStartText =
    u"int a; /* one\r\ntwo */ if (x) // end\r\n\"str \\\" ing\" for\r\n\r\nab /* open\r\nmore\r\nlast";

struct Edit {
  int32_t pos;
  int32_t count;
  UnicodeString text;
};

// Shrunk from random runs: an edit ending where a section's start key begins takes that key's
// run away, and a stop key the start key had overlapped now closes the section.
TEST_F(RehighlightRandom, AStopKeyFreedByRemovingAStartKeyCloses) {
  struct Case {
    const char16_t* text;
    Edit edit;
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

// An edit as C++ source, so that a failing sequence can be pasted into a regression test.
std::string quoted(const Edit& e) {
  std::string out = "{" + std::to_string(e.pos) + ", " + std::to_string(e.count) + ", u\"";
  for (const char16_t c : e.text) {
    if (c == u'\r') out += "\\r";
    else if (c == u'\n') out += "\\n";
    else if (c == u'"' || c == u'\\') out += std::string("\\") + static_cast<char>(c);
    else out += static_cast<char>(c);
  }
  return out + "\"}";
}

uint32_t fromEnvironment(const char* name, uint32_t fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0 ? static_cast<uint32_t>(std::strtoul(value, nullptr, 10)) : fallback;
}

// After every random edit, the runs left by incremental re-highlighting are those of
// highlighting the same text from scratch. ZORVA_REHIGHLIGHT_SEED and ZORVA_REHIGHLIGHT_STEPS
// override the seed and the number of edits.
TEST_F(RehighlightRandom, IncrementalRunsEqualRunsFromScratch) {
  static const char16_t* const pieces[] = {u"/*", u"*/", u"//", u"\"", u"\\\"", u"\r\n", u"if", u"for",
                                           u" ",  u"a",  u"b",  u"*",  u"/",    u"x",    u"ab", u"\r\n\r\n"};
  const uint32_t seed = fromEnvironment("ZORVA_REHIGHLIGHT_SEED", 20240611);
  const uint32_t steps = fromEnvironment("ZORVA_REHIGHLIGHT_STEPS", 400);
  load(kStartText);
  std::mt19937 random(seed);
  std::vector<Edit> edits;
  for (uint32_t step = 0; step < steps; ++step) {
    const int32_t length = memo.getCharCount();
    const int32_t pos = std::uniform_int_distribution<int32_t>(0, length)(random);
    if (length > 0 && random() % 3 == 0)
      edits.push_back({pos, std::min<int32_t>(length - pos, 1 + static_cast<int32_t>(random() % 4)), u""});
    else
      edits.push_back({pos, 0, pieces[random() % std::size(pieces)]});
    edit(edits.back().pos, edits.back().count, edits.back().text);
    const auto matches = runsMatchFromScratch();
    if (!matches) {
      std::string sequence;
      for (const Edit& e : edits) sequence += quoted(e) + ",\n";
      FAIL() << "seed " << seed << " step " << step << ": " << matches.message() << "\nedits:\n" << sequence;
    }
    memo.CheckIntegrity();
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
  const uint32_t seed = fromEnvironment("ZORVA_UNDO_SEED", 20270101);
  const uint32_t steps = fromEnvironment("ZORVA_UNDO_STEPS", 300);
  memo.setStaticFormat(true);
  scratch.setStaticFormat(true);
  load(kStartText);
  struct State {
    UnicodeString text;
    std::vector<std::string> runs;
    bool operator==(const State&) const = default;
  };
  const auto now = [&] { return State{memo.getText(), runsOfText(memo)}; };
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
      const Edit e = length > 0 && random() % 3 == 0
                         ? Edit{pos, std::min<int32_t>(length - pos, 1 + static_cast<int32_t>(random() % 4)), u""}
                         : Edit{pos, 0, pieces[random() % std::size(pieces)]};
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
