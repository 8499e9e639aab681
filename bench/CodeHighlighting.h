// The highlighting of the benchmarks on code: keywords, and the C comment, string and
// character sections.
#pragma once

#include <initializer_list>

#include "control/ZorvaMemo.h"
#include "highlighting/KeywordList.h"
#include "highlighting/StartStopKeyList.h"

namespace zorva::bench {

// Accepts any range whose elements convert to const char*. Both lists are filled completely before
// the memo receives them.
template <typename Words>
void SetCodeHighlighting(TZorvaMemo& memo, const Words& words, TFontStyles style = {}) {
  TKeywordList keywords;
  // The expression context++ % 7 + 1 cycles through 1 to 7, starting at 2: the first seven words
  // get 2, 3, 4, 5, 6, 7, 1. The sections below use 20 to 23, clear of that range.
  int context = 1;
  for (const char* w : words)
    keywords.AddKeyWord(fromAscii(w), {woMatchCase, woWholeWordsOnly}, style, context++ % 7 + 1, 0, clNone, 255);
  TStartStopKeyList sections;
  sections.AddStartStopKey(u"/*", u"*/", {}, {}, 20, 0, clNone, 0x808080, false);
  sections.AddStartStopKey(u"//", u"", {}, {}, 21, 0, clNone, 0x808080, true);
  sections.AddStartStopKey(u"\"", u"\"", {}, {}, 22, 0, clNone, 0x8000, true);
  sections.AddStartStopKey(u"'", u"'", {}, {}, 23, 0, clNone, 0x8000, true);
  memo.setKeywords(keywords);
  memo.setStartStopKeys(sections);
}

}  // namespace zorva::bench
