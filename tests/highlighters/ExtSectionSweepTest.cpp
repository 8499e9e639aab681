// Paragraphs without runs get the sections of the highlighter (when only it takes part) in one
// sweep over their text; a veto handler of the application's own takes the highlighter to
// FindStart and FindStop. Both must make the same records, key lengths included.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "HeaderRuns.h"
#include "RehighlightFixture.h"
#include "highlighters/CPPHighlighter.h"

namespace zorva {
namespace {

struct ExtSectionSweep : test::RehighlightFixture {
  ~ExtSectionSweep() override {
    memo.setHighlighter(nullptr);
    scratch.setHighlighter(nullptr);
  }

  // memo sweeps with swept, scratch parses with general; both highlight text whole.
  void expectSameRuns(TZorvaHighlighter& swept, TZorvaHighlighter& general, const UnicodeString& text) {
    memo.setHighlighter(&swept);
    scratch.setHighlighter(&general);
    load(text);
    test::loadText(scratch, text);
    ASSERT_NO_FATAL_FAILURE(test::expectSameHighlighting(memo, scratch)) << std::string(text.begin(), text.end());
  }
};

// The C++ highlighter whose vetoes go through a handler of the application's: the same
// answers, through FindStart and FindStop.
void vetoThroughHandlers(TCPPHighlighter& h) {
  h.OnStart = [start = h.OnStart](TObject* s, TZorvaNavigator* a, TZorvaNavigator* b, int k, bool& accept) {
    start(s, a, b, k, accept);
  };
  h.OnStop = [stop = h.OnStop](TObject* s, TZorvaNavigator* a, TZorvaNavigator* b, int k, bool& accept) {
    stop(s, a, b, k, accept);
  };
}

// Directives after blanks and not after other text, escaped quotes and backslashes before
// them, comments of both kinds opening and closing across paragraphs, keys at paragraph ends.
TEST_F(ExtSectionSweep, CPPSectionsOfRandomTextAreThoseOfTheGeneralParser) {
  const char16_t* pieces[] = {u"\"", u"\\", u"\\\"", u"\\\\\"", u"//", u"/*", u"*/", u"/", u"*", u"#", u" #",
                              u"  ", u"\t", u"\r\n", u"\r\n", u"x", u"if", u"12", u"'", u";"};
  TCPPHighlighter swept{nullptr};
  TCPPHighlighter general{nullptr};
  vetoThroughHandlers(general);
  std::mt19937 random(20270102);
  for (int round = 0; round < 300; ++round) {
    UnicodeString text;
    for (size_t n = random() % 50; n > 0; --n) text += pieces[random() % std::size(pieces)];
    ASSERT_NO_FATAL_FAILURE(expectSameRuns(swept, general, text)) << "round " << round;
  }
}

TEST_F(ExtSectionSweep, CPPSectionsOfRealHeadersAreThoseOfTheGeneralParser) {
  const std::vector<UnicodeString> texts = test::systemHeaders(24);
  if (texts.empty()) GTEST_SKIP() << "no headers here";
  UnicodeString text;
  for (const UnicodeString& t : texts) text += t;
  TCPPHighlighter swept{nullptr};
  TCPPHighlighter general{nullptr};
  vetoThroughHandlers(general);
  expectSameRuns(swept, general, text);
}

// Random lists of the extended highlighter: positional start keys, sections ending at the
// first delimiter, entries continuing each other, the same key to open and close, and the
// entries the sweep leaves to the general parser (collapsible, of a scope, of a priority). In
// every other round the controls hold start-stop entries of their own that they do not
// apply: the highlighter's sections are numbered after them.
TEST_F(ExtSectionSweep, ExtendedSectionsOfRandomListsAreThoseOfTheGeneralParser) {
  struct TEntry {
    const char16_t* start;
    const char16_t* stop;
    TWordOptions options;
    TssOptions ssOptions;
    int16_t scope;
    int16_t priority;
  };
  const TEntry pool[] = {
      {u"/*", u"*/", {}, {}, 0, 0},
      {u"//", u"", {}, {ssoParStop}, 0, 0},
      {u"\"", u"\"", {}, {ssoParStop}, 0, 0},
      {u"$", u"", {}, {ssoDelStop}, 0, 0},
      {u"@", u"", {}, {ssoDelStop, ssoParStop}, 0, 0},
      {u"#", u"", {woFirstNonBlank}, {ssoParStop}, 0, 0},
      {u"rem", u"", {woStartPar}, {ssoParStop}, 0, 0},
      {u"begin", u"end", {woWholeWordsOnly, woFirstParWord}, {}, 0, 0},
      {u"<", u" ", {woMatchCase}, {}, 0, 0},
      {u"<", u">", {woMatchCase}, {ssoParStop}, 0, 0},
      {u"x", u"X", {}, {}, 0, 0},
      {u"{", u"}", {}, {ssoCollapsible}, 0, 0},
      {u"(", u")", {}, {}, 3, 0},
      {u"[", u"]", {}, {}, 0, 5},
  };
  const char16_t* pieces[] = {u"/*", u"*/", u"//", u"\"", u"$", u"@", u"#", u"rem", u"REM ", u"begin ", u"End",
                              u" end", u"<", u">", u" ", u"  ", u",", u".", u"x", u"X", u"{", u"}", u"(", u")",
                              u"[", u"]", u"\r\n", u"\r\n", u"a"};
  TStartStopKeyList none;
  TStartStopKeyList unapplied;
  unapplied.AddStartStopKey(u"/*", u"*/", {}, {}, 1, 0, clNone, clNone, false);
  unapplied.AddStartStopKey(u"x", u"", {}, {}, 1, 0, clNone, clNone, true);
  for (TZorvaMemo* m : {&memo, &scratch}) m->setApplyStartStopKeys(false);
  std::mt19937 random(20270103);
  for (int round = 0; round < 200; ++round) {
    for (TZorvaMemo* m : {&memo, &scratch}) m->setStartStopKeys(round % 2 != 0 ? unapplied : none);
    TExtHighlighter swept{nullptr};
    TExtHighlighter general{nullptr};
    general.OnStart = [](TObject*, TZorvaNavigator*, TZorvaNavigator*, int, bool& accept) { accept = true; };
    for (size_t n = 1 + random() % 6; n > 0; --n) {
      const TEntry& e = pool[random() % std::size(pool)];
      const auto context = static_cast<int16_t>(1 + random() % 9);
      for (TExtHighlighter* h : {&swept, &general})
        h->getStartStopKeys().AddExStartStopKey(e.start, e.stop, e.options, {}, context, e.scope, e.priority, 0,
                                                clNone, clNone, e.ssOptions);
    }
    UnicodeString text;
    for (size_t n = random() % 60; n > 0; --n) text += pieces[random() % std::size(pieces)];
    ASSERT_NO_FATAL_FAILURE(expectSameRuns(swept, general, text)) << "round " << round;
  }
}

}  // namespace
}  // namespace zorva
