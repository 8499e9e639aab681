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

// A run record with its offset: every field but the count a start record keeps in DynOffset.
inline std::string recordText(const DynInfoRec& r, int32_t offset) {
  std::ostringstream out;
  out << '@' << offset << ' ' << int{r.DynStyle} << ':' << int{r.Level} << ':' << int{r.CollpsLevel} << ':'
      << int{r.CollpsState} << ':' << r.Backgnd << ':' << r.Foregnd << ':' << r.Context << ':' << r.Cursor << ':'
      << r.StartKlen << ':' << r.StopKLen;
  for (const int16_t k : r.KeyIndex) out << ',' << k;
  return out.str();
}

// Per paragraph: its start record and runs.
inline std::vector<std::string> runRecords(TZorvaMemo& memo) {
  std::vector<std::string> out;
  TParagraphsList& list = memo.getIParList();
  for (int32_t p = 0; p < list.getCount(); ++p) {
    const ParInfo* par = list.par(p);
    std::string line = recordText(*GetStartDynAttrib(par), 0) + " |";
    const TDynInfoArray& runs = GetDynArray(par);
    for (size_t i = 0; i < runs.size(); ++i) line += ' ' + recordText(runs.Get(i), runs.Offset(i));
    out.push_back(line);
  }
  return out;
}

// Per paragraph: runsOfText's characters' runs, as stretches of equal ones, and what formatting
// put in its line records (a compact record's column count is not formatting's).
inline std::vector<std::string> runStretchesAndLines(TZorvaMemo& memo) {
  std::vector<std::string> out;
  TParagraphsList& list = memo.getIParList();
  for (int32_t p = 0; p < list.getCount(); ++p) {
    const ParInfo* par = list.par(p);
    std::ostringstream line;
    std::string current = runSignature(*GetStartDynAttrib(par));
    line << current << " |";
    std::vector<std::pair<std::string, int32_t>> stretches;
    const auto add = [&](int32_t n) {
      if (n <= 0) return;
      if (!stretches.empty() && stretches.back().first == current) stretches.back().second += n;
      else stretches.emplace_back(current, n);
    };
    const TDynInfoArray& runs = GetDynArray(par);
    int32_t at = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
      add(runs.Offset(i) - at);
      at = std::max(at, runs.Offset(i));
      current = runSignature(runs[i]);
    }
    add(GetParLength(par) - at);
    for (const auto& [signature, n] : stretches) line << ' ' << n << '*' << signature;
    std::vector<LineInfo> lines{GetFirstLine(par)};
    if (par->extended()) lines.insert(lines.end(), par->ParExtra->Lines.begin(), par->ParExtra->Lines.end());
    for (const LineInfo& l : lines)
      line << " [" << l.Start << ',' << l.Stop << ',' << l.LineWidth << ',' << l.TotalWidth << ',' << l.Spaces << ','
           << l.JustifyStart << ',' << int{l.StartAttrib.bits()} << ',' << l.StartDynNb << ']';
    out.push_back(line.str());
  }
  return out;
}

// Where two descriptions of the paragraphs first differ.
inline ::testing::AssertionResult sameDescription(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  if (a.size() != b.size()) return ::testing::AssertionFailure() << "paragraph counts differ";
  for (size_t p = 0; p < a.size(); ++p) {
    if (a[p] == b[p]) continue;
    size_t at = 0;
    while (at < a[p].size() && a[p][at] == b[p][at]) ++at;
    const size_t from = at > 100 ? at - 100 : 0;
    return ::testing::AssertionFailure() << "paragraph " << p << " differs at " << at << ":\n"
                                         << a[p].substr(from, 300) << "\n" << b[p].substr(from, 300);
  }
  return ::testing::AssertionSuccess();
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

  // Compares the characters' runs, the line records and the widest line of the control with
  // those of the scratch control loaded with its text.
  ::testing::AssertionResult layoutMatchesFromScratch() {
    loadText(scratch, memo.getText());
    const auto same = sameDescription(runStretchesAndLines(memo), runStretchesAndLines(scratch));
    if (!same || memo.getMaxLineWidth() == scratch.getMaxLineWidth()) return same;
    return ::testing::AssertionFailure() << "widest line " << memo.getMaxLineWidth() << ", loaded "
                                         << scratch.getMaxLineWidth();
  }

  // Whether highlighting paragraph par again as a whole (as a new paragraph is) leaves every run
  // record as it is.
  ::testing::AssertionResult wholeParseChangesNothing(int32_t par) {
    const auto before = runRecords(memo);
    TParagraphsList& list = memo.getIParList();
    list.par(par)->ParState.exclude(zmpSSDone).exclude(zmpKeywDone);
    list.fLastStartStopParsed = std::min(list.fLastStartStopParsed, par - 1);
    memo.DoDynParse(par, par, false);
    const auto same = sameDescription(runRecords(memo), before);
    if (same) return same;
    const UnicodeString text = memo.getParsArray(par).substr(0, 80);
    return ::testing::AssertionFailure() << same.message() << "\n(after, before) in paragraph " << par << ": "
                                         << std::string(text.begin(), text.end());
  }

  // Loads start, then splits paragraphs at random places (Enter), joins them again (a
  // Backspace at a paragraph start), undoes and redoes, comparing every record with the
  // scratch control after each step. ZORVA_SPLIT_SEED and ZORVA_SPLIT_STEPS override the seed
  // and the number of steps.
  void splitAndJoinAtRandom(const UnicodeString& start, uint32_t defaultSeed) {
    const uint32_t seed = fromEnvironment("ZORVA_SPLIT_SEED", defaultSeed);
    const uint32_t steps = fromEnvironment("ZORVA_SPLIT_STEPS", 30);
    load(start);
    std::mt19937 random(seed);
    std::string log;
    for (uint32_t step = 0; step < steps; ++step) {
      const uint32_t kind = random() % 8;
      if (kind < 4) {
        const int32_t pos = std::uniform_int_distribution<int32_t>(0, memo.getCharCount())(random);
        log += "Enter at " + std::to_string(pos);
        edit(pos, 0, u"\r\n");
        const auto whole = wholeParseChangesNothing(memo.getPargrphNumber(pos + 2));
        if (!whole) FAIL() << "seed " << seed << " step " << step << ": " << whole.message() << "\nsteps:\n" << log;
      } else if (kind < 6 && memo.getParagraphCount() > 1) {
        const int32_t par = 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(memo.getParagraphCount() - 1));
        const int32_t pos = memo.getIParList().getStartOffset(par);
        log += "join at " + std::to_string(pos);
        edit(pos - 2, 2, u"");
      } else if (kind == 6 && memo.CanUndo()) {
        log += "undo";
        memo.Undo();
      } else if (memo.CanRedo()) {
        log += "redo";
        memo.Redo();
      } else {
        continue;
      }
      log += "\n";
      const auto matches = layoutMatchesFromScratch();
      if (!matches) FAIL() << "seed " << seed << " step " << step << ": " << matches.message() << "\nsteps:\n" << log;
      memo.CheckIntegrity();
    }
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
