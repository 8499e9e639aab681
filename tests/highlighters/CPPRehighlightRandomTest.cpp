#include <gtest/gtest.h>

#include "RehighlightFixture.h"
#include "highlighters/CPPHighlighter.h"
#include "highlighters/NumberHighlighter.h"

namespace zorva {
namespace {

// The C++ highlighter with a number highlighter for "$" numbers chained below it, on both
// controls.
struct CPPRehighlightRandom : test::RehighlightFixture {
  TCPPHighlighter cpp{nullptr};
  TNumberHighlighter dollars{nullptr};

  CPPRehighlightRandom() {
    dollars.setContextNum(6);
    dollars.setSeparators(u" ,;()");
    cpp.setSubHighlighter(&dollars);
    memo.setHighlighter(&cpp);
    scratch.setHighlighter(&cpp);
  }
  ~CPPRehighlightRandom() override {
    memo.setHighlighter(nullptr);
    scratch.setHighlighter(nullptr);
  }
};

// After every random edit, incremental re-highlighting through the chain leaves the runs of
// highlighting the same text from scratch.
TEST_F(CPPRehighlightRandom, IncrementalRunsEqualRunsFromScratch) {
  static const char16_t* const pieces[] = {u"/*", u"*/", u"//", u"\"", u"\\", u"\r\n", u"int", u"for", u" ",
                                           u"#",  u"12", u"0x1F", u"$A", u"x", u"\t", u"unsigned __int64", u";"};
  editAtRandom(u"#include <x>\r\nint a = 12; /* one\r\ntwo */ if (x) // end\r\n\"str \\\" 1\" for $FF\r\n"
               u"  # define B 0x1f",
               pieces, 20270101);
}

// Splits and joins of long lines through the chain, undone and redone, leave the runs and
// lines of loading the text afresh.
TEST_F(CPPRehighlightRandom, SplitsAndJoinsLeaveTheRecordsOfAFreshLoad) {
  UnicodeString line;
  while (line.size() < 20000) line += u"int a = 12; /* c\t*/ for (x) \"s \\\" t\" $FF ";
  splitAndJoinAtRandom(u"#include <x>\r\n" + line + u"// end\r\n  # define B 0x1f " + line, 20270103);
}

}  // namespace
}  // namespace zorva
