#include "highlighting/KeywordIndex.h"

#include <algorithm>

#include "highlighting/KeywordList.h"

namespace zorva {

TKeywordIndex::TRange TKeywordIndex::TTable::rangeOf(char16_t c) const {
  const auto it = std::lower_bound(otherUnits.begin(), otherUnits.end(), c);
  return otherRanges[static_cast<size_t>(it - otherUnits.begin())];
}

void TKeywordIndex::Build(const std::vector<TKeyInfoLen>& entries) {
  fTables = {};
  fUnindexed.clear();
  fKeyText.clear();
  std::array<std::vector<std::pair<char16_t, int32_t>>, 2> byFirst;
  for (size_t k = 0; k < entries.size(); ++k) {
    const TKeyInfoLen& entry = entries[k];
    if (entry.KeywordTrans.empty() || entry.BasicPart.ContextNumber == 0) continue;
    if (entry.KeywordTrans.find(kMasked) != UnicodeString::npos) {
      fUnindexed.push_back(static_cast<int32_t>(k));
      continue;
    }
    const int table = entry.BasicPart.Options.contains(woMatchCase) ? 0 : 1;
    byFirst[static_cast<size_t>(table)].emplace_back(entry.KeywordTrans[0], static_cast<int32_t>(k));
  }
  for (size_t t = 0; t < 2; ++t) {
    std::vector<std::pair<char16_t, int32_t>>& pairs = byFirst[t];
    std::sort(pairs.begin(), pairs.end());
    TTable& table = fTables[t];
    for (size_t i = 0; i < pairs.size();) {
      const char16_t c = pairs[i].first;
      const TRange range{static_cast<uint32_t>(i), 0};
      for (; i < pairs.size() && pairs[i].first == c; ++i) {
        const UnicodeString& key = entries[static_cast<size_t>(pairs[i].second)].KeywordTrans;
        table.keys.push_back({pairs[i].second, static_cast<uint32_t>(fKeyText.size()), static_cast<uint32_t>(key.size())});
        fKeyText += key;
      }
      const TRange done{range.begin, static_cast<uint32_t>(i)};
      table.firsts.set(c);
      if (c < kDirect) {
        table.direct[c] = done;
      } else {
        table.otherUnits.push_back(c);
        table.otherRanges.push_back(done);
      }
    }
  }
}

}  // namespace zorva
