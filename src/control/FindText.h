// Searching a control's text for a string, as the search commands do.
#pragma once

#include "platform/core/Types.h"

namespace zorva {

class TZorvaMemo;

// Looks for text inside one paragraph (a match never spans a break) from the caret, or from
// the start (forward) or the end (backward) of the whole text when global. Without matchCase
// both sides are compared upper-cased by the control's rule; with wholeWordsOnly a match is
// bounded by paragraph ends or delimiters. A match found forward is selected with the caret
// after it, one found backward with the caret at its start, so that the next search in the
// same direction goes on from there. Returns whether one was found; otherwise the selection
// stays. An empty text is never found.
bool FindTextP(TZorvaMemo& memo, UnicodeView text, bool goForward, bool matchCase, bool wholeWordsOnly, bool global);

}  // namespace zorva
