// The keywords and numbers the C++ highlighter finds word by word in one walk are those of the
// general passes, which an OnKeyword handler makes it take.
#include <gtest/gtest.h>

#include <vector>

#include "HeaderRuns.h"
#include "RehighlightFixture.h"
#include "highlighters/CPPHighlighter.h"

namespace zorva {
namespace {

struct CPPWordPass : test::RehighlightFixture {
  TCPPHighlighter walked{nullptr};
  TCPPHighlighter general{nullptr};

  CPPWordPass() {
    general.OnKeyword = [](TObject*, TZorvaNavigator*, TZorvaNavigator*, int, bool& accept) { accept = true; };
    memo.setHighlighter(&walked);
    scratch.setHighlighter(&general);
  }
  ~CPPWordPass() override {
    memo.setHighlighter(nullptr);
    scratch.setHighlighter(nullptr);
  }

  // Both controls highlight text whole; every start record and run must be equal.
  void expectSameRuns(const UnicodeString& text) {
    load(text);
    test::loadText(scratch, text);
    ASSERT_NO_FATAL_FAILURE(test::expectSameHighlighting(memo, scratch));
  }
};

// Words against sections, at paragraph and text ends, numbers of each form, keywords of two
// words; then with a sub-highlighter, which takes both controls to the general passes, and
// with a keyword of a scope of its own.
TEST_F(CPPWordPass, KeywordsAndNumbersAreThoseOfTheGeneralPasses) {
  const UnicodeString text =
      u"int main(void) { return 0x1F + 12 + $FF + 0X1 + 1.5; }\r\n"
      u"/*c*/456 + 1\r\n"
      u"\"s\"789 + 1\r\n"
      u"12/*c*/ + 1\r\n"
      u"/* if */int x;\r\n"
      u"\"if\"for (;;)\r\n"
      u"int//c\r\n"
      u"  # define N 42\r\n"
      u"unsigned __int64 v; unsigned w; __int64 y;\r\n"
      u"x = a-1+b(2)[3]{4}<5>6,7;8:9.10'11'\r\n"
      u"\"open string 12\r\n"
      u"/* open\r\n"
      u"comment 12 if */ while 7\r\n"
      u"\r\n"
      u"\tcase 3: break; default: 0x; $; 12a a12 _if if_\r\n"
      u"return";
  ASSERT_NO_FATAL_FAILURE(expectSameRuns(text));
  TNumberHighlighter dollars{nullptr};
  walked.setSubHighlighter(&dollars);
  general.setSubHighlighter(&dollars);
  expectSameRuns(text);
  walked.setSubHighlighter(nullptr);
  general.setSubHighlighter(nullptr);
  // "if" in comments only (their context is 3): the walk must not pass over it there.
  for (TCPPHighlighter* h : {&walked, &general}) {
    TExtKeywordList& keywords = h->getKeywords();
    for (int k = 0; k < keywords.GetCount(); ++k)
      if (keywords.getKeywords(k) == u"if") keywords.setScope(k, 3);
  }
  expectSameRuns(text);
}

TEST_F(CPPWordPass, RealHeadersGetTheRunsOfTheGeneralPasses) {
  const std::vector<UnicodeString> texts = test::systemHeaders(24);
  if (texts.empty()) GTEST_SKIP() << "no headers here";
  UnicodeString text;
  for (const UnicodeString& t : texts) text += t;
  expectSameRuns(text);
}

}  // namespace
}  // namespace zorva
