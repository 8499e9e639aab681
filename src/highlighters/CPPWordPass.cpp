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

}  // namespace

void TCPPHighlighter::NumbersOutsideContexts(TObject*, int16_t scope, bool& doHilit) { doHilit = scope == 0; }

bool TCPPHighlighter::wordsAtOnceApply() {
  if (!getActive() || getKeywords().GetCount() == 0 || OnKeyword || getSubHighlighter() != nullptr) return false;
  const TQueryHilitFunction* query = fNumHilit->OnQueryHilit.target<TQueryHilitFunction>();
  if (query == nullptr || *query != &NumbersOutsideContexts || !(fNumHilit->getDelimiters() == getDelimiters()))
    return false;
  fWholeWords.Update(getKeywords(), getDelimiters());
  return fWholeWords.usable();
}

bool TCPPHighlighter::applyWordsAtOnce(IzmHighlightHost& host, TZorvaNavigator& start, TZorvaNavigator& stop,
                                       int32_t keywordBase) {
  const int32_t parNb = start.getParNumber();
  if (stop.getParNumber() != parNb) return false;
  TParagraphsList& list = host.getStore();
  ParInfo* par = start.getPar();
  const char16_t* text = par->ParText;
  const int32_t length = GetParLength(par);
  const TDynInfoArray& runs = GetDynArray(par);
  const DynInfoRec& startRecord = *GetStartDynAttrib(par);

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
  static thread_local std::vector<int32_t> offsets;  // of the runs; reused
  offsets.clear();
  if (!fits(startRecord)) return false;
  for (size_t i = 0; i < runs.size(); ++i) {
    if (!fits(runs[i])) return false;
    offsets.push_back(runs.Offset(i));
  }
  // The index of the first run beginning after offset; whether a run begins in [from, to].
  const auto runsUpTo = [&](int32_t offset) {
    return static_cast<size_t>(std::upper_bound(offsets.begin(), offsets.end(), offset) - offsets.begin());
  };
  const auto runIn = [&](int32_t from, int32_t to) {
    const auto it = std::lower_bound(offsets.begin(), offsets.end(), from);
    return it != offsets.end() && *it <= to;
  };
  const auto plainAt = [&](int32_t offset) {
    const size_t k = runsUpTo(offset);
    return !isDynActive(k > 0 ? runs[k - 1] : startRecord);
  };
  static thread_local TWordBreaks breaks;  // reused
  breaks.Build(text, length, delimiterTable());

  static thread_local std::vector<TWordRun> found;  // keywords, then numbers, each in text order; reused
  found.clear();
  // Keywords: whole words beginning in [windowStart, last], ending in [s, windowEnd].
  const TExtKeywordList& keywords = getKeywords();
  const int32_t longest = keywords.getLongestKeyword();
  const int32_t s = std::min(start.getParOffset(), length);
  const int32_t e = std::min(stop.getParOffset(), length);
  const int32_t windowStart = s > longest + 1 ? s - longest - 1 : 0;
  const int32_t windowEnd = std::min(e + longest, length);
  const int32_t last = std::min(e, windowEnd - 1);
  int32_t p = windowStart;
  if (p > 0 && !breaks.isDelimiter(p - 1)) p = breaks.wordEnd(p);
  for (;;) {
    p = breaks.nextWord(p);
    if (p > last) break;
    const int32_t end = breaks.wordEnd(p);
    if (end <= windowEnd) {
      const TWholeWordKeys::TEntries entries = fWholeWords.Find(text + p, end - p);
      for (const int32_t k : entries.longer) {
        const TKeyInfoLen& entry = keywords.getKeyEntry(k);
        const int32_t q = p + entry.KeyLen;
        if (q <= windowEnd && q >= s && UnitsEqual(text + p, entry.KeywordTrans.data(), entry.KeywordTrans.size()) &&
            (q >= length || breaks.isDelimiter(q)))
          return false;  // overlapping keywords: the general pass decides
      }
      if (!entries.whole.empty() && end >= s && plainAt(p)) {
        if (entries.whole.size() > 1) return false;
        const int32_t k = entries.whole.front();
        const TKeyInfoLen& entry = keywords.getKeyEntry(k);
        // Numbers must not take what a keyword holds.
        if (entry.Scope != 0 || entry.Priority != 0 || static_cast<int16_t>(entry.BasicPart.ContextNumber) == 0 ||
            runIn(p, end))
          return false;
        found.push_back({p, end, k});
      }
    }
    p = end;
  }
  const size_t keywordCount = found.size();

  // Numbers: the words of the number pass in plain text that no keyword took.
  const int32_t numbersTo = std::min(stop.getParOffset() + 1, length);
  size_t nextKeyword = 0;
  bool refused = false;
  ForEachNumberWord(
      par, NumberPassFrom(par, start.getParOffset(), getDelimiters()), numbersTo,
      [](const DynInfoRec& r) { return !isDynActive(r); }, breaks,
      [&](int32_t from, int32_t to) {
        while (nextKeyword < keywordCount && found[nextKeyword].offset < from) ++nextKeyword;
        if (nextKeyword < keywordCount && found[nextKeyword].offset == from) return;
        if (!fNumHilit->IsNumber(text + from, to - from)) return;
        refused = refused || runIn(from, to);
        found.push_back({from, to, kNumber});
      });
  if (refused) return false;
  if (found.empty()) return true;
  const bool anyNumber = found.size() > keywordCount;
  std::inplace_merge(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(keywordCount), found.end(),
                     [](const TWordRun& a, const TWordRun& b) { return a.offset < b.offset; });

  // One splice: each run inside the plain record in force, which resumes after it.
  const int32_t parStart = list.getStartOffset(parNb);
  const size_t first = runsUpTo(found.front().offset);
  size_t next = first;
  static thread_local std::vector<DynInfoRec> replacement;  // reused
  replacement.clear();
  for (const TWordRun& word : found) {
    while (next < runs.size() && offsets[next] < word.offset) replacement.push_back(runs.Get(next++));
    const DynInfoRec& enclosing = next > 0 ? runs[next - 1] : startRecord;
    DynInfoRec run;
    if (word.entry == kNumber) {
      run = fNumHilit->NumberRun(enclosing, keywordBase, word.end - word.offset);
    } else {
      run = LevelledRun(keywords.getKeyEntry(word.entry).BasicPart, static_cast<int16_t>(keywordBase + word.entry),
                        enclosing, 0);
      run.StartKlen = run.StopKLen = static_cast<uint16_t>(word.end - word.offset);
    }
    replacement.push_back(PreparedRun(run, enclosing, true));
    replacement.back().DynOffset = word.offset;
    if (parStart + word.end < list.fTextLen) {
      replacement.push_back(enclosing);
      replacement.back().DynOffset = word.end;
    }
  }
  const int32_t firstOffset = found.front().offset;
  const int32_t lastEnd = found.back().end;
  DynRunsToChange(par).Replace(first, next, replacement);
  NoteRunChange(par, firstOffset, lastEnd);
  par->ParState.exclude(zmpFormatted);
  InvalidateNavs(host.getNavigators(), parStart + (anyNumber ? 0 : firstOffset), parNb);
  return true;
}

}  // namespace zorva
