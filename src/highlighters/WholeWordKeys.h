// The keywords of a list whose matches are whole words of the text, found by looking each word
// up once: the list qualifies when every entry that can match is whole-word only, matches
// case, has no positional option, scope 0 and priority 0 (it applies in plain text only), a
// context that is not 0 as a 16-bit value, and a key of its own that neither begins nor ends
// with a delimiter. A key with a delimiter inside (several words) is found under its first word.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

#include "highlighting/HighlightRuns.h"
#include "platform/core/Set.h"
#include "platform/core/Types.h"

namespace zorva {

class TExtKeywordList;
class TKeywordList;

class TWholeWordKeys {
 public:
  // The entry whose key is a word (-1 for none), and those whose key begins with that word
  // and goes on past a delimiter, in list order.
  struct TEntries {
    int32_t whole = -1;
    std::span<const int32_t> longer;
  };

  // Rebuilt from keywords when its index, delimiters or rules version changed since the last call.
  void Update(const TExtKeywordList& keywords, const TSysCharSet& delimiters);
  // Whether the list qualifies.
  bool usable() const { return fUsable; }
  // The entries standing for the word of length units at word.
  TEntries Find(const char16_t* word, int32_t length) const {
    const char16_t first = word[0];
    if (first < kNarrow && length < 32 ? (fLengthsOf[first] >> length & 1) == 0
                                       : length > fLongestWord || !fOtherFirsts.test(first))
      return {};
    for (uint32_t slot = hashOf(word, length) & fMask;; slot = (slot + 1) & fMask) {
      const TSlot& s = fSlots[slot];
      if (s.length == 0) return {};
      if (s.length == static_cast<uint32_t>(length) && equal(s, word))
        return {s.whole, {fEntries.data() + s.longer, s.end - s.longer}};
    }
  }

 private:
  struct TSlot {
    uint32_t text = 0;  // of the word in fWords
    uint32_t length = 0;  // 0: free
    int32_t whole = -1;
    uint32_t longer = 0;  // the longer entries in fEntries: [longer, end)
    uint32_t end = 0;
  };
  static uint32_t hashOf(const char16_t* word, int32_t length) {
    return (word[0] * 0x9E3779B1u) ^ (word[length - 1] * 0x85EBCA77u) ^ (static_cast<uint32_t>(length) * 0xC2B2AE3Du);
  }
  bool equal(const TSlot& s, const char16_t* word) const { return UnitsEqual(fWords.data() + s.text, word, s.length); }
  void build(const TKeywordList& keywords, const TSysCharSet& delimiters);

  uint64_t fIndexStamp = 0;  // of the index built from
  uint64_t fRulesVersion = 0;
  TSysCharSet fDelimiters;
  bool fUsable = false;
  int32_t fLongestWord = 0;
  // The lengths below 32 of the words beginning with each unit below kNarrow (bit n: length n);
  // the first units of the other words.
  static constexpr char16_t kNarrow = 128;
  std::array<uint32_t, kNarrow> fLengthsOf{};
  std::bitset<65536> fOtherFirsts;
  std::vector<TSlot> fSlots;
  uint32_t fMask = 0;
  std::vector<int32_t> fEntries;
  UnicodeString fWords;
};

}  // namespace zorva
