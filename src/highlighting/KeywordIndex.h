// The keywords of a list grouped by their first two code units, so that a search looks only
// at the keywords that can begin at a position. Whole-word keywords that cannot overlap
// themselves are kept apart: only their whole-word places can become matches, and those
// begin words.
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

  // Where the entries of a table may stand.
  enum TPlace : uint8_t {
    kAnywhere = 0,
    // Whole-word entries no two places of which overlap: a place that is not a whole word can
    // neither match nor hide another, so only places at word starts count.
    kWholeWord = 1,
    // Whole-word entries with woMatchCase whose places may overlap. When none of their units
    // but the last is a delimiter, no place overlapping an earlier one is a whole word, so
    // these count only at word starts too; otherwise everywhere.
    kWholeWordOverlapping = 2,
    // Both kinds of whole-word entries, for when both count only at word starts.
    kWordStart = 3,
  };
  static constexpr int kPlaces = 4;

  // An indexed entry: its list index and matching form.
  struct TKey {
    int32_t entry;
    uint32_t start;  // in the index's key text
    uint32_t length;
  };
  // The entries that may stand at a place: the one-unit entries equal to its first unit, and
  // the longer ones sharing a group with its first two units.
  struct TKeysAt {
    std::span<const TKey> single;
    std::span<const TKey> longer;
  };

  // Whether some entry of the table is searched in this text.
  bool Searched(bool upperCased, TPlace place) const { return !table(upperCased, place).keys.empty(); }
  // Whether an entry of the table begins with the unit c.
  bool MayStart(bool upperCased, TPlace place, char16_t c) const { return table(upperCased, place).firsts[c]; }
  // The units entries of the table begin with, for loops over many units.
  const std::bitset<65536>& Firsts(bool upperCased, TPlace place) const { return table(upperCased, place).firsts; }
  // The entries of the table that may stand at text, whose first two units can be read.
  TKeysAt At(bool upperCased, TPlace place, const char16_t* text) const {
    const TTable& table = this->table(upperCased, place);
    if (!table.firsts.test(text[0])) return {};
    TKeysAt keys;
    if (table.singleUnits.test(text[0])) keys.single = table.span(table.singleOf(text[0]));
    keys.longer = table.span(table.pairs[TTable::bucketOf(text[0], text[1])]);
    return keys;
  }
  // Whether the key stands at text, which has room for it.
  bool KeyAt(const TKey& key, const char16_t* text) const {
    return UnitsEqual(fKeyText.data() + key.start, text, key.length);
  }
  // Whether a unit but the last of a kWholeWordOverlapping entry is a delimiter.
  bool OverlapsAtDelimiter(const TSysCharSet& delimiters) const {
    for (const char16_t c : fOverlappingInnerUnits)
      if (IsDelimiter(delimiters, c)) return true;
    return false;
  }
  // Entries containing kMasked (ascending): masking may create their matches, so the index
  // cannot predict them; they are searched in the masked text itself.
  const std::vector<int32_t>& Unindexed() const { return fUnindexed; }
  // Different for every build of any index: what was derived from one build stays valid
  // while this is unchanged.
  uint64_t Stamp() const { return fStamp; }

 private:
  struct TRange {
    uint32_t begin = 0;
    uint32_t end = 0;
  };
  struct TTable {
    static constexpr int kBucketBits = 11;
    static uint32_t bucketOf(char16_t first, char16_t second) {
      return ((first * 31u + second) * 2654435761u) >> (32 - kBucketBits);
    }
    std::span<const TKey> span(TRange range) const { return {keys.data() + range.begin, range.end - range.begin}; }
    TRange singleOf(char16_t c) const;

    std::bitset<65536> firsts;       // first units of all entries
    std::bitset<65536> singleUnits;  // the one-unit entries
    std::vector<char16_t> singles;   // their units, ascending, with their ranges
    std::vector<TRange> singleRanges;
    std::array<TRange, size_t{1} << kBucketBits> pairs{};
    std::vector<TKey> keys;  // the one-unit entries, then the others grouped by bucket
  };
  const TTable& table(bool upperCased, TPlace place) const { return fTables[(upperCased ? kPlaces : 0) + place]; }

  std::array<TTable, 2 * kPlaces> fTables;
  std::vector<char16_t> fOverlappingInnerUnits;
  std::vector<int32_t> fUnindexed;
  UnicodeString fKeyText;
  uint64_t fStamp = 0;
};

}  // namespace zorva
