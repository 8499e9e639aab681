// The comment, string and directive spans the C++ highlighter finds in this machine's C++
// library headers, against a reference tokenizer written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "HighlightFixture.h"
#include "highlighters/CPPHighlighter.h"

namespace zorva {
namespace {

enum TCategory : char { kCode = '.', kString = 's', kComment = 'c', kDirective = 'd' };

// A line-by-line C++ tokenizer. With cpp false it reads sources the way the highlighter's
// tables describe them, which differ from C++ in these ways (each switched on by cpp):
// - no character literals: the quote in '"' opens a string;
// - no line continuations: a backslash at a line end continues no comment, directive or
//   string, and a string ends at its line end;
// - a directive shields its whole line: a comment starting in it is part of the directive and
//   does not go on past the line.
// Everything else agrees with C++: "//" before "/*" at one place, an escaped quote (after an
// odd run of backslashes) inside a string, "/*/" not closing itself, a directive only where
// "#" is the first non-blank (its category here covering the blanks before it, as the
// highlighter's run does).
class TReferenceTokenizer {
 public:
  explicit TReferenceTokenizer(bool cpp) : fCpp(cpp) {}

  std::vector<TCategory> Line(const std::u16string& line) {
    std::vector<TCategory> out(line.size(), kCode);
    const bool continued = fContinues;
    fContinues = false;
    size_t i = 0;
    const auto at = [&](size_t k, const char16_t* key) { return line.compare(k, std::char_traits<char16_t>::length(key), key) == 0; };
    const size_t firstNonBlank = line.find_first_not_of(u" \t");
    if (fState == kCode && (continued ? fDirective : firstNonBlank != std::u16string::npos && line[firstNonBlank] == u'#')) {
      fDirective = true;
      if (!fCpp) {
        std::fill(out.begin(), out.end(), kDirective);
        return out;
      }
    } else {
      fDirective = false;
    }
    const TCategory codeCategory = fDirective ? kDirective : kCode;
    size_t openedAt = std::u16string::npos;  // where a block comment opened on this line
    while (i < line.size()) {
      switch (fState) {
        case kCode:
          if (at(i, u"//")) {
            std::fill(out.begin() + static_cast<std::ptrdiff_t>(i), out.end(), kComment);
            fContinues = fCpp && line.back() == u'\\';
            if (fContinues) fState = kComment, fLineComment = true;
            return out;
          }
          if (at(i, u"/*")) {
            fState = kComment;
            fLineComment = false;
            openedAt = i;
            out[i] = out[i + 1] = kComment;
            i += 2;
          } else if (line[i] == u'"') {
            fState = kString;
            out[i++] = kString;
          } else if (fCpp && line[i] == u'\'') {
            out[i++] = codeCategory;
            while (i < line.size() && line[i] != u'\'') {
              if (line[i] == u'\\') out[i++] = codeCategory;
              if (i < line.size()) out[i++] = codeCategory;
            }
            if (i < line.size()) out[i++] = codeCategory;
          } else {
            out[i++] = codeCategory;
          }
          break;
        case kString: {
          out[i] = kString;
          if (line[i] == u'"') {
            size_t backslashes = 0;
            for (size_t k = i; k > 0 && line[k - 1] == u'\\'; --k) ++backslashes;
            if (backslashes % 2 == 0) fState = kCode;
          }
          ++i;
          break;
        }
        case kComment:
          if (fLineComment) {
            std::fill(out.begin() + static_cast<std::ptrdiff_t>(i), out.end(), kComment);
            i = line.size();
            break;
          }
          out[i] = kComment;
          if (at(i, u"*/") && (openedAt == std::u16string::npos || i >= openedAt + 2)) {
            out[i + 1] = kComment;
            i += 2;
            fState = kCode;
          } else {
            ++i;
          }
          break;
        default:
          ++i;
      }
    }
    const bool backslashAtEnd = !line.empty() && line.back() == u'\\';
    if (fState == kString && !(fCpp && backslashAtEnd)) fState = kCode;
    if (fState == kComment && fLineComment && !(fCpp && backslashAtEnd)) fState = kCode;
    fContinues = fCpp && backslashAtEnd && fDirective;
    if (fCpp && fDirective && fState == kCode)
      for (size_t k = 0; k < firstNonBlank && k < out.size(); ++k) out[k] = kDirective;
    return out;
  }

 private:
  const bool fCpp;
  TCategory fState = kCode;
  bool fLineComment = false;
  bool fDirective = false;
  bool fContinues = false;
};

TCategory categoryOf(const DynInfoRec& r) {
  if (!isDynActive(r)) return kCode;
  switch (r.Context) {
    case 2: return kString;
    case 3: return kComment;
    case 4: return kDirective;
    default: return kCode;
  }
}

// The categories the highlighter gave the characters of paragraph p.
std::vector<TCategory> highlighted(TParagraphsList& list, int32_t p) {
  const ParInfo* par = list.par(p);
  std::vector<TCategory> out(static_cast<size_t>(GetParLength(par)));
  const TDynInfoArray& runs = GetDynArray(par);
  TCategory current = categoryOf(*GetStartDynAttrib(par));
  size_t next = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    while (next < runs.size() && runs.Offset(next) <= static_cast<int32_t>(i)) current = categoryOf(runs[next++]);
    out[i] = current;
  }
  return out;
}

// The library's headers of a few thousand lines each, in name order.
std::vector<std::filesystem::path> headers() {
  std::vector<std::filesystem::path> found;
  const std::filesystem::path root = "/usr/include/c++";
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file() || it->path().extension() != ".h") continue;
    std::ifstream in(it->path());
    const auto lines = std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
    if (lines >= 2000 && lines <= 6000) found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  if (found.size() > 6) found.resize(6);
  return found;
}

using CPPOracle = test::HighlightFixture;

TEST_F(CPPOracle, SpansAgreeWithAReferenceTokenizerOnRealHeaders) {
  const std::vector<std::filesystem::path> files = headers();
  if (files.empty()) GTEST_SKIP() << "no C++ library headers here";
  TCPPHighlighter cpp(nullptr);
  memo.setHighlighter(&cpp);
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    load(UnicodeString(bytes.begin(), bytes.end()));
    TParagraphsList& list = memo.getIParList();
    memo.DoDynParse(0, list.getCount() - 1, true);
    TReferenceTokenizer tables(false);
    TReferenceTokenizer cppRules(true);
    int64_t deviating = 0;  // characters C++ itself reads otherwise
    int64_t characters = 0;
    for (int32_t p = 0; p < list.getCount(); ++p) {
      const ParInfo* par = list.par(p);
      const std::u16string line(par->ParText, static_cast<size_t>(GetParLength(par)));
      const std::vector<TCategory> found = highlighted(list, p);
      const std::vector<TCategory> expected = tables.Line(line);
      if (found != expected) {
        ADD_FAILURE() << "line " << p + 1 << ": " << std::string(line.begin(), line.end()) << "\n  highlighted "
                      << std::string(found.begin(), found.end()) << "\n  reference   "
                      << std::string(expected.begin(), expected.end());
        break;
      }
      const std::vector<TCategory> real = cppRules.Line(line);
      for (size_t i = 0; i < real.size(); ++i) deviating += real[i] != found[i];
      characters += static_cast<int64_t>(line.size());
    }
    std::cout << file.filename().string() << ": " << list.getCount() << " lines, " << deviating << " of "
              << characters << " characters categorised otherwise than C++ reads them\n";
  }
  memo.setHighlighter(nullptr);
}

}  // namespace
}  // namespace zorva
