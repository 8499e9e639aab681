#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>

#include "HighlightFixture.h"
#include "highlighters/CPPHighlighter.h"
#include "highlighters/NumberHighlighter.h"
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

std::string narrow(const UnicodeString& text) { return std::string(text.begin(), text.end()); }

// The C++ highlighter with a number highlighter for "$" numbers chained below it, on two
// controls: one edited, one loaded from scratch.
struct CPPRehighlightRandom : test::HighlightFixture {
  TCPPHighlighter cpp{nullptr};
  TNumberHighlighter dollars{nullptr};
  TZorvaMemo scratch{nullptr};

  CPPRehighlightRandom() {
    dollars.setContextNum(6);
    dollars.setSeparators(u" ,;()");
    cpp.setSubHighlighter(&dollars);
    scratch.setHostFactory(&factory);
    scratch.SetBounds(0, 0, 400, 300);
    scratch.setUpdateMode(umImmediate);
    scratch.HandleNeeded();
    memo.setHighlighter(&cpp);
    scratch.setHighlighter(&cpp);
  }
  ~CPPRehighlightRandom() override {
    memo.setHighlighter(nullptr);
    scratch.setHighlighter(nullptr);
  }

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
               << incremental[p] << "\n" << fromScratch[p] << "\n" << narrow(text);
    return ::testing::AssertionSuccess();
  }
};

struct Edit {
  int32_t pos;
  int32_t count;
  UnicodeString text;
};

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

// After every random edit, incremental re-highlighting through the chain leaves the runs of
// highlighting the same text from scratch. ZORVA_REHIGHLIGHT_SEED and ZORVA_REHIGHLIGHT_STEPS
// override the seed and the number of edits.
TEST_F(CPPRehighlightRandom, IncrementalRunsEqualRunsFromScratch) {
  static const char16_t* const pieces[] = {u"/*", u"*/", u"//", u"\"", u"\\", u"\r\n", u"int", u"for", u" ",
                                           u"#",  u"12", u"0x1F", u"$A", u"x", u"\t", u"unsigned __int64", u";"};
  const uint32_t seed = fromEnvironment("ZORVA_REHIGHLIGHT_SEED", 20270101);
  const uint32_t steps = fromEnvironment("ZORVA_REHIGHLIGHT_STEPS", 400);
  load(u"#include <x>\r\nint a = 12; /* one\r\ntwo */ if (x) // end\r\n\"str \\\" 1\" for $FF\r\n  # define B 0x1f");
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

}  // namespace
}  // namespace zorva
