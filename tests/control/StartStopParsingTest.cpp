#include <gtest/gtest.h>

#include <random>

#include "HighlightFixture.h"
#include "highlighting/Highlighter.h"
#include "highlighting/HighlightRuns.h"
#include "highlighting/UpperCase.h"

namespace zorva {
namespace {

struct StartStopParsing : test::HighlightFixture {
  // Context 5 runs across paragraphs until its stop key. Context 6 has an empty stop key and ends
  // with the paragraph.
  void commentsAndLines() {
    section(u"/*", u"*/", 5);
    section(u"//", u"", 6, true);
  }
  std::vector<std::string> all() {
    std::vector<std::string> out;
    for (int32_t p = 0; p < memo.getParagraphCount(); ++p) out.push_back(ctx(p));
    return out;
  }
  using Pars = std::vector<std::string>;
};

TEST_F(StartStopParsing, StartKeysInsideSectionsOpenNothing) {
  commentsAndLines();
  load(u"a /* b // c */ d // e /* f\r\ng");
  EXPECT_EQ(all(), (Pars{"..555555555555...666666666", "."}));
}

TEST_F(StartStopParsing, ClosingACommentSpanningParagraphsRipplesOn) {
  commentsAndLines();
  load(u"x /* a\r\nb\r\nc */ y\r\nz");
  EXPECT_EQ(all(), (Pars{"..5555", "5", "5555..", "."}));
  edit(6, 0, u"*/");
  EXPECT_EQ(all(), (Pars{"..555555", ".", "......", "."}));
  edit(6, 2, u"");
  EXPECT_EQ(all(), (Pars{"..5555", "5", "5555..", "."}));
  edit(2, 2, u"");  // the start key goes
  EXPECT_EQ(all(), (Pars{"....", ".", "......", "."}));
  memo.CheckIntegrity();
}

TEST_F(StartStopParsing, DeletingAStopKeyCharacterReopensTheRest) {
  commentsAndLines();
  load(u"/* a */ b\r\nc");
  edit(5, 1, u"");
  EXPECT_EQ(all(), (Pars{"55555555", "5"}));
  edit(5, 0, u"*");
  EXPECT_EQ(all(), (Pars{"5555555..", "."}));
}

TEST_F(StartStopParsing, AStartKeyTypedAtAParagraphEndCoversTheNextParagraphs) {
  commentsAndLines();
  load(u"abc\r\ndef\r\n*/g");
  edit(3, 0, u"/*");
  EXPECT_EQ(all(), (Pars{"...55", "555", "55."}));
}

TEST_F(StartStopParsing, EntriesSharingAStartKeyContinueEachOther) {
  section(u"<", u" ", 5);
  section(u"<", u">", 6);
  section(u"<", u";", 7);  // continues nothing: the second entry continues the first
  EXPECT_EQ(memo.getStartStopKeys().GetPointer(1)->Previous, 0);
  EXPECT_EQ(memo.getStartStopKeys().GetPointer(2)->Previous, 0);
  // The first entry covers "<b " up to its stop key, the blank. The second takes over at offset 3
  // and covers "x>", with a start length of 0 because no start key of its own stands there.
  load(u"<b x> y");
  EXPECT_EQ(ctx(), "55566..");
  const DynInfoRec continuation = test::attrAt(memo, 0, 3);
  EXPECT_EQ(continuation.KeyIndex[0], SectionKeyIndex(1));
  EXPECT_EQ(continuation.StartKlen, 0);
}

TEST_F(StartStopParsing, WholeWordKeysNeedDelimiters) {
  section(u"begin", u"end", 5, false, {woMatchCase, woWholeWordsOnly});
  // "beginning" does not open and "endless" does not close. The section is "begin endless end",
  // 5+1+7+1+3 = 17 characters.
  load(u"beginning x\r\nbegin endless end y");
  EXPECT_EQ(ctx(0), "...........");
  EXPECT_EQ(ctx(1), std::string(17, '5') + "..");
}

// An entry with an empty start key stays in the list and never opens a section.
TEST_F(StartStopParsing, AnEmptyStartKeyNeverOpensASection) {
  section(u"", u"x", 7);
  section(u"/*", u"*/", 5);
  load(u"a x /* b */ c");
  EXPECT_EQ(memo.getStartStopKeys().getCount(), 2);
  EXPECT_EQ(ctx(), "....5555555..");
  edit(0, 0, u"x");
  EXPECT_EQ(ctx(), ".....5555555..");
}

// A case-insensitive key of punctuation is found in the text as it stands, and, once the
// application upper-cases by a procedure of its own, wherever that procedure makes it.
TEST_F(StartStopParsing, CaseInsensitivePunctuationKeysFollowTheUpperCasing) {
  // The procedure is global, so it has to be reset when the test ends, or later tests would
  // upper-case with it.
  struct TProcScope {
    ~TProcScope() { UserUpperCaseProc = nullptr; }
  } scope;
  section(u"<!", u"!>", 5, false, {});
  load(u"a <! b !> [! c !>");
  EXPECT_EQ(ctx(), "..5555555........");
  // Turning "[" into "<" makes "[!" match the key "<!", so the last 7 characters become a second
  // section. The memo shows this only after the rule is selected and the keywords are applied
  // again.
  UserUpperCaseProc = [](char16_t* t) {
    for (; *t != 0; ++t)
      if (*t == u'[') *t = u'<';
  };
  memo.setUpperCaseType(zmuUserDefined);
  memo.ReApplyKeywords();
  EXPECT_EQ(ctx(), "..5555555.5555555");
}

// Paragraphs without runs are parsed in one sweep over their text; with a highlighter attached
// (one that finds nothing) the general parser runs. Both must give the same records, key
// lengths included, for lists that try the sweep's cases: case-insensitive keys with letters,
// whole words, keys at a paragraph's end, entries continuing each other, a start key that
// begins others, a stop key that begins a start key, the same key to open and close.
TEST_F(StartStopParsing, TheSweepOfNewParagraphsMakesTheGeneralParsersRecords) {
  struct TEntry {
    const char16_t* start;
    const char16_t* stop;
    TWordOptions options;
    bool endAtPar;
  };
  const TEntry pool[] = {
      {u"/*", u"*/", {}, false},
      {u"//", u"", {}, true},
      {u"/", u"/", {woMatchCase}, true},
      {u"\"", u"\"", {}, true},
      {u"'", u"'", {woWholeWordsOnly}, false},
      {u"rem", u"", {}, true},
      {u"begin", u"end", {woWholeWordsOnly}, false},
      {u"<", u" ", {woMatchCase}, false},
      {u"<", u">", {woMatchCase}, true},
      {u"ab", u"a", {woMatchCase}, false},
      {u"x", u"X", {}, false},
      {u"e", u"b", {woMatchCase, woWholeWordsOnly}, true},
  };
  const char16_t* pieces[] = {u"/*", u"*/", u"//", u"/", u"\"", u"'", u"REM", u"rem ", u"begin ", u"End", u" end",
                              u"<", u">", u" ", u"ab", u"a", u"b", u"x", u"X", u"e", u"\r\n", u"\r\n", u"Be"};
  TZorvaMemo general{nullptr};
  setUpLikeMemo(general);
  TZorvaHighlighter findsNothing{nullptr};
  general.setHighlighter(&findsNothing);
  std::mt19937 random(20270101);
  for (int round = 0; round < 150; ++round) {
    TStartStopKeyList keys;
    for (size_t n = 1 + random() % 6; n > 0; --n) {
      const TEntry& e = pool[random() % std::size(pool)];
      keys.AddStartStopKey(e.start, e.stop, e.options, {}, 1 + static_cast<int32_t>(random() % 9), 0, clNone, clNone,
                           e.endAtPar);
    }
    UnicodeString text;
    for (size_t n = random() % 60; n > 0; --n) text += pieces[random() % std::size(pieces)];
    memo.setStartStopKeys(keys);
    general.setStartStopKeys(keys);
    load(text);
    test::loadText(general, text);
    memo.DoDynParse(0, memo.getParagraphCount() - 1, true);
    general.DoDynParse(0, general.getParagraphCount() - 1, true);
    TParagraphsList& swept = memo.getIParList();
    TParagraphsList& parsed = general.getIParList();
    ASSERT_EQ(swept.getCount(), parsed.getCount());
    for (int32_t p = 0; p < swept.getCount(); ++p) {
      SCOPED_TRACE(::testing::Message() << "round " << round << " paragraph " << p << ": "
                                        << std::string(text.begin(), text.end()));
      DynInfoRec a = *GetStartDynAttrib(swept.par(p));
      DynInfoRec b = *GetStartDynAttrib(parsed.par(p));
      a.DynOffset = b.DynOffset = 0;  // a start record's reference count
      EXPECT_TRUE(a == b) << "start records differ";
      const TDynInfoArray& x = GetDynArray(swept.par(p));
      const TDynInfoArray& y = GetDynArray(parsed.par(p));
      ASSERT_EQ(x.size(), y.size());
      for (size_t k = 0; k < x.size(); ++k) EXPECT_TRUE(x.Get(k) == y.Get(k)) << "run " << k;
    }
  }
  general.setHighlighter(nullptr);
}

}  // namespace
}  // namespace zorva
