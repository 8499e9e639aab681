// Randomized re-highlighting: a control edited at random and a scratch control loaded with
// its text after every edit, whose runs must be the same.
#pragma once

#include <cstdlib>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "HighlightFixture.h"
#include "highlighting/HighlightRuns.h"

namespace zorva::test {

// What matters of a character's run: active, style, level, context, key path, colours.
inline std::string runSignature(const DynInfoRec& r) {
  if (!isDynActive(r)) return ".";
  std::ostringstream out;
  out << int{r.DynStyle} << ':' << int{r.Level} << ':' << r.Context << ':' << r.Backgnd << ':' << r.Foregnd;
  for (int i = 0; i <= std::min<int>(r.Level, kMaxDynLevel); ++i) out << ',' << r.KeyIndex[i];
  return out.str();
}

// Per paragraph: the state it starts with, then every character's run.
inline std::vector<std::string> runsOfText(TZorvaMemo& memo) {
  std::vector<std::string> out;
  TParagraphsList& list = memo.getIParList();
  for (int32_t p = 0; p < list.getCount(); ++p) {
    std::string line = runSignature(*GetStartDynAttrib(list.par(p))) + " |";
    for (int32_t i = 0; i < GetParLength(list.par(p)); ++i) line += ' ' + runSignature(attrAt(memo, p, i));
    out.push_back(line);
  }
  return out;
}

struct TRandomEdit {
  int32_t pos;
  int32_t count;
  UnicodeString text;
};

// An edit as C++ source, so that a failing sequence can be pasted into a regression test.
inline std::string quoted(const TRandomEdit& e) {
  std::string out = "{" + std::to_string(e.pos) + ", " + std::to_string(e.count) + ", u\"";
  for (const char16_t c : e.text) {
    if (c == u'\r') out += "\\r";
    else if (c == u'\n') out += "\\n";
    else if (c == u'"' || c == u'\\') out += std::string("\\") + static_cast<char>(c);
    else out += static_cast<char>(c);
  }
  return out + "\"}";
}

inline uint32_t fromEnvironment(const char* name, uint32_t fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0 ? static_cast<uint32_t>(std::strtoul(value, nullptr, 10)) : fallback;
}

struct RehighlightFixture : HighlightFixture {
  TZorvaMemo scratch{nullptr};
  RehighlightFixture() { setUpLikeMemo(scratch); }

  // Compares the runs of the control with those of the scratch control loaded with its text.
  ::testing::AssertionResult runsMatchFromScratch() {
    const UnicodeString text = memo.getText();
    loadText(scratch, text);
    const auto incremental = runsOfText(memo);
    const auto fromScratch = runsOfText(scratch);
    if (incremental.size() != fromScratch.size()) return ::testing::AssertionFailure() << "paragraph counts differ";
    for (size_t p = 0; p < incremental.size(); ++p)
      if (incremental[p] != fromScratch[p])
        return ::testing::AssertionFailure()
               << "paragraph " << p << ": " << contexts(memo, static_cast<int32_t>(p)) << " from scratch "
               << contexts(scratch, static_cast<int32_t>(p)) << "\n"
               << incremental[p] << "\n" << fromScratch[p] << "\n" << std::string(text.begin(), text.end());
    return ::testing::AssertionSuccess();
  }

  // Loads start, then makes random edits (deleting up to four characters, or inserting one of
  // the pieces), comparing with the scratch control and checking the store after each.
  // ZORVA_REHIGHLIGHT_SEED and ZORVA_REHIGHLIGHT_STEPS override the seed and the number of edits.
  void editAtRandom(const UnicodeString& start, std::span<const char16_t* const> pieces, uint32_t defaultSeed) {
    const uint32_t seed = fromEnvironment("ZORVA_REHIGHLIGHT_SEED", defaultSeed);
    const uint32_t steps = fromEnvironment("ZORVA_REHIGHLIGHT_STEPS", 400);
    load(start);
    std::mt19937 random(seed);
    std::vector<TRandomEdit> edits;
    for (uint32_t step = 0; step < steps; ++step) {
      const int32_t length = memo.getCharCount();
      const int32_t pos = std::uniform_int_distribution<int32_t>(0, length)(random);
      if (length > 0 && random() % 3 == 0)
        edits.push_back({pos, std::min<int32_t>(length - pos, 1 + static_cast<int32_t>(random() % 4)), u""});
      else
        edits.push_back({pos, 0, pieces[random() % pieces.size()]});
      edit(edits.back().pos, edits.back().count, edits.back().text);
      const auto matches = runsMatchFromScratch();
      if (!matches) {
        std::string sequence;
        for (const TRandomEdit& e : edits) sequence += quoted(e) + ",\n";
        FAIL() << "seed " << seed << " step " << step << ": " << matches.message() << "\nedits:\n" << sequence;
      }
      memo.CheckIntegrity();
    }
  }
};

}  // namespace zorva::test
