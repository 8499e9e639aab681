// Keyword matching: gives the keywords of a control's list their runs in a range of one
// paragraph, after the attached highlighter has applied its own.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "highlighting/KeywordSearch.h"

namespace zorva {

class IzmHighlightHost;
class TPendingNavInvalidation;
class TParagraphsList;
class TZorvaNavigator;
struct DynInfoRec;

// Start and stop are navigators of one control, start not after stop, both in one paragraph
// (a longer range is matched paragraph by paragraph). The highlighter is asked first; then,
// when the control applies keywords, its list is searched in a window around the range
// widened by the longest keyword, and every accepted match becomes a keyword run. Earlier
// entries win overlaps; text under runs with a non-zero context is not searched. Start and
// stop may move forward past a match that covers them.
void ApplyKeywordsListP(TZorvaNavigator& start, TZorvaNavigator& stop);
// The same for the control whose host is known; with pending, the navigators' caches are
// dropped when the caller applies it.
void ApplyKeywordsListP(IzmHighlightHost& host, TZorvaNavigator& start, TZorvaNavigator& stop,
                        TPendingNavInvalidation* pending = nullptr);

// The run over a match at level 0 inside the inactive run enclosing it.
using TKeywordRunOf = std::function<DynInfoRec(const TKeywordMatch& match, const DynInfoRec& enclosing)>;
// Sets the runs of all matches (in any order, none overlapping) of paragraph parNb in one
// splice of its run array, building what SetDynStyleP would leave, match by match in text
// order. That is only valid when the order of the matches cannot matter: each lies in
// inactive text (nothing nested, no piece record to update) and the run resumed after each
// carries no start key (nothing to shorten). Returns false, having changed nothing, when that
// does not hold. end: where the furthest match ends.
bool SpliceKeywordRuns(TParagraphsList& list, int32_t parNb, std::span<const TKeywordMatch> matches, int32_t end,
                       const TKeywordRunOf& keywordRun);

}  // namespace zorva
