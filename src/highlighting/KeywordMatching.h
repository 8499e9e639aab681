// Keyword matching: gives the keywords of a control's list their runs in a range of one
// paragraph, after the attached highlighter has applied its own.
#pragma once

namespace zorva {

class IzmHighlightHost;
class TPendingNavInvalidation;
class TZorvaNavigator;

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

}  // namespace zorva
