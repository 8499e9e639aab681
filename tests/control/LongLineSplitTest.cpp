// Enter and Backspace in a long highlighted line keep what they can of its runs and layout:
// the result equals loading the edited text afresh.
#include <gtest/gtest.h>

#include <sstream>

#include "HighlightFixture.h"
#include "highlighting/HighlightRuns.h"

namespace zorva {
namespace {

void setUpLists(TZorvaMemo& memo) {
  memo.getKeywords().AddKeyWord(u"while", {woWholeWordsOnly}, {fsBold}, 1, 0, clNone, 0xFF);
  memo.getKeywords().AddKeyWord(u"for", {woWholeWordsOnly}, {fsItalic}, 2, 0, clNone, 0xFF00);
  memo.getKeywords().AddKeyWord(u"ab", {}, {}, 3, 0, clNone, clNone);
  memo.getStartStopKeys().AddStartStopKey(u"/*", u"*/", {woMatchCase}, {}, 5, 0, clNone, 0x808080, false);
  memo.getStartStopKeys().AddStartStopKey(u"//", u"", {woMatchCase}, {}, 6, 0, clNone, 0x808080, true);
}

// Per paragraph: its start state, every character's run, and what formatting put in its line
// records (a compact record's column count is not formatting's).
std::vector<std::string> describe(TZorvaMemo& memo) {
  std::vector<std::string> out;
  TParagraphsList& list = memo.getIParList();
  for (int32_t p = 0; p < list.getCount(); ++p) {
    const ParInfo* par = list.par(p);
    std::ostringstream line;
    const auto run = [&](const DynInfoRec& r) {
      if (!isDynActive(r)) return line << '.', void();
      line << int{r.DynStyle} << ':' << int{r.Level} << ':' << r.Context << ':' << r.Foregnd << ' ';
    };
    run(*GetStartDynAttrib(par));
    line << '|';
    for (int32_t i = 0; i < GetParLength(par); ++i) run(test::attrAt(memo, p, i));
    std::vector<LineInfo> lines{GetFirstLine(par)};
    if (par->extended()) lines.insert(lines.end(), par->ParExtra->Lines.begin(), par->ParExtra->Lines.end());
    for (const LineInfo& l : lines)
      line << " [" << l.Start << ',' << l.Stop << ',' << l.LineWidth << ',' << l.TotalWidth << ',' << l.Spaces << ','
           << l.JustifyStart << ',' << int{l.StartAttrib.bits()} << ',' << l.StartDynNb << ']';
    out.push_back(line.str());
  }
  return out;
}

struct LongLineSplit : test::HighlightFixture, ::testing::WithParamInterface<bool> {
  TZorvaMemo fresh{nullptr};
  LongLineSplit() {
    setUpLikeMemo(fresh);
    for (TZorvaMemo* m : {&memo, &fresh}) {
      m->setWordWrap(GetParam());
      setUpLists(*m);
    }
  }
  ::testing::AssertionResult matchesFreshLoad() {
    test::loadText(fresh, memo.getText());
    const auto edited = describe(memo);
    const auto loaded = describe(fresh);
    if (edited.size() != loaded.size()) return ::testing::AssertionFailure() << "paragraph counts differ";
    for (size_t p = 0; p < edited.size(); ++p)
      if (edited[p] != loaded[p]) {
        size_t at = 0;
        while (at < edited[p].size() && edited[p][at] == loaded[p][at]) ++at;
        return ::testing::AssertionFailure() << "paragraph " << p << " differs from " << at << ":\n"
                                             << edited[p].substr(at > 60 ? at - 60 : 0, 200) << "\n" << loaded[p].substr(at > 60 ? at - 60 : 0, 200);
      }
    if (memo.getMaxLineWidth() != fresh.getMaxLineWidth())
      return ::testing::AssertionFailure() << "widest line " << memo.getMaxLineWidth() << ", loaded "
                                           << fresh.getMaxLineWidth();
    return ::testing::AssertionSuccess();
  }
};

// Long enough for layout checkpoints and marks.
UnicodeString longLine() {
  UnicodeString line;
  for (int i = 0; line.size() < 40000; ++i)
    line += i % 7 == 3 ? u"x /* while ab */ " : i % 11 == 5 ? u"ab\tfor  " : u"while forab ";
  return line + u"tail // for while";
}

TEST_P(LongLineSplit, EnterAndBackspaceGiveTheRunsAndLinesOfAFreshLoad) {
  const UnicodeString text = longLine();
  // Inside a keyword, just after one, inside a comment, before a tab, and in the line comment.
  const auto find = [&](const char16_t* what, int32_t from, int32_t into) {
    return static_cast<int32_t>(text.find(what, static_cast<size_t>(from))) + into;
  };
  const int32_t places[] = {find(u"while", 30000, 2), find(u"for", 20000, 3), find(u"/* while", 35000, 5),
                            find(u"\t", 25000, 0), static_cast<int32_t>(text.size()) - 3, 1};
  for (const int32_t pos : places) {
    SCOPED_TRACE(pos);
    load(text);
    // The caret leaves layout marks around the place.
    memo.setSelStart(pos);
    memo.ScrollInView();
    edit(pos, 0, u"\r\n");
    EXPECT_TRUE(matchesFreshLoad()) << "after Enter";
    edit(pos, 2, u"");
    EXPECT_TRUE(matchesFreshLoad()) << "after Backspace";
    edit(pos, 1, u"\r\nfor ");
    EXPECT_TRUE(matchesFreshLoad()) << "after a replacement with a break";
    memo.CheckIntegrity();
  }
}

INSTANTIATE_TEST_SUITE_P(Wrapping, LongLineSplit, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Wrapped" : "Unwrapped"; });

}  // namespace
}  // namespace zorva
