// The keywords of the extended highlighter set in one splice leave the runs of setting them one
// by one, as an OnKeyword handler makes it do.
#include <gtest/gtest.h>

#include <vector>

#include "HeaderRuns.h"
#include "RehighlightFixture.h"
#include "highlighters/CPPHighlighter.h"

namespace zorva {
namespace {

// The C++ highlighter on the control, one accepting every keyword through OnKeyword on the
// scratch control.
struct ExtKeywordSplice : test::RehighlightFixture {
  TCPPHighlighter spliced{nullptr};
  TCPPHighlighter oneByOne{nullptr};

  ExtKeywordSplice() {
    oneByOne.OnKeyword = [](TObject*, TZorvaNavigator*, TZorvaNavigator*, int, bool& accept) { accept = true; };
    memo.setHighlighter(&spliced);
    scratch.setHighlighter(&oneByOne);
  }
  ~ExtKeywordSplice() override {
    memo.setHighlighter(nullptr);
    scratch.setHighlighter(nullptr);
  }
};

TEST_F(ExtKeywordSplice, IncrementalSplicedRunsEqualRunsSetOneByOneFromScratch) {
  static const char16_t* const pieces[] = {u"/*", u"*/", u"//", u"\"", u"\r\n", u"int", u"for", u" ", u"#",
                                           u"12", u"x",  u"\t", u"unsigned __int64", u";", u"if(", u"return"};
  editAtRandom(u"#include <x>\r\nint a = 12; /* one\r\ntwo */ if (x) // end\r\n\"str \\\" 1\" for\r\n"
               u"  # define B 0x1f\r\nwhile (int i) return;",
               pieces, 20270102);
}

// Every record with its key lengths and collapse fields, on real sources.
TEST_F(ExtKeywordSplice, RecordsFromScratchEqualOnRealHeaders) {
  const std::vector<UnicodeString> texts = test::systemHeaders(12);
  if (texts.empty()) GTEST_SKIP() << "no headers here";
  for (size_t f = 0; f < texts.size(); ++f) {
    SCOPED_TRACE(f);
    load(texts[f]);
    test::loadText(scratch, texts[f]);
    TParagraphsList& a = memo.getIParList();
    TParagraphsList& b = scratch.getIParList();
    memo.DoDynParse(0, a.getCount() - 1, true);
    scratch.DoDynParse(0, b.getCount() - 1, true);
    ASSERT_NO_FATAL_FAILURE(test::expectSameRecords(a, b));
  }
}

}  // namespace
}  // namespace zorva
