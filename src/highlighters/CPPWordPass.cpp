// The keywords and numbers of a paragraph found in one walk over its words and set in one
// splice of its runs, for when nothing asks for the general passes: no veto, no sub-highlighter,
// keywords that are whole words, numbers outside every run with a context, and runs in the
// paragraph that are plain text or sections shielding their text from both.
#include <algorithm>
#include <vector>

#include "highlighters/CPPHighlighter.h"
#include "highlighters/NumberWords.h"
#include "highlighting/HighlightHost.h"
#include "highlighting/HighlightRuns.h"
#include "text_model/DynRecords.h"
#include "text_model/DynStyle.h"
#include "text_model/Navigator.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParChangeLog.h"
#include "text_model/ParagraphsList.h"

namespace zorva {

namespace {

using TQueryHilitFunction = void (*)(TObject*, int16_t, bool&);

// A run to set over [offset, end): keyword entry `entry`, or a number for entry -1.
struct TWordRun {
  int32_t offset;
  int32_t end;
  int32_t entry;
};
constexpr int32_t kNumber = -1;

// The offsets of the paragraph's runs and the stretches [from, to) of plain text (inactive
// records) between them; false when a record does not fit.
template <typename Fits>
bool plainStretches(const ParInfo* par, const Fits& fits, std::vector<int32_t>& offsets,
                    std::vector<std::pair<int32_t, int32_t>>& plain) {
  offsets.clear();
  plain.clear();
  const DynInfoRec& startRecord = *GetStartDynAttrib(par);
  if (!fits(startRecord)) return false;
  const TDynInfoArray& runs = GetDynArray(par);
  int32_t plainFrom = isDynActive(startRecord) ? -1 : 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    const DynInfoRec& r = runs[i];
    if (!fits(r)) return false;
    const int32_t offset = runs.Offset(i);
    offsets.push_back(offset);
    if (plainFrom >= 0 && isDynActive(r)) {
      if (offset > plainFrom) plain.emplace_back(plainFrom, offset);
      plainFrom = -1;
    } else if (plainFrom < 0 && !isDynActive(r)) {
      plainFrom = offset;
    }
  }
  const int32_t length = GetParLength(par);
  if (plainFrom >= 0 && plainFrom < length) plain.emplace_back(plainFrom, length);
  return true;
}

// Sets the runs of words (in text order, none touching another, each inside plain text with no
// run beginning in it or at its end) in one splice of the paragraph's runs, whose offsets are
// given: each word's run, runOf(word, the record enclosing it), then that record again.
template <typename RunOf>
void spliceWordRuns(TParagraphsList& list, int32_t parNb, const std::vector<TWordRun>& words,
                    const std::vector<int32_t>& offsets, const RunOf& runOf) {
  ParInfo* par = list.par(parNb);
  const TDynInfoArray& runs = GetDynArray(par);
  const int32_t parStart = list.getStartOffset(parNb);
  const auto firstRun = std::lower_bound(offsets.begin(), offsets.end(), words.front().offset);
  const auto first = static_cast<size_t>(firstRun - offsets.begin());
  size_t next = first;
  static thread_local std::vector<DynInfoRec> replacement;  // reused
  replacement.clear();
  for (const TWordRun& word : words) {
    while (next < runs.size() && offsets[next] < word.offset) replacement.push_back(runs.Get(next++));
    const DynInfoRec& enclosing = next > 0 ? runs[next - 1] : *GetStartDynAttrib(par);
    replacement.push_back(PreparedRun(runOf(word, enclosing), enclosing, true));
    replacement.back().DynOffset = word.offset;
    if (parStart + word.end < list.fTextLen) {
      replacement.push_back(enclosing);
      replacement.back().DynOffset = word.end;
    }
  }
  DynRunsToChange(par).Replace(first, next, replacement);
  NoteRunChange(par, words.front().offset, words.back().end);
  par->ParState.exclude(zmpFormatted);
}

// The run of keyword entry (numbered index) over a word of length units inside enclosing:
// built in place, one named result, so that it is not copied on its way out.
DynInfoRec keywordRun(const TKeyInfoLen& entry, int32_t index, const DynInfoRec& enclosing, int32_t length) {
  DynInfoRec run = LevelledRun(entry.BasicPart, static_cast<int16_t>(index), enclosing, 0);
  run.StartKlen = run.StopKLen = static_cast<uint16_t>(length);
  return run;
}

}  // namespace

void TCPPHighlighter::NumbersOutsideContexts(TObject*, int16_t scope, bool& doHilit) { doHilit = scope == 0; }

bool TCPPHighlighter::wordPassApplies() {
  if (!getActive() || getKeywords().GetCount() == 0 || OnKeyword || getSubHighlighter() != nullptr) return false;
  const TQueryHilitFunction* query = fNumHilit->OnQueryHilit.target<TQueryHilitFunction>();
  if (query == nullptr || *query != &NumbersOutsideContexts || !(fNumHilit->getDelimiters() == getDelimiters()))
    return false;
  fWholeWords.Update(getKeywords(), getDelimiters());
  return fWholeWords.usable();
}

bool TCPPHighlighter::applyWordPass(IzmHighlightHost& host, TZorvaNavigator& start, TZorvaNavigator& stop,
                                    int32_t keywordBase) {
  const int32_t parNb = start.getParNumber();
  ParInfo* par = start.getPar();
  const int32_t length = GetParLength(par);
  // Whole paragraphs only: their walk costs what an edit inside a long one must not.
  if (start.getParOffset() != 0 || stop.getParNumber() != parNb || stop.getParOffset() < length) return false;
  TParagraphsList& list = host.getStore();
  const char16_t* text = par->ParText;

  // Every record must be plain text (taking keywords and numbers as they stand) or shield its
  // text from both; keyword and number runs left from before take the general passes.
  int32_t ssBase = -1;  // found when a section is met
  const auto fits = [&](const DynInfoRec& r) {
    if (!isDynActive(r)) return r.StartKlen == 0;
    const int32_t level = DynToLevel(r);
    if (level >= 0 && level <= kMaxDynLevel && r.KeyIndex[level] >= 0) return false;
    if (ssBase < 0) ssBase = sectionBaseIn(host, keywordBase);
    const bool keywordsApply = level < kMaxDynLevel && (r.Context == 0 || runPriority(r, ssBase) < 0);
    const int16_t numberScope = r.Level == -1 ? int16_t{-32768} : static_cast<int16_t>(r.Context);
    return !keywordsApply && numberScope != 0;
  };
  static thread_local std::vector<int32_t> offsets;  // reused, like the other buffers here
  static thread_local std::vector<std::pair<int32_t, int32_t>> plain;
  if (!plainStretches(par, fits, offsets, plain)) return false;
  if (plain.empty()) return true;  // nothing to find
  // Whether a run begins in [from, to].
  const auto runIn = [&](int32_t from, int32_t to) {
    const auto it = std::lower_bound(offsets.begin(), offsets.end(), from);
    return it != offsets.end() && *it <= to;
  };
  static thread_local TWordBreaks breaks;
  breaks.Build(text, length, delimiterTable());

  // The keyword entry that takes the word [p, end) beginning in plain text; kNone, or kRefused
  // when the general passes must decide.
  const TExtKeywordList& keywords = getKeywords();
  constexpr int32_t kNone = -1;
  constexpr int32_t kRefused = -2;
  const auto keywordAt = [&](int32_t p, int32_t end) {
    const TWholeWordKeys::TEntries entries = fWholeWords.Find(text + p, end - p);
    for (const int32_t k : entries.longer) {
      const TKeyInfoLen& entry = keywords.getKeyEntry(k);
      const int32_t q = p + entry.KeyLen;
      if (q <= length && UnitsEqual(text + p, entry.KeywordTrans.data(), entry.KeywordTrans.size()) &&
          (q == length || breaks.isDelimiter(q)))
        return kRefused;  // overlapping keywords
    }
    if (entries.whole < 0) return kNone;
    return runIn(p, end) ? kRefused : entries.whole;
  };
  const auto isNumber = [&](int32_t p, int32_t end) { return fNumHilit->IsNumber(text + p, end - p); };
  static thread_local std::vector<TWordRun> found;  // in text order
  found.clear();
  bool anyNumber = false;
  if (offsets.empty()) {
    // All plain: every word is a keyword, a number or neither.
    for (int32_t p = breaks.nextWord(0); p < length; p = breaks.nextWord(p)) {
      const int32_t end = breaks.wordEnd(p);
      const int32_t k = keywordAt(p, end);
      if (k == kRefused) return false;
      if (k != kNone) found.push_back({p, end, k});
      else if (isNumber(p, end)) found.push_back({p, end, kNumber});
      p = end;
    }
    anyNumber = std::any_of(found.begin(), found.end(), [](const TWordRun& w) { return w.entry == kNumber; });
  } else {
    // Keywords: the whole words beginning in plain text.
    for (const auto& [from, to] : plain) {
      int32_t p = from;
      if (p > 0 && !breaks.isDelimiter(p - 1)) p = breaks.wordEnd(p);
      for (p = breaks.nextWord(p); p < to; p = breaks.nextWord(p)) {
        const int32_t end = breaks.wordEnd(p);
        const int32_t k = keywordAt(p, end);
        if (k == kRefused) return false;
        if (k != kNone) found.push_back({p, end, k});
        p = end;
      }
    }
    const size_t keywordCount = found.size();
    // Numbers: the words of the number pass in plain text that no keyword took.
    size_t nextKeyword = 0;
    bool refused = false;
    ForEachNumberWord(
        par, 0, length, [](const DynInfoRec& r) { return !isDynActive(r); }, breaks,
        [&](int32_t from, int32_t to) {
          while (nextKeyword < keywordCount && found[nextKeyword].offset < from) ++nextKeyword;
          if ((nextKeyword < keywordCount && found[nextKeyword].offset == from) || !isNumber(from, to)) return;
          refused = refused || runIn(from, to);
          found.push_back({from, to, kNumber});
        });
    if (refused) return false;
    anyNumber = found.size() > keywordCount;
    std::inplace_merge(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(keywordCount), found.end(),
                       [](const TWordRun& a, const TWordRun& b) { return a.offset < b.offset; });
  }
  if (found.empty()) return true;

  const auto runOf = [&](const TWordRun& word, const DynInfoRec& enclosing) {
    if (word.entry == kNumber) return fNumHilit->NumberRun(enclosing, keywordBase, word.end - word.offset);
    return keywordRun(keywords.getKeyEntry(word.entry), keywordBase + word.entry, enclosing, word.end - word.offset);
  };
  spliceWordRuns(list, parNb, found, offsets, runOf);
  const int32_t parStart = list.getStartOffset(parNb);
  InvalidateNavs(host.getNavigators(), parStart + (anyNumber ? 0 : found.front().offset), parNb);
  return true;
}

}  // namespace zorva
