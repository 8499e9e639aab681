// Finding the keywords of a control's list in a window of one paragraph.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Set.h"
#include "text_model/ParRecords.h"

namespace zorva {

class IzmHighlightHost;
class TKeywordList;

struct TKeywordMatch {
  int32_t Keyword;
  int32_t Offset;
  int32_t Length;
};

// The window around [s, e] of paragraph parNb widened by the longest keyword, searched in the
// text as it stands and, when some keyword ignores case, upper-cased; text under runs that do
// not let keywords in is masked in both.
class TKeywordSearch {
 public:
  TKeywordSearch(IzmHighlightHost& host, int32_t parNb, int32_t s, int32_t e);

  bool empty() const { return fWindowEnd <= fWindowStart; }
  // Every accepted match, in list order and within one keyword in text order. An earlier
  // keyword claims its characters, so later ones cannot match them.
  const std::vector<TKeywordMatch>& Run();

 private:
  void prepareCopies();
  void mask(int32_t from, int32_t count);
  void collectCandidates(bool upperCased);
  // Searches entry k from where its new matches may begin, up to its limit.
  void searchEntry(int32_t k, const std::pair<int32_t, int32_t>* candidates, size_t count);
  bool isDelimiterAt(int32_t offset) const { return fScratch.isDelimiter[fPar->ParText[offset]]; }
  bool wholeWordAt(int32_t offset, int32_t length) const {
    return (offset == 0 || isDelimiterAt(offset - 1)) && (offset + length == fLength || isDelimiterAt(offset + length));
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
  // Reused from paragraph to paragraph.
  struct TScratch {
    std::u16string plain;
    std::u16string upper;
    std::vector<std::pair<int32_t, int32_t>> candidates;  // (entry, window index)
    std::vector<TKeywordMatch> matches;
    // The host's delimiter set and, unit by unit, whether it holds the unit (units from 255
    // on count as 255); brought up to date by each search.
    TSysCharSet delimiters;
    std::array<bool, 65536> isDelimiter{};
  };
  static TScratch& scratch();
  TScratch& fScratch;
};

}  // namespace zorva
