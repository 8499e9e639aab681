/*
 * Builds a hash table of keywords by their first word, for lists whose entries are plain
 * case-sensitive whole words. Update compares the index stamp, rules version and delimiters with
 * those of the last build and calls build when one differs. An entry with other demands makes
 * build return early with fUsable false, and the tables may then be half filled.
 */
#include "highlighters/WholeWordKeys.h"

#include <algorithm>
#include <bit>
#include <map>

#include "highlighting/HighlightRuns.h"
#include "highlighters/ExtLists.h"
#include "highlighting/KeywordList.h"

namespace zorva {

namespace {

constexpr TWordOptions kPositional{woFirstParWord, woFirstNonBlank, woStartPar};

}  // namespace

void TWholeWordKeys::Update(const TExtKeywordList& keywords, const TSysCharSet& delimiters) {
  const uint64_t stamp = keywords.getIndex().Stamp();
  const uint64_t rules = keywords.getRulesVersion();
  if (stamp == fIndexStamp && rules == fRulesVersion && delimiters == fDelimiters) return;
  build(keywords, delimiters);
  // Stored even when the build gave up, so an unsuitable list is not tried again until something
  // changes.
  fIndexStamp = stamp;
  fRulesVersion = rules;
  fDelimiters = delimiters;
}

void TWholeWordKeys::build(const TKeywordList& keywords, const TSysCharSet& delimiters) {
  fUsable = false;
  fLongestWord = 0;
  fLengthsOf = {};
  fOtherFirsts.reset();
  fSlots.clear();
  fEntries.clear();
  fWords.clear();
  if (!keywords.getIndex().Unindexed().empty()) return;
  // By first word: the entries that are that word, and the longer ones.
  std::map<UnicodeString, std::pair<std::vector<int32_t>, std::vector<int32_t>>> byWord;
  for (int k = 0; k < keywords.GetCount(); ++k) {
    const TKeyInfoLen& entry = keywords.getKeyEntry(k);
    const UnicodeString& key = entry.KeywordTrans;
    if (key.empty() || entry.BasicPart.ContextNumber == 0) continue;  // never matches
    const TWordOptions options = entry.BasicPart.Options;
    // A context number such as 65536 is not zero but becomes 0 in 16 bits, so it rules out the
    // table instead of being skipped.
    if (!options.contains(woMatchCase) || !options.contains(woWholeWordsOnly) || !(options * kPositional).empty() ||
        entry.Scope != 0 || entry.Priority != 0 || static_cast<int16_t>(entry.BasicPart.ContextNumber) == 0)
      return;
    // This also keeps the first word from being empty, which the slots rely on: length 0 marks a
    // free one.
    if (IsDelimiter(delimiters, key.front()) || IsDelimiter(delimiters, key.back())) return;
    const auto firstDelimiter =
        std::find_if(key.begin(), key.end(), [&](char16_t c) { return IsDelimiter(delimiters, c); });
    // With a space as delimiter, "end" and "end if" share the word "end", the first as whole and
    // the second as longer.
    auto& [whole, longer] = byWord[UnicodeString(key.begin(), firstDelimiter)];
    (firstDelimiter == key.end() ? whole : longer).push_back(k);
  }
  // A power of two lets the mask replace a division, and at most a quarter of the slots fill, so
  // probing finds a free one. Five words give 20, rounded up to 32, and mask 31.
  const size_t size = std::bit_ceil(std::max<size_t>(16, 4 * byWord.size()));
  fSlots.resize(size);
  fMask = static_cast<uint32_t>(size - 1);
  for (const auto& [word, entries] : byWord) {
    TSlot s;
    s.text = static_cast<uint32_t>(fWords.size());
    s.length = static_cast<uint32_t>(word.size());
    if (entries.first.size() > 1) return;  // several entries for one key: their order decides
    s.whole = entries.first.empty() ? -1 : entries.first.front();
    // The longer entries take the range from longer up to end in fEntries, in list order.
    s.longer = static_cast<uint32_t>(fEntries.size());
    fEntries.insert(fEntries.end(), entries.second.begin(), entries.second.end());
    s.end = static_cast<uint32_t>(fEntries.size());
    fWords += word;
    uint32_t slot = hashOf(word.data(), static_cast<int32_t>(word.size())) & fMask;
    while (fSlots[slot].length != 0) slot = (slot + 1) & fMask;
    fSlots[slot] = s;
    const char16_t first = word.front();
    // A five-unit word sets bit 5 for its first character; lengths from 32 have no bit and go to
    // fOtherFirsts.
    if (first < kNarrow && word.size() < 32) fLengthsOf[first] |= uint32_t{1} << word.size();
    else fOtherFirsts.set(first);
    fLongestWord = std::max(fLongestWord, static_cast<int32_t>(word.size()));
  }
  fUsable = true;
}

}  // namespace zorva
