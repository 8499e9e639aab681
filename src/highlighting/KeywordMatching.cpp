#include "highlighting/KeywordMatching.h"

#include <algorithm>
#include <vector>

#include "highlighting/HighlightHost.h"
#include "highlighting/HighlightRuns.h"
#include "highlighting/Highlighter.h"
#include "highlighting/KeywordList.h"
#include "text_model/DynRecords.h"
#include "text_model/DynStyle.h"
#include "text_model/Navigator.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParagraphsList.h"

namespace zorva {

namespace {

// Claimed or shielded text: no keyword matches it.
constexpr char16_t kMasked = 5;

struct TKeywordMatch {
  int32_t Keyword;
  int32_t Offset;
  int32_t Length;
};

// Whether keywords may be matched in text under the run r.
bool letsKeywordsIn(const DynInfoRec& r, bool resetKeywords) {
  if ((r.DynStyle & kDynActive) == 0 || r.Context == 0) return true;
  return resetKeywords && IsLevelled(r) && r.Level >= 0 && r.Level <= kMaxDynLevel && r.KeyIndex[r.Level] >= 0;
}

// One paragraph's search: the window [windowStart, windowEnd) of the text as it stands and,
// when some keyword ignores case, upper-cased; shielded characters masked in both.
class TKeywordSearch {
 public:
  TKeywordSearch(IzmHighlightHost& host, int32_t parNb, int32_t s, int32_t e)
      : fHost(host), fKeywords(host.getKeywords()), fParNb(parNb), fPar(host.getStore().par(parNb)),
        fLength(GetParLength(fPar)), fS(s), fE(e) {
    const int32_t longest = fKeywords.getLongestKeyword();
    fWindowStart = s > longest + 1 ? s - longest - 1 : 0;
    fWindowEnd = std::min(e + longest, fLength);
  }

  bool empty() const { return fWindowEnd <= fWindowStart; }

  std::vector<TKeywordMatch> Run() {
    prepareCopies();
    std::vector<TKeywordMatch> matches;
    for (int k = 0; k < fKeywords.GetCount(); ++k) searchEntry(k, matches);
    return matches;
  }

 private:
  void prepareCopies() {
    const int32_t n = fWindowEnd - fWindowStart;
    const char16_t* text = fPar->ParText;
    fPlain.assign(text + fWindowStart, text + fWindowEnd);
    fUseUpper = !fKeywords.getGlobalWordOptions().contains(woMatchCase);
    if (fUseUpper) {
      const char16_t* up = fHost.GetUpText(fPar, fParNb, fWindowStart, n);
      fUpper.assign(up, up + n);
    }
    const TDynInfoArray& runs = GetDynArray(fPar);
    const bool reset = fKeywords.getResetKeywords();
    size_t next = 0;
    while (next < runs.size() && runs[next].DynOffset <= fWindowStart) ++next;
    const DynInfoRec* current = next > 0 ? &runs[next - 1] : GetStartDynAttrib(fPar);
    for (int32_t pos = fWindowStart; pos < fWindowEnd;) {
      const int32_t segmentEnd =
          next < runs.size() ? std::clamp(runs[next].DynOffset, pos + 1, fWindowEnd) : fWindowEnd;
      if (!letsKeywordsIn(*current, reset)) mask(pos - fWindowStart, segmentEnd - pos);
      pos = segmentEnd;
      while (next < runs.size() && runs[next].DynOffset <= pos) current = &runs[next++];
    }
  }

  void mask(int32_t from, int32_t count) {
    std::fill_n(fPlain.begin() + from, count, kMasked);
    if (fUseUpper) std::fill_n(fUpper.begin() + from, count, kMasked);
  }

  bool isDelimiterAt(int32_t offset) const { return IsDelimiter(fHost.getDelimiters(), fPar->ParText[offset]); }

  bool wholeWordAt(int32_t offset, int32_t length) const {
    return (offset == 0 || isDelimiterAt(offset - 1)) &&
           (offset + length == fLength || isDelimiterAt(offset + length));
  }

  void searchEntry(int k, std::vector<TKeywordMatch>& matches) {
    const TKeyInfoLen& entry = fKeywords.getKeyEntry(k);
    const int32_t keyLen = entry.KeyLen;
    if (entry.BasicPart.ContextNumber == 0 || keyLen == 0) return;
    const bool matchCase = entry.BasicPart.Options.contains(woMatchCase);
    const std::u16string& copy = matchCase || !fUseUpper ? fPlain : fUpper;
    // Only keywords reaching the character before s or beyond are new.
    size_t at = fKeywords.getResetKeywords() || fS - fWindowStart <= keyLen
                    ? 0
                    : static_cast<size_t>(fS - keyLen - fWindowStart);
    // A match starts at or before e; the limit never passes the window's end.
    const size_t limit = static_cast<size_t>(std::min(fE - fWindowStart + keyLen, fWindowEnd - fWindowStart));
    const std::u16string_view searched(copy.data(), limit);
    const bool wholeWords = entry.BasicPart.Options.contains(woWholeWordsOnly);
    for (size_t found; (found = searched.find(entry.KeywordTrans, at)) != std::u16string_view::npos;
         at = found + static_cast<size_t>(keyLen)) {
      const int32_t offset = fWindowStart + static_cast<int32_t>(found);
      if (wholeWords && !wholeWordAt(offset, keyLen)) continue;
      matches.push_back({k, offset, keyLen});
      mask(static_cast<int32_t>(found), keyLen);
    }
  }

  IzmHighlightHost& fHost;
  const TKeywordList& fKeywords;
  const int32_t fParNb;
  ParInfo* const fPar;
  const int32_t fLength;
  const int32_t fS;
  const int32_t fE;
  int32_t fWindowStart = 0;
  int32_t fWindowEnd = 0;
  bool fUseUpper = false;
  std::u16string fPlain;
  std::u16string fUpper;
};

DynInfoRec keywordRun(const TKeyInfoLen& entry, int32_t keyword, const DynInfoRec& enclosing, int32_t level) {
  DynInfoRec run = LevelledRun(entry.BasicPart, static_cast<int16_t>(keyword), enclosing, level);
  run.StartKlen = run.StopKLen = static_cast<uint16_t>(entry.KeyLen);
  return run;
}

// Sets the match's run unless it would nest too deep; moves start and stop past it when it
// covers them.
void applyMatch(IzmHighlightHost& host, int32_t parNb, const TKeywordMatch& match, TZorvaNavigator& start,
                TZorvaNavigator& stop) {
  TParagraphsList& list = host.getStore();
  TZorvaNavigator from(host.getHostComponent());
  TZorvaNavigator to(host.getHostComponent());
  from.moveTo(parNb, match.Offset);
  from.RightOfDyn();
  const DynInfoRec enclosing = *from.getpDynAttr();
  const int32_t level = DynToLevel(enclosing);
  if (level >= kMaxDynLevel) return;
  if (level >= 0) {
    if (DynInfoRec* piece = PieceRecord(list, parNb, from.getDynNb())) piece->StopKLen = 0;
  }
  const DynInfoRec run = keywordRun(host.getKeywords().getKeyEntry(match.Keyword), match.Keyword, enclosing, level + 1);
  to.moveTo(parNb, match.Offset + match.Length);
  SetDynStyleP(list, from, to, run, true, false);
  const int32_t end = to.getPos();
  for (TZorvaNavigator* nav : {&start, &stop}) {
    if (nav->getPos() < end) nav->setPos(end);
    nav->fDynNb = -1;
  }
}

void matchParagraph(IzmHighlightHost& host, int32_t parNb, int32_t s, int32_t e, TZorvaNavigator& start,
                    TZorvaNavigator& stop) {
  TKeywordSearch search(host, parNb, s, e);
  if (search.empty()) return;
  const std::vector<TKeywordMatch> matches = search.Run();
  if (matches.empty()) return;
  int32_t first = matches.front().Offset;
  for (const TKeywordMatch& match : matches) {
    first = std::min(first, match.Offset);
    applyMatch(host, parNb, match, start, stop);
  }
  InvalidateNavs(host.getNavigators(), host.getStore().getStartOffset(parNb) + first, parNb);
}

}  // namespace

void ApplyKeywordsListP(TZorvaNavigator& start, TZorvaNavigator& stop) {
  IzmHighlightHost* host = HighlightHostOf(start);
  if (host == nullptr) return;
  TKeywordList& keywords = host->getKeywords();
  if (TZorvaHighlighter* highlighter = host->getHighlighter())
    highlighter->ApplyKeywordsList(start, stop, keywords.GetCount());
  if (!host->getApplyKeyWords() || keywords.GetCount() == 0) return;
  const int32_t firstPar = start.getParNumber();
  const int32_t lastPar = stop.getParNumber();
  const int32_t s = start.getParOffset();
  const int32_t e = stop.getParOffset();
  TParagraphsList& list = host->getStore();
  for (int32_t p = firstPar; p <= lastPar; ++p)
    matchParagraph(*host, p, p == firstPar ? s : 0, p == lastPar ? e : GetParLength(list.par(p)), start, stop);
}

}  // namespace zorva
