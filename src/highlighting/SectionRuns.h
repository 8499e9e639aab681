// Pieces of section parsing shared by the control's own parser and the highlighters' section
// hooks: the paragraph a key is searched in, removing runs inside a key, and the attribute a
// closed section gives way to.
#pragma once

#include <cstdint>
#include <vector>

#include "highlighting/HighlightHost.h"
#include "highlighting/HighlightRuns.h"
#include "highlighting/StartStopKeyList.h"
#include "highlighting/UnitScan.h"
#include "text_model/DynRecords.h"
#include "text_model/ParAccessors.h"
#include "text_model/ParagraphsList.h"

namespace zorva {

// The checks of a key's left and right check options in text of length units: a delimiter
// (or the text's edge) before the key starting at offset, after the key ending at end.
inline bool KeyLeftChecked(const char16_t* text, const TSysCharSet& delimiters, int32_t offset) {
  return offset == 0 || IsDelimiter(delimiters, text[offset - 1]);
}
inline bool KeyRightChecked(const char16_t* text, int32_t length, const TSysCharSet& delimiters, int32_t end) {
  return end >= length || IsDelimiter(delimiters, text[end]);
}

// The paragraph a search works in, with its text as it stands and upper-cased on first need;
// the left and right checks use the given delimiter set.
class TParText {
 public:
  TParText(IzmHighlightHost& host, int32_t parNb, const TSysCharSet& delimiters)
      : fHost(host), fDelimiters(delimiters), fParNb(parNb), fPar(host.getStore().par(parNb)),
        fLength(GetParLength(fPar)) {}

  int32_t length() const { return fLength; }
  ParInfo* par() const { return fPar; }
  const TSysCharSet& delimiters() const { return fDelimiters; }

  // Whether key (in matching form) stands at offset, wholly inside [from, to).
  bool keyAt(int32_t offset, const UnicodeString& key, bool matchCase, int32_t from, int32_t to) {
    const int32_t n = static_cast<int32_t>(key.size());
    if (offset < from || offset + n > to) return false;
    return UnitsEqual(units(offset, matchCase, from, to), key.data(), key.size());
  }
  // The text at offset, upper-cased without matchCase; the upper-cased text is fetched for
  // [from, to).
  const char16_t* units(int32_t offset, bool matchCase, int32_t from, int32_t to) {
    if (matchCase) return fPar->ParText + offset;
    if (fUpper == nullptr || from != fUpperFrom || to != fUpperTo) {
      fUpper = fHost.GetUpText(fPar, fParNb, from, to - from);
      fUpperFrom = from;
      fUpperTo = to;
    }
    return fUpper + (offset - from);
  }
  bool leftCheck(int32_t offset) const { return KeyLeftChecked(fPar->ParText, fDelimiters, offset); }
  bool rightCheck(int32_t end) const { return KeyRightChecked(fPar->ParText, fLength, fDelimiters, end); }

 private:
  IzmHighlightHost& fHost;
  const TSysCharSet& fDelimiters;
  const int32_t fParNb;
  ParInfo* const fPar;
  const int32_t fLength;
  const char16_t* fUpper = nullptr;
  int32_t fUpperFrom = 0;
  int32_t fUpperTo = 0;
};

// Whether a key (matching form) of the entry is looked for in the text as it stands, not in
// the upper-cased text: the entry matches case, or upper-casing cannot change where it stands.
bool MatchedAsItStands(const StartStopInfo& entry, const UnicodeString& key);

// The first stop key of the entry accepted in [from, through] (start positions), with its
// left and right checks; -1 for none.
int32_t FindStopKey(TParText& text, const StartStopInfo& entry, int32_t from, int32_t through);

// The entries with a start key and the first units of their keys, as the text stands and
// upper-cased: where a key may begin.
struct TStartKeys {
  struct TEntry {
    int32_t index;
    const StartStopInfo* info;
    bool asItStands;  // the start key is looked for in the text as it stands
  };

  explicit TStartKeys(const TStartStopKeyList& keys) : reach(keys.getLongestStartKey() + 1) {
    for (int32_t i = 0; i < keys.getCount(); ++i) {
      const StartStopInfo* entry = keys.GetPointer(i);
      if (entry->StartLen == 0) continue;
      const bool asItStands = MatchedAsItStands(*entry, entry->StartKey);
      entries.push_back({i, entry, asItStands});
      (asItStands ? plain : upper).include(entry->StartKey[0]);
    }
  }
  // How far before a position a key reaching it may begin, plus one.
  const int32_t reach;
  std::vector<TEntry> entries;
  TUnitSet plain;
  TUnitSet upper;
};

// Before runs [from, to) of a paragraph go or are replaced: the collapsed dynamic blocks they
// open unfold, so that no paragraph stays hidden without a block to expand it.
void ExpandBlocksOpenedBy(TParagraphsList& list, int32_t parNb, int32_t from, int32_t to);

// The run of the control's own entry `index` at `level` inside enclosing, with the entry's
// stop length; the opening run adds the start length that decides which entry opened it.
DynInfoRec OwnSectionRun(const StartStopInfo& entry, int32_t index, const DynInfoRec& enclosing, int32_t level);
DynInfoRec OwnOpeningRun(const StartStopInfo& entry, int32_t index, const DynInfoRec& enclosing, int32_t level);
// The first entry after s whose section continues s's, -1 for none.
int32_t ContinuationOf(const TStartStopKeyList& keys, int32_t s);

// Removes the runs of paragraph parNb from index `from` on that begin at or before limit,
// keeping the run at index `keep`; returns how many went.
int32_t RemoveRuns(TParagraphsList& list, int32_t parNb, int32_t from, int32_t limit, int32_t keep = -1);

// The attribute in force before the section at level `level` opened: walking back from run
// index dynNb of paragraph parNb, the first run of a lower level (plain text when none).
DynInfoRec EnclosingAttribute(const TParagraphsList& list, int32_t parNb, int32_t dynNb, int32_t level);

// OpenSectionAt's halves: up to the run in force at p (nav2 left at p, past the runs there),
// and from the opening run made.
DynInfoRec ClearStartKey(TParagraphsList& list, TZorvaNavigator& nav1, TZorvaNavigator& nav2, int32_t p, int32_t q);
void PlaceOpeningRun(TParagraphsList& list, TZorvaNavigator& nav1, TZorvaNavigator& nav2, int32_t p, int32_t q,
                     const DynInfoRec& run);

// Opens a section whose start key is [p, q) in nav1's paragraph: the piece in force at p
// (after the runs at p) loses its stop length, the runs after p through q go, and the run
// opening(enclosing, level) (level: the enclosing level + 1) replaces the last run at p or is
// inserted there. nav2 ends past the runs at q.
template <typename Opening>
void OpenSectionAt(TParagraphsList& list, TZorvaNavigator& nav1, TZorvaNavigator& nav2, int32_t p, int32_t q,
                   Opening&& opening) {
  const DynInfoRec enclosing = ClearStartKey(list, nav1, nav2, p, q);
  PlaceOpeningRun(list, nav1, nav2, p, q, opening(enclosing, DynToLevel(enclosing) + 1));
}

// CloseSectionAt's halves: up to the index of the section's piece, and from the run after it.
int32_t ClearStopKey(TParagraphsList& list, TZorvaNavigator& nav1, int32_t p, int32_t q, int32_t own,
                     uint16_t stopKLen);
void PlaceRunAfterSection(TZorvaNavigator& nav1, TZorvaNavigator& nav2, int32_t q, const DynInfoRec& next);

// Closes the section in force at nav1 at its stop key [p, q) of nav1's paragraph: the runs
// inside the key go (keeping the section's own piece, run index own), the section's current
// piece gets stopKLen, and the run after(piece index) is inserted at q, where nav2 ends.
template <typename After>
void CloseSectionAt(TParagraphsList& list, TZorvaNavigator& nav1, TZorvaNavigator& nav2, int32_t p, int32_t q,
                    int32_t own, uint16_t stopKLen, After&& after) {
  const int32_t pieceIndex = ClearStopKey(list, nav1, p, q, own, stopKLen);
  PlaceRunAfterSection(nav1, nav2, q, after(pieceIndex));
}

}  // namespace zorva
