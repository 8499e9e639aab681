// The keywords of a list grouped by their first code unit, so that a search looks only at the
// keywords that can begin at a position.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

#include "highlighting/HighlightRuns.h"
#include "platform/core/Types.h"

namespace zorva {

struct TKeyInfoLen;

class TKeywordIndex {
 public:
  // The code unit that hides claimed and shielded text from the search.
  static constexpr char16_t kMasked = 5;

  // Indexes the entries that can match: non-empty, context not 0. Entries with woMatchCase
  // are searched in the text as it stands, the others in the upper-cased text.
  void Build(const std::vector<TKeyInfoLen>& entries);

  // An indexed entry: its list index and matching form.
  struct TKey {
    int32_t entry;
    uint32_t start;  // in the index's key text
    uint32_t length;
  };

  // The entries (in list order) whose matching form begins with c in the given text.
  std::span<const TKey> Starting(bool upperCased, char16_t c) const {
    const TTable& table = fTables[upperCased ? 1 : 0];
    if (!table.firsts.test(c)) return {};
    const TRange range = c < kDirect ? table.direct[c] : table.rangeOf(c);
    return {table.keys.data() + range.begin, range.end - range.begin};
  }
  // Whether the key stands at text, which has room for it.
  bool KeyAt(const TKey& key, const char16_t* text) const {
    return UnitsEqual(fKeyText.data() + key.start, text, key.length);
  }
  // Entries containing kMasked (ascending): masking may create their matches, so the index
  // cannot predict them; they are searched in the masked text itself.
  const std::vector<int32_t>& Unindexed() const { return fUnindexed; }

 private:
  static constexpr char16_t kDirect = 256;
  struct TRange {
    uint32_t begin = 0;
    uint32_t end = 0;
  };
  struct TTable {
    std::bitset<65536> firsts;
    std::array<TRange, kDirect> direct{};
    std::vector<char16_t> otherUnits;  // ascending, with their ranges
    std::vector<TRange> otherRanges;
    std::vector<TKey> keys;            // grouped by first unit
    TRange rangeOf(char16_t c) const;
  };

  std::array<TTable, 2> fTables;
  std::vector<int32_t> fUnindexed;
  UnicodeString fKeyText;
};

}  // namespace zorva
