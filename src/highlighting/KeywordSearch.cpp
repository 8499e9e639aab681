#include "highlighting/KeywordSearch.h"

#include <algorithm>
#include <string_view>

#include "highlighting/HighlightHost.h"
#include "highlighting/HighlightRuns.h"
#include "highlighting/KeywordList.h"
#include "text_model/DynRecords.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParagraphsList.h"

namespace zorva {

namespace {

constexpr char16_t kMasked = TKeywordIndex::kMasked;

// Whether keywords may be matched in text under the run r.
bool letsKeywordsIn(const DynInfoRec& r, bool resetKeywords) {
  if ((r.DynStyle & kDynActive) == 0 || r.Context == 0) return true;
  return resetKeywords && IsLevelled(r) && r.Level >= 0 && r.Level <= kMaxDynLevel && r.KeyIndex[r.Level] >= 0;
}

bool keyAt(const char16_t* text, const UnicodeString& key) { return UnitsEqual(text, key.data(), key.size()); }

// A paragraph has a few candidates: sorted in place by insertion below a handful.
void sortCandidates(std::vector<std::pair<int32_t, int32_t>>& candidates) {
  constexpr size_t kFew = 16;
  if (candidates.size() > kFew) {
    std::sort(candidates.begin(), candidates.end());
    return;
  }
  for (size_t i = 1; i < candidates.size(); ++i) {
    const std::pair<int32_t, int32_t> moved = candidates[i];
    size_t j = i;
    for (; j > 0 && moved < candidates[j - 1]; --j) candidates[j] = candidates[j - 1];
    candidates[j] = moved;
  }
}

}  // namespace

TKeywordSearch::TScratch& TKeywordSearch::scratch() {
  static thread_local TScratch buffers;  // the format thread matches keywords too
  return buffers;
}

TKeywordSearch::TKeywordSearch(IzmHighlightHost& host, int32_t parNb, int32_t s, int32_t e)
    : fHost(host), fKeywords(host.getKeywords()), fParNb(parNb), fPar(host.getStore().par(parNb)),
      fLength(GetParLength(fPar)), fS(s), fE(e), fScratch(scratch()) {
  const TSysCharSet& delimiters = host.getDelimiters();
  if (fScratch.delimiters != delimiters) {
    fScratch.delimiters = delimiters;
    std::array<bool, 65536>& table = fScratch.isDelimiter;
    for (size_t c = 0; c < 256; ++c) table[c] = IsDelimiter(delimiters, static_cast<char16_t>(c));
    std::fill(table.begin() + 256, table.end(), table[255]);
  }
  const int32_t longest = fKeywords.getLongestKeyword();
  fWindowStart = s > longest + 1 ? s - longest - 1 : 0;
  fWindowEnd = std::min(e + longest, fLength);
}

const std::vector<TKeywordMatch>& TKeywordSearch::Run() {
  prepareCopies();
  fScratch.matches.clear();
  std::vector<std::pair<int32_t, int32_t>>& candidates = fScratch.candidates;
  candidates.clear();
  collectCandidates(false);
  if (fUseUpper) collectCandidates(true);
  sortCandidates(candidates);
  const std::vector<int32_t>& unindexed = fKeywords.getIndex().Unindexed();
  auto nextUnindexed = unindexed.begin();
  for (size_t i = 0; i < candidates.size();) {
    const int32_t k = candidates[i].first;
    for (; nextUnindexed != unindexed.end() && *nextUnindexed < k; ++nextUnindexed) searchEntry(*nextUnindexed, nullptr, 0);
    size_t end = i;
    while (end < candidates.size() && candidates[end].first == k) ++end;
    searchEntry(k, candidates.data() + i, end - i);
    i = end;
  }
  for (; nextUnindexed != unindexed.end(); ++nextUnindexed) searchEntry(*nextUnindexed, nullptr, 0);
  return fScratch.matches;
}

void TKeywordSearch::prepareCopies() {
  const int32_t n = fWindowEnd - fWindowStart;
  const char16_t* text = fPar->ParText;
  fScratch.plain.assign(text + fWindowStart, text + fWindowEnd);
  fUseUpper = !fKeywords.getGlobalWordOptions().contains(woMatchCase);
  if (fUseUpper) {
    const char16_t* up = fHost.GetUpText(fPar, fParNb, fWindowStart, n);
    fScratch.upper.assign(up, up + n);
  }
  const TDynInfoArray& runs = GetDynArray(fPar);
  const bool reset = fKeywords.getResetKeywords();
  auto next = static_cast<size_t>(FirstRunAtOrAfter(fPar, fWindowStart + 1));
  const DynInfoRec* current = next > 0 ? &runs[next - 1] : GetStartDynAttrib(fPar);
  for (int32_t pos = fWindowStart; pos < fWindowEnd;) {
    const int32_t segmentEnd =
        next < runs.size() ? std::clamp(runs.Offset(next), pos + 1, fWindowEnd) : fWindowEnd;
    if (!letsKeywordsIn(*current, reset)) mask(pos - fWindowStart, segmentEnd - pos);
    pos = segmentEnd;
    while (next < runs.size() && runs.Offset(next) <= pos) current = &runs[next++];
  }
}

void TKeywordSearch::mask(int32_t from, int32_t count) {
  std::fill_n(fScratch.plain.begin() + from, count, kMasked);
  if (fUseUpper) std::fill_n(fScratch.upper.begin() + from, count, kMasked);
}

// Every place where an indexed entry searched in this copy stands before any keyword claims
// text (for whole-word entries that cannot overlap themselves: every whole-word place); no
// match can begin anywhere else. Places after e cannot begin a match.
void TKeywordSearch::collectCandidates(bool upperCased) {
  const std::u16string& copy = upperCased ? fScratch.upper : fScratch.plain;
  const TKeywordIndex& index = fKeywords.getIndex();
  const TSysCharSet& delimiters = fHost.getDelimiters();
  const bool anywhere = index.Searched(upperCased, TKeywordIndex::kAnywhere);
  const bool overlappingAnywhere = index.Searched(upperCased, TKeywordIndex::kWholeWordOverlapping) &&
                                   index.OverlapsAtDelimiter(delimiters);
  const TKeywordIndex::TPlace atWordStarts = overlappingAnywhere ? TKeywordIndex::kWholeWord : TKeywordIndex::kWordStart;
  const bool wholeWord = index.Searched(upperCased, atWordStarts);
  const size_t n = copy.size();
  const size_t last = std::min(n, static_cast<size_t>(fE - fWindowStart) + 1);
  // Places of whole-word entries found only at word starts are whole words or nothing.
  const bool* isDelimiter = fScratch.isDelimiter.data();
  const char16_t* const parText = fPar->ParText;
  const char16_t* const units = copy.data();
  // Captured by value: writing candidates cannot change them, so the loop need not read them again.
  const auto addKeys = [&candidates = fScratch.candidates, &index, units, n, parText, isDelimiter,
                        windowStart = fWindowStart,
                        length = fLength](std::span<const TKeywordIndex::TKey> keys, size_t i, bool wholeWordsOnly) {
    for (const TKeywordIndex::TKey& key : keys) {
      const size_t keyEnd = i + key.length;
      if (keyEnd > n) continue;
      const int32_t end = windowStart + static_cast<int32_t>(keyEnd);
      if (wholeWordsOnly && end < length && !isDelimiter[parText[end]]) continue;
      if (!index.KeyAt(key, units + i)) continue;
      candidates.emplace_back(key.entry, static_cast<int32_t>(i));
    }
  };
  const auto addPlaces = [&index, &addKeys, units, upperCased](TKeywordIndex::TPlace place, size_t i, bool wordStarts) {
    const TKeywordIndex::TKeysAt keys = index.At(upperCased, place, units + i);
    const bool wholeWordsOnly = place != TKeywordIndex::kAnywhere && wordStarts;
    if (!keys.single.empty()) addKeys(keys.single, i, wholeWordsOnly);
    if (!keys.longer.empty()) addKeys(keys.longer, i, wholeWordsOnly);
  };
  const char16_t* text = parText + fWindowStart;
  bool wordStart = fWindowStart == 0 || isDelimiterAt(fWindowStart - 1);
  if (!anywhere && !overlappingAnywhere) {
    // Only word starts count: from one to the next, looking at a place only when an entry
    // begins with its unit.
    if (!wholeWord) return;
    const std::bitset<65536>& firsts = index.Firsts(upperCased, atWordStarts);
    for (size_t i = 0; i < last; ++i) {
      if (!wordStart) {
        // Inside a word: on to the unit after the next delimiter.
        while (i + 1 < last && !isDelimiter[text[i]] && !isDelimiter[text[i + 1]]) i += 2;
        if (i < last && !isDelimiter[text[i]]) ++i;
        if (i + 1 >= last) return;
        ++i;
      }
      wordStart = isDelimiter[text[i]];
      if (firsts[copy[i]]) addPlaces(atWordStarts, i, true);
    }
    return;
  }
  for (size_t i = 0; i < last; ++i) {
    const char16_t c = copy[i];
    if (anywhere && index.MayStart(upperCased, TKeywordIndex::kAnywhere, c)) addPlaces(TKeywordIndex::kAnywhere, i, false);
    if (overlappingAnywhere && index.MayStart(upperCased, TKeywordIndex::kWholeWordOverlapping, c))
      addPlaces(TKeywordIndex::kWholeWordOverlapping, i, false);
    if (wholeWord && wordStart && index.MayStart(upperCased, atWordStarts, c)) addPlaces(atWordStarts, i, true);
    wordStart = IsDelimiter(delimiters, text[i]);
  }
}

void TKeywordSearch::searchEntry(int32_t k, const std::pair<int32_t, int32_t>* candidates, size_t count) {
  const TKeyInfoLen& entry = fKeywords.getKeyEntry(k);
  const int32_t keyLen = entry.KeyLen;
  const bool matchCase = entry.BasicPart.Options.contains(woMatchCase);
  const std::u16string& copy = matchCase || !fUseUpper ? fScratch.plain : fScratch.upper;
  // Only keywords reaching the character before s or beyond are new.
  size_t at = fKeywords.getResetKeywords() || fS - fWindowStart <= keyLen
                  ? 0
                  : static_cast<size_t>(fS - keyLen - fWindowStart);
  // A match starts at or before e; the limit never passes the window's end.
  const size_t limit = static_cast<size_t>(std::min(fE - fWindowStart + keyLen, fWindowEnd - fWindowStart));
  const std::u16string_view searched(copy.data(), limit);
  const bool wholeWords = entry.BasicPart.Options.contains(woWholeWordsOnly);
  // The next place at or after `at` where the entry stands in the copy as it is now: the
  // index's candidates that no earlier keyword claimed, or a plain search.
  size_t next = 0;
  const auto find = [&]() -> size_t {
    if (candidates == nullptr) return searched.find(entry.KeywordTrans, at);
    for (; next < count; ++next) {
      const auto found = static_cast<size_t>(candidates[next].second);
      if (found < at) continue;
      if (found + static_cast<size_t>(keyLen) > limit) break;
      if (keyAt(copy.data() + found, entry.KeywordTrans)) return found;
    }
    return std::u16string_view::npos;
  };
  for (size_t found; (found = find()) != std::u16string_view::npos; at = found + static_cast<size_t>(keyLen)) {
    const int32_t offset = fWindowStart + static_cast<int32_t>(found);
    if (wholeWords && !wholeWordAt(offset, keyLen)) continue;
    fScratch.matches.push_back({k, offset, keyLen});
    mask(static_cast<int32_t>(found), keyLen);
  }
}

}  // namespace zorva
