// The keywords of the extended highlighter set in one splice leave the runs of setting them one
// by one, as an OnKeyword handler makes it do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (auto it = std::filesystem::directory_iterator("/usr/include", error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error))
    if (it->is_regular_file() && it->path().extension() == ".h") files.push_back(it->path());
  if (files.empty()) GTEST_SKIP() << "no headers here";
  std::sort(files.begin(), files.end());
  files.resize(std::min<size_t>(files.size(), 12));
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const UnicodeString text(bytes.begin(), bytes.end());
    load(text);
    test::loadText(scratch, text);
    TParagraphsList& a = memo.getIParList();
    TParagraphsList& b = scratch.getIParList();
    memo.DoDynParse(0, a.getCount() - 1, true);
    scratch.DoDynParse(0, b.getCount() - 1, true);
    ASSERT_EQ(a.getCount(), b.getCount());
    for (int32_t p = 0; p < a.getCount(); ++p) {
      const TDynInfoArray& x = GetDynArray(a.par(p));
      const TDynInfoArray& y = GetDynArray(b.par(p));
      ASSERT_EQ(*GetStartDynAttrib(a.par(p)), *GetStartDynAttrib(b.par(p))) << "paragraph " << p;
      ASSERT_EQ(x.size(), y.size()) << "paragraph " << p;
      for (size_t i = 0; i < x.size(); ++i) ASSERT_EQ(x.Get(i), y.Get(i)) << "paragraph " << p << " run " << i;
    }
  }
}

}  // namespace
}  // namespace zorva
