/*
 * Turns the keywords found in a range into runs of the paragraphs' run arrays. ApplyKeywordsListP
 * lets the highlighter go first, then hands each paragraph to matchParagraph, which searches it
 * and tries to set all matches in one splice. When SpliceKeywordRuns declines, having changed
 * nothing, the matches are set one at a time through scratch navigators. Either way start and stop
 * are moved past matches covering them, and cached navigator state from the first match on is
 * dropped, at once or through pending.
 */
#include "highlighting/KeywordMatching.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "highlighting/HighlightHost.h"
#include "highlighting/HighlightRuns.h"
#include "highlighting/Highlighter.h"
#include "highlighting/KeywordList.h"
#include "highlighting/KeywordSearch.h"
#include "highlighting/ScratchNavigator.h"
#include "text_model/DynRecords.h"
#include "text_model/DynStyle.h"
#include "text_model/Navigator.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParagraphsList.h"

namespace zorva {

namespace {

// Start and stop key lengths are both the whole keyword, 5 and 5 for a five-unit one, because the
// match is nothing but key. The keyword's index is narrowed to 16 bits on the way.
DynInfoRec keywordRun(const TKeyInfoLen& entry, int32_t keyword, const DynInfoRec& enclosing, int32_t level) {
  DynInfoRec run = LevelledRun(entry.BasicPart, static_cast<int16_t>(keyword), enclosing, level);
  run.StartKlen = run.StopKLen = static_cast<uint16_t>(entry.KeyLen);
  return run;
}

// Start and stop move past a match that covers them.
void passMatch(int32_t end, TZorvaNavigator& start, TZorvaNavigator& stop) {
  for (TZorvaNavigator* nav : {&start, &stop}) {
    nav->fDynNb = nav->fParLine = -1;  // recounted when asked, not walked to here
    // Navigators only move forward: with end at 8, one at 3 goes to 8 and one at 10 stays. Here
    // end is a position in the whole text, not a paragraph offset.
    if (nav->getPos() < end) nav->setPos(end);
  }
}

// Sets one match's run unless it would nest too deep; returns whether it did.
bool applyMatch(IzmHighlightHost& host, int32_t parNb, const TKeywordMatch& match, TZorvaNavigator& from,
                TZorvaNavigator& to) {
  TParagraphsList& list = host.getStore();
  from.moveTo(parNb, match.Offset);
  // Stepping past the runs at the match's start makes the attribute read next the one in force
  // there.
  from.RightOfDyn();
  const DynInfoRec enclosing = from.getDynAttr();
  const int32_t level = DynToLevel(enclosing);
  if (level >= kMaxDynLevel) return false;
  // The enclosing run's piece now ends at the match instead of at its own stop key. This must
  // precede SetDynStyleP, while from's run number still fits the array.
  if (level >= 0) SetPieceStopKLen(list, parNb, from.getDynNb(), 0);
  const DynInfoRec run = keywordRun(host.getKeywords().getKeyEntry(match.Keyword), match.Keyword, enclosing, level + 1);
  to.moveTo(parNb, match.Offset + match.Length);
  SetDynStyleP(list, from, to, run, true, false);
  return true;
}

void matchParagraph(IzmHighlightHost& host, int32_t parNb, int32_t s, int32_t e, TZorvaNavigator& start,
                    TZorvaNavigator& stop, TPendingNavInvalidation* pending) {
  TKeywordSearch search(host, parNb, s, e);
  if (search.empty()) return;
  // The result lives in the search's per-thread scratch buffers, so another search on this thread
  // before the loops below finish would overwrite it.
  const std::vector<TKeywordMatch>& matches = search.Run();
  if (matches.empty()) return;
  // The span the matches cover.
  int32_t first = INT32_MAX, end = 0;
  // Matches come in list order, not text order, so neither end of the span can be read off the
  // first or last one.
  for (const TKeywordMatch& match : matches) {
    first = std::min(first, match.Offset);
    end = std::max(end, match.Offset + match.Length);
  }
  const int32_t parStart = host.getStore().getStartOffset(parNb);
  const TKeywordList& keywords = host.getKeywords();
  // Level 0 is enough, since the splice gives up as soon as a match lies in an active run.
  const auto run = [&](const TKeywordMatch& match, const DynInfoRec& enclosing) {
    return keywordRun(keywords.getKeyEntry(match.Keyword), match.Keyword, enclosing, 0);
  };
  if (SpliceKeywordRuns(host.getStore(), parNb, matches, end, run)) {
    passMatch(parStart + end, start, stop);  // passing the furthest match passes them all
  } else {
    const TScratchNavigator from(start.getMemo());
    const TScratchNavigator to(start.getMemo());
    for (const TKeywordMatch& match : matches) {
      if (applyMatch(host, parNb, match, *from, *to)) passMatch(parStart + match.Offset + match.Length, start, stop);
    }
  }
  if (pending != nullptr) pending->Add(parStart + first, parNb);
  else InvalidateNavs(host.getNavigators(), parStart + first, parNb);
}

}  // namespace

// Works on copies in replacement and writes to the paragraph only at the end, so each early return
// leaves it untouched. There must be at least one match. The buffers are shared per thread, so
// keywordRun must not call back into this function.
bool SpliceKeywordRuns(TParagraphsList& list, int32_t parNb, std::span<const TKeywordMatch> found, int32_t end,
                       const TKeywordRunOf& keywordRun) {
  static thread_local std::vector<TKeywordMatch> matches;  // found, in text order
  matches.assign(found.begin(), found.end());
  std::sort(matches.begin(), matches.end(),
            [](const TKeywordMatch& a, const TKeywordMatch& b) { return a.Offset < b.Offset; });
  ParInfo* par = list.par(parNb);
  const TDynInfoArray& runs = GetDynArray(par);
  const int32_t parStart = list.getStartOffset(parNb);
  const size_t first = static_cast<size_t>(FirstRunAtOrAfter(par, matches.front().Offset));
  size_t next = first;  // runs from here on are still to be passed or replaced
  static thread_local std::vector<DynInfoRec> replacement;  // what replaces runs [first, next), with their offsets
  replacement.clear();
  // The run in force before the current place, as the array will be after the splice. It looks in
  // replacement first, then at the untouched run before first, then at the paragraph's start
  // attribute.
  const auto lastBefore = [&](size_t skipAtEnd) -> const DynInfoRec& {
    if (replacement.size() > skipAtEnd) return replacement[replacement.size() - 1 - skipAtEnd];
    return first > 0 ? runs[first - 1] : *GetStartDynAttrib(par);
  };
  for (const TKeywordMatch& match : matches) {
    const int32_t p = match.Offset;
    const int32_t q = p + match.Length;
    while (next < runs.size() && runs.Offset(next) < p) replacement.push_back(runs.Get(next++));
    // Only the run resuming after the previous match can begin at p among those passed.
    const bool resumedAtP = !replacement.empty() && replacement.back().DynOffset == p;
    size_t lastAtP = next;
    while (lastAtP < runs.size() && runs.Offset(lastAtP) == p) ++lastAtP;
    const DynInfoRec enclosing = lastAtP > next ? runs[lastAtP - 1] : lastBefore(0);
    if (isDynActive(enclosing)) return false;
    // Copied, not referenced, because the push_back calls below may move the buffer.
    const DynInfoRec before = lastBefore(resumedAtP ? 1 : 0);
    // Ends up as the run in force at q: this one, unless the resumed run or a run starting from p
    // through q takes its place.
    DynInfoRec atEnd = before;
    // Adjacent matches meet here. In a paragraph without runs, matches 2 to 5 and 5 to 8 first
    // give runs at 2 and 5; the resuming run at 5 is then taken back and set again at 8, leaving
    // runs at 2, 5 and 8.
    if (resumedAtP) {
      atEnd = replacement.back();
      replacement.pop_back();
    }
    replacement.push_back(PreparedRun(keywordRun(match, enclosing), before, true));
    replacement.back().DynOffset = p;
    while (next < runs.size() && runs.Offset(next) <= q) atEnd = runs.Get(next++);
    if (atEnd.StartKlen != 0) return false;
    // At the very end of the text nothing is left to resume.
    if (parStart + q < list.fTextLen) {
      atEnd.DynOffset = q;
      replacement.push_back(atEnd);
    }
  }
  DynRunsToChange(par).Replace(first, next, replacement);
  NoteRunChange(par, matches.front().Offset, end);
  par->ParState.exclude(zmpFormatted);
  return true;
}

void ApplyKeywordsListP(TZorvaNavigator& start, TZorvaNavigator& stop) {
  if (IzmHighlightHost* host = HighlightHostOf(start)) ApplyKeywordsListP(*host, start, stop);
}

void ApplyKeywordsListP(IzmHighlightHost& host, TZorvaNavigator& start, TZorvaNavigator& stop,
                        TPendingNavInvalidation* pending) {
  TKeywordList& keywords = host.getKeywords();
  if (TZorvaHighlighter* highlighter = host.getHighlighter())
    highlighter->ApplyKeywordsList(start, stop, keywords.GetCount());
  if (!host.getApplyKeyWords() || keywords.GetCount() == 0) return;
  // The bounds are read before the loop because matching moves start and stop. For paragraphs 3 to
  // 5, the loop searches 3 from s, 4 whole and 5 up to e.
  const int32_t firstPar = start.getParNumber();
  const int32_t lastPar = stop.getParNumber();
  const int32_t s = start.getParOffset();
  const int32_t e = stop.getParOffset();
  TParagraphsList& list = host.getStore();
  for (int32_t p = firstPar; p <= lastPar; ++p)
    matchParagraph(host, p, p == firstPar ? s : 0, p == lastPar ? e : GetParLength(list.par(p)), start, stop,
                   pending);
}

}  // namespace zorva
