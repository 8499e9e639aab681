/*
 * Builds the lookup tables that tell a search which keywords may stand at a position. Build
 * assigns each usable entry a place and a group, sorts the pairs of each table, then lays out the
 * keys so that one range covers one group. Lookups depend on that order: singles and singleRanges
 * run in parallel, and the ranges index the table's keys.
 */
#include "highlighting/KeywordIndex.h"

#include <algorithm>
#include <atomic>
#include <tuple>

#include "highlighting/KeywordList.h"

namespace zorva {

namespace {
// Whether two places of key can overlap: some proper prefix is also a suffix.
bool overlapsItself(const UnicodeString& key) {
  const UnicodeView view(key);
  // In "abab" the border of 2 matches, as "ab" both begins and ends it; a one-unit key has no
  // border to try.
  for (size_t border = 1; border < view.size(); ++border)
    if (view.substr(0, border) == view.substr(view.size() - border)) return true;
  return false;
}
}  // namespace

// The unit must be among singles, which At ensures by testing singleUnits first; otherwise the
// search could land on another unit's range or past the end.
TKeywordIndex::TRange TKeywordIndex::TTable::singleOf(char16_t c) const {
  const auto it = std::lower_bound(singles.begin(), singles.end(), c);
  return singleRanges[static_cast<size_t>(it - singles.begin())];
}

void TKeywordIndex::Build(const std::vector<TKeyInfoLen>& entries) {
  // Shared by all indexes and counted up before use, so a built index never has the stamp 0 of an
  // unbuilt one.
  static std::atomic<uint64_t> builds{0};
  fStamp = ++builds;
  fTables = {};
  fUnindexed.clear();
  fOverlappingInnerUnits.clear();
  fKeyText.clear();
  // Per table: (group, entry), the group being the unit of a one-unit entry, or past every
  // unit the bucket of a longer one's first two units.
  constexpr uint32_t kPairGroups = 65536;
  std::array<std::vector<std::pair<uint32_t, int32_t>>, 2 * kPlaces> grouped;
  for (size_t k = 0; k < entries.size(); ++k) {
    const TKeyInfoLen& entry = entries[k];
    const UnicodeString& key = entry.KeywordTrans;
    if (key.empty() || entry.BasicPart.ContextNumber == 0) continue;
    if (key.find(kMasked) != UnicodeString::npos) {
      fUnindexed.push_back(static_cast<int32_t>(k));
      continue;
    }
    const TWordOptions options = entry.BasicPart.Options;
    const bool matchCase = options.contains(woMatchCase);
    // Also the place of a whole-word key that can overlap itself but lacks woMatchCase.
    TPlace place = kAnywhere;
    if (options.contains(woWholeWordsOnly)) {
      if (!overlapsItself(key)) {
        place = kWholeWord;
      } else if (matchCase) {
        place = kWholeWordOverlapping;
        fOverlappingInnerUnits.insert(fOverlappingInnerUnits.end(), key.begin(), key.end() - 1);
      }
    }
    // The key "a" gets group 97, while longer keys get 65536 or more, so sorting puts one-unit
    // keys first.
    const uint32_t group = key.size() == 1 ? key[0] : kPairGroups + TTable::bucketOf(key[0], key[1]);
    const size_t tables = matchCase ? 0 : kPlaces;
    grouped[tables + place].emplace_back(group, static_cast<int32_t>(k));
    if (place != kAnywhere) grouped[tables + kWordStart].emplace_back(group, static_cast<int32_t>(k));
  }
  std::sort(fOverlappingInnerUnits.begin(), fOverlappingInnerUnits.end());
  fOverlappingInnerUnits.erase(std::unique(fOverlappingInnerUnits.begin(), fOverlappingInnerUnits.end()),
                               fOverlappingInnerUnits.end());
  for (size_t t = 0; t < fTables.size(); ++t) {
    std::vector<std::pair<uint32_t, int32_t>>& pairs = grouped[t];
    // Ties in the group are ordered by entry index, which keeps list order inside a range.
    std::sort(pairs.begin(), pairs.end());
    TTable& table = fTables[t];
    for (size_t i = 0; i < pairs.size();) {
      const uint32_t group = pairs[i].first;
      // One key is pushed per pair, so positions in pairs are also positions in table.keys.
      TRange range{static_cast<uint32_t>(i), 0};
      for (; i < pairs.size() && pairs[i].first == group; ++i) {
        const UnicodeString& key = entries[static_cast<size_t>(pairs[i].second)].KeywordTrans;
        table.keys.push_back({pairs[i].second, static_cast<uint32_t>(fKeyText.size()), static_cast<uint32_t>(key.size())});
        table.firsts.set(key[0]);
        fKeyText += key;
      }
      range.end = static_cast<uint32_t>(i);
      if (group >= kPairGroups) {
        table.pairs[group - kPairGroups] = range;
      } else {
        table.singleUnits.set(group);
        table.singles.push_back(static_cast<char16_t>(group));
        table.singleRanges.push_back(range);
      }
    }
  }
}

}  // namespace zorva
