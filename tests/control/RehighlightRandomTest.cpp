#include <gtest/gtest.h>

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
    scratch.setHostFactory(&factory);
    scratch.SetBounds(0, 0, 400, 300);
    scratch.setUpdateMode(umImmediate);
    scratch.HandleNeeded();
    setUpLists(memo);
    setUpLists(scratch);
  }
};

// After every random edit, the runs left by incremental re-highlighting are those of
// highlighting the same text from scratch.
TEST_F(RehighlightRandom, IncrementalRunsEqualRunsFromScratch) {
  static const char16_t* const pieces[] = {u"/*", u"*/", u"//", u"\"", u"\\\"", u"\r\n", u"if", u"for",
                                           u" ",  u"a",  u"b",  u"*",  u"/",    u"x",    u"ab", u"\r\n\r\n"};
  load(u"int a; /* one\r\ntwo */ if (x) // end\r\n\"str \\\" ing\" for\r\n\r\nab /* open\r\nmore\r\nlast");
  std::mt19937 random(20240611);
  UnicodeString lastText = memo.getText();
  for (int step = 0; step < 400; ++step) {
    const int32_t length = memo.getCharCount();
    const int32_t pos = std::uniform_int_distribution<int32_t>(0, length)(random);
    if (length > 0 && random() % 3 == 0) {
      const int32_t count = std::min<int32_t>(length - pos, 1 + static_cast<int32_t>(random() % 4));
      edit(pos, count, u"");
    } else {
      edit(pos, 0, pieces[random() % std::size(pieces)]);
    }
    const UnicodeString before = lastText;
    lastText = memo.getText();
    test::loadText(scratch, lastText);
    const auto incremental = runsOfText(memo);
    const auto fromScratch = runsOfText(scratch);
    ASSERT_EQ(incremental.size(), fromScratch.size());
    for (size_t p = 0; p < incremental.size(); ++p)
      ASSERT_EQ(incremental[p], fromScratch[p])
          << "step " << step << " paragraph " << p << ": " << test::contexts(memo, static_cast<int32_t>(p))
          << " from scratch " << test::contexts(scratch, static_cast<int32_t>(p)) << "\n"
          << std::string(before.begin(), before.end()) << "\n---\n" << std::string(lastText.begin(), lastText.end());
    memo.CheckIntegrity();
  }
}

}  // namespace
}  // namespace zorva
