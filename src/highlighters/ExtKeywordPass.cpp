// The keyword pass of the extended highlighter: every occurrence of every entry in a window
// around the edited range, applied entry by entry where scope, priority, nesting, position
// and the OnKeyword veto allow.
#include <algorithm>
#include <optional>
#include <vector>

#include "highlighters/ExtHighlighter.h"
#include "highlighting/HighlightHost.h"
#include "highlighting/HighlightRuns.h"
#include "highlighting/KeywordIndex.h"
#include "highlighting/KeywordMatching.h"
#include "highlighting/ScratchNavigator.h"
#include "text_model/DynRecords.h"
#include "text_model/DynStyle.h"
#include "text_model/Navigator.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParagraphsList.h"

namespace zorva {

namespace {

struct TOccurrence {
  int32_t entry;
  int32_t offset;
  int32_t length;
  bool operator<(const TOccurrence& o) const { return entry != o.entry ? entry < o.entry : offset < o.offset; }
};

bool blank(char16_t c) { return c == u' ' || c == u'\t'; }

// Whether the positional option of options holds at offset of text.
template <typename IsDelimiter>
bool positionAllows(TWordOptions options, const char16_t* text, int32_t offset, IsDelimiter isDelimiter) {
  if (options.contains(woStartPar)) return offset == 0;
  if (options.contains(woFirstNonBlank)) return std::all_of(text, text + offset, blank);
  if (options.contains(woFirstParWord)) return std::all_of(text, text + offset, isDelimiter);
  return true;
}

}  // namespace

bool PositionAllows(TWordOptions options, const char16_t* text, int32_t offset, const TSysCharSet& delimiters) {
  return positionAllows(options, text, offset, [&](char16_t c) { return IsDelimiter(delimiters, c); });
}

namespace {

// The occurrences of the list's entries in the window [windowStart, windowEnd) of a paragraph
// that reach s (or lie past it) and begin at or before e, each whole-word one between
// delimiters; in list order, within an entry in text order.
class TExtKeywordSearch {
 public:
  TExtKeywordSearch(const TExtKeywordList& keywords, const TSysCharSet& delimiters, const char16_t* text,
                    const char16_t* upper, int32_t length, int32_t windowStart, int32_t windowEnd, int32_t s,
                    int32_t e)
      : fKeywords(keywords), fDelimiters(delimiters), fText(text), fUpper(upper), fLength(length),
        fWindowStart(windowStart), fWindowEnd(windowEnd), fS(s), fE(e) {}

  std::vector<TOccurrence>& Run(std::vector<TOccurrence>& found) {
    found.clear();
    const TKeywordIndex& index = fKeywords.getIndex();
    const int32_t last = std::min(fE, fWindowEnd - 1);
    // The tables searched: (upper-cased, place), whole-word places only at word starts.
    struct TTable {
      bool upperCased;
      TKeywordIndex::TPlace place;
    };
    TTable anywhere[2];
    TTable atWordStart[2];
    size_t anywhereCount = 0;
    size_t wordStartCount = 0;
    for (const bool upperCased : {false, true}) {
      if (upperCased && fUpper == nullptr) continue;
      if (index.Searched(upperCased, TKeywordIndex::kAnywhere))
        anywhere[anywhereCount++] = {upperCased, TKeywordIndex::kAnywhere};
      if (index.Searched(upperCased, TKeywordIndex::kWordStart))
        atWordStart[wordStartCount++] = {upperCased, TKeywordIndex::kWordStart};
    }
    const auto search = [&](const TTable& table, int32_t p) {
      const char16_t* at = table.upperCased ? fUpper + (p - fWindowStart) : fText + p;
      // Two units readable at the position: the second from the text, or a terminator.
      const char16_t pair[2] = {at[0], p + 1 < fWindowEnd ? at[1] : u'\0'};
      collect(index, table.upperCased, table.place, pair, at, p, found);
    };
    for (int32_t p = fWindowStart; p <= last; ++p) {
      for (size_t t = 0; t < anywhereCount; ++t) search(anywhere[t], p);
      if (wordStartCount > 0 && (p == 0 || isDelimiter(fText[p - 1])))
        for (size_t t = 0; t < wordStartCount; ++t) search(atWordStart[t], p);
    }
    for (const int32_t k : index.Unindexed()) searchNaively(k, found);
    std::sort(found.begin(), found.end());
    // An entry never overlaps itself: its search resumes after each occurrence.
    size_t kept = 0;
    for (size_t i = 0; i < found.size(); ++i) {
      if (kept > 0 && found[kept - 1].entry == found[i].entry &&
          found[i].offset < found[kept - 1].offset + found[kept - 1].length)
        continue;
      found[kept++] = found[i];
    }
    found.resize(kept);
    return found;
  }

 private:
  bool isDelimiter(char16_t c) const { return IsDelimiter(fDelimiters, c); }

  void collect(const TKeywordIndex& index, bool upperCased, TKeywordIndex::TPlace place, const char16_t* pair,
               const char16_t* at, int32_t p, std::vector<TOccurrence>& found) const {
    if (!index.MayStart(upperCased, place, pair[0])) return;
    const TKeywordIndex::TKeysAt keys = index.At(upperCased, place, pair);
    for (const std::span<const TKeywordIndex::TKey> group : {keys.single, keys.longer})
      for (const TKeywordIndex::TKey& key : group) {
        const auto length = static_cast<int32_t>(key.length);
        if (p + length > fWindowEnd || p + length < fS || !index.KeyAt(key, at)) continue;
        if (accepted(key.entry, p, length)) found.push_back({key.entry, p, length});
      }
  }

  // Entries the index leaves out are searched in the text itself.
  void searchNaively(int32_t k, std::vector<TOccurrence>& found) const {
    const TKeyInfoLen& entry = fKeywords.getKeyEntry(k);
    const bool upperCased = !entry.BasicPart.Options.contains(woMatchCase);
    if (upperCased && fUpper == nullptr) return;
    const UnicodeView window(upperCased ? fUpper : fText + fWindowStart, static_cast<size_t>(fWindowEnd - fWindowStart));
    const int32_t from = std::max(fWindowStart, fS - entry.KeyLen);
    for (size_t at = window.find(entry.KeywordTrans, static_cast<size_t>(from - fWindowStart)); at != UnicodeView::npos;
         at = window.find(entry.KeywordTrans, at + static_cast<size_t>(entry.KeyLen))) {
      const int32_t p = fWindowStart + static_cast<int32_t>(at);
      if (p > fE) break;
      if (accepted(k, p, entry.KeyLen)) found.push_back({k, p, entry.KeyLen});
    }
  }

  bool accepted(int32_t k, int32_t p, int32_t length) const {
    if (!fKeywords.getKeyEntry(k).BasicPart.Options.contains(woWholeWordsOnly)) return true;
    return (p == 0 || isDelimiter(fText[p - 1])) && (p + length >= fLength || isDelimiter(fText[p + length]));
  }

  const TExtKeywordList& fKeywords;
  const TSysCharSet& fDelimiters;
  const char16_t* fText;
  const char16_t* fUpper;  // from the window start; null when no entry ignores case
  const int32_t fLength;
  const int32_t fWindowStart;
  const int32_t fWindowEnd;
  const int32_t fS;
  const int32_t fE;
};

}  // namespace

namespace {

bool isKeywordRun(const DynInfoRec& r) {
  const int32_t level = DynToLevel(r);
  return level >= 0 && level <= kMaxDynLevel && r.KeyIndex[level] >= 0;
}

// Whether the records of [p, q) allow a keyword over them whose enclosing run is r at level
// `level`: every run beginning inside (or at p, covered by the keyword) is a keyword run
// deeper than `level` or a return to r, and the text at q is back in r's state. A keyword may
// so cover whole keyword runs, never part of one and never part of a section.
bool coversWholeRuns(const ParInfo* par, int32_t firstInside, int32_t q, const DynInfoRec& r,
                     int32_t level) {
  const TDynInfoArray& runs = GetDynArray(par);
  const DynInfoRec* last = &r;
  size_t i = static_cast<size_t>(firstInside);
  for (; i < runs.size() && runs.Offset(i) < q; ++i) {
    const DynInfoRec& run = runs[i];
    const int32_t runLevel = DynToLevel(run);
    if (runLevel > level ? !isKeywordRun(run) : !SameDynState(run, r)) return false;
    last = &run;
  }
  if (DynToLevel(*last) <= level) return true;
  // The last covered keyword run ends at q (or at the paragraph end).
  return (i < runs.size() && runs.Offset(i) == q) || (i >= runs.size() && q >= GetParLength(par));
}

// Where an occurrence may apply over the runs as they stand: the index of its first covered
// run and the run enclosing it, with that run's level.
struct TPlacement {
  int32_t firstInside;
  DynInfoRec enclosing;
  int32_t level;
};

// Whether no two occurrences overlap or touch: then none changes the runs another is judged by.
bool apart(const std::vector<TOccurrence>& found) {
  static thread_local std::vector<TOccurrence> byOffset;
  byOffset.assign(found.begin(), found.end());
  std::sort(byOffset.begin(), byOffset.end(),
            [](const TOccurrence& a, const TOccurrence& b) { return a.offset < b.offset; });
  for (size_t i = 1; i < byOffset.size(); ++i)
    if (byOffset[i].offset <= byOffset[i - 1].offset + byOffset[i - 1].length) return false;
  return true;
}

// Sets the accepted ones of occurrences that lie apart in one splice of the paragraph's runs,
// when that leaves what setting them one by one would: false, having changed nothing, when
// not. firstOffset: where the first set begins, -1 when none was accepted.
template <typename PlacementOf, typename RunOf>
bool spliceApart(TParagraphsList& list, int32_t parNb, const std::vector<TOccurrence>& found,
                 const PlacementOf& placementOf, const RunOf& runOf, int32_t& firstOffset) {
  if (!apart(found)) return false;
  const ParInfo* par = list.par(parNb);
  static thread_local std::vector<TKeywordMatch> accepted;
  accepted.clear();
  firstOffset = -1;
  int32_t end = 0;
  for (const TOccurrence& occurrence : found) {
    if (!placementOf(par, occurrence)) continue;
    accepted.push_back({occurrence.entry, occurrence.offset, occurrence.length});
    end = std::max(end, occurrence.offset + occurrence.length);
    if (firstOffset < 0 || occurrence.offset < firstOffset) firstOffset = occurrence.offset;
  }
  if (accepted.empty()) return true;
  const auto run = [&](const TKeywordMatch& match, const DynInfoRec& enclosing) {
    return runOf(TOccurrence{match.Keyword, match.Offset, match.Length}, enclosing, 0);
  };
  return SpliceKeywordRuns(list, parNb, accepted, end, run);
}

}  // namespace

void TCustomExtHighlighter::ApplyKeywordsList(TZorvaNavigator& start, TZorvaNavigator& stop, int32_t keywordBase) {
  if (fActive && fKeywords->GetCount() > 0) applyOwnKeywords(start, stop, keywordBase);
  if (fSubHighlighter != nullptr)
    fSubHighlighter->ApplyKeywordsList(start, stop, keywordBase + fKeywords->GetCount());
}

void TCustomExtHighlighter::applyOwnKeywords(TZorvaNavigator& start, TZorvaNavigator& stop, int32_t keywordBase) {
  IzmHighlightHost* host = hostOf(start);
  if (host == nullptr) return;
  TParagraphsList& list = host->getStore();
  const int32_t ssBase = sectionBaseIn(*host, keywordBase);
  const int32_t longest = fKeywords->getLongestKeyword();
  const bool upperNeeded = !fKeywords->getGlobalWordOptions().contains(woMatchCase);
  const int32_t firstPar = start.getParNumber();
  const int32_t lastPar = stop.getParNumber();
  const int32_t startOffset = start.getParOffset();
  const int32_t stopOffset = stop.getParOffset();
  static thread_local std::vector<TOccurrence> found;
  std::optional<TScratchNavigator> from;  // borrowed at the first occurrence set one by one
  std::optional<TScratchNavigator> to;
  // Where an occurrence may apply over the runs as they stand.
  const auto placementOf = [&](const ParInfo* par, const TOccurrence& occurrence) -> std::optional<TPlacement> {
    const int32_t p = occurrence.offset;
    const int32_t q = p + occurrence.length;
    const TKeyInfoLen& entry = fKeywords->getKeyEntry(occurrence.entry);
    // A keyword run beginning at p is covered, not enclosing.
    const TDynInfoArray& runs = GetDynArray(par);
    const int32_t atP = FirstRunAtOrAfter(par, p);
    int32_t afterP = atP;
    while (afterP < static_cast<int32_t>(runs.size()) && runs.Offset(static_cast<size_t>(afterP)) == p) ++afterP;
    const bool keywordAtP = afterP > atP && isKeywordRun(runs[static_cast<size_t>(afterP - 1)]);
    const int32_t firstInside = keywordAtP ? atP : afterP;
    const DynInfoRec r = firstInside > 0 ? runs.Get(static_cast<size_t>(firstInside - 1)) : *GetStartDynAttrib(par);
    const int32_t level = DynToLevel(r);
    if (level >= kMaxDynLevel) return std::nullopt;
    if (!EntryApplies(entry.Scope, entry.Priority, DynToContext(r), runPriority(r, ssBase))) return std::nullopt;
    if (!coversWholeRuns(par, firstInside, q, r, level)) return std::nullopt;
    if (!PositionAllows(entry.BasicPart.Options, par->ParText, p, fDelimiters)) return std::nullopt;
    return TPlacement{firstInside, r, level};
  };
  const auto runOf = [&](const TOccurrence& occurrence, const DynInfoRec& enclosing, int32_t level) {
    const TKeyInfoLen& entry = fKeywords->getKeyEntry(occurrence.entry);
    DynInfoRec run =
        LevelledRun(entry.BasicPart, static_cast<int16_t>(keywordBase + occurrence.entry), enclosing, level);
    run.StartKlen = run.StopKLen = static_cast<uint16_t>(occurrence.length);
    return run;
  };
  int32_t firstApplied = -1;
  const auto applied = [&](int32_t pos) {
    if (firstApplied < 0 || pos < firstApplied) firstApplied = pos;
  };
  for (int32_t parNb = firstPar; parNb <= lastPar; ++parNb) {
    ParInfo* par = list.par(parNb);
    const int32_t length = GetParLength(par);
    const int32_t s = parNb == firstPar ? std::min(startOffset, length) : 0;
    const int32_t e = parNb == lastPar ? std::min(stopOffset, length) : length;
    const int32_t windowStart = s > longest + 1 ? s - longest - 1 : 0;
    const int32_t windowEnd = std::min(e + longest, length);
    if (windowEnd <= windowStart) continue;
    const char16_t* upper = upperNeeded ? host->GetUpText(par, parNb, windowStart, windowEnd - windowStart) : nullptr;
    TExtKeywordSearch(*fKeywords, fDelimiters, par->ParText, upper, length, windowStart, windowEnd, s, e).Run(found);
    if (found.empty()) continue;
    const int32_t parStart = list.getStartOffset(parNb);
    // Apart and unvetoed, the occurrences are judged by the runs as they stand and set in one splice.
    if (int32_t firstOffset = -1; !OnKeyword && spliceApart(list, parNb, found, placementOf, runOf, firstOffset)) {
      if (firstOffset >= 0) applied(parStart + firstOffset);
      continue;
    }
    if (!from) {
      from.emplace(start.getMemo());
      to.emplace(start.getMemo());
    }
    for (const TOccurrence& occurrence : found) {
      const std::optional<TPlacement> place = placementOf(par, occurrence);
      if (!place) continue;
      const int32_t p = occurrence.offset;
      (*from)->moveTo(parNb, p);
      (*to)->moveTo(parNb, p + occurrence.length);
      if (OnKeyword) {
        bool accept = true;
        OnKeyword(this, &**from, &**to, occurrence.entry, accept);
        if (!accept) continue;
      }
      if (place->level >= 0) SetPieceStopKLen(list, parNb, place->firstInside, 0);
      SetDynStyleP(list, **from, **to, runOf(occurrence, place->enclosing, place->level + 1), true, false);
      applied(parStart + p);
    }
  }
  if (firstApplied >= 0) InvalidateNavs(host->getNavigators(), firstApplied, lastPar);
}

}  // namespace zorva
