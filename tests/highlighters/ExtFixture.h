// A control formatting at once in a window, with an extended highlighter attached, and
// helpers to fill the highlighter's lists.
#pragma once

#include "HighlightFixture.h"
#include "highlighters/ExtHighlighter.h"

namespace zorva::test {

// As a member here, the highlighter dies before the inherited control, hence the detaching in the
// destructor.
struct ExtFixture : HighlightFixture {
  TExtHighlighter ext{nullptr};

  ExtFixture() { memo.setHighlighter(&ext); }
  ~ExtFixture() override { memo.setHighlighter(nullptr); }

  // The static forms take the highlighter to fill, for tests that use a second one; the member
  // overloads below pass the fixture's own. By default a word matches case, has scope and priority
  // 0 and sets no colours.
  static int extKeyword(TCustomExtHighlighter& h, const UnicodeString& word, int16_t context, int16_t scope = 0,
                        int16_t priority = 0, TWordOptions options = {woMatchCase}) {
    return h.getKeywords().AddExtKeyWord(word, options, {}, context, scope, priority, 0, clNone, clNone);
  }
  static int32_t extSection(TCustomExtHighlighter& h, const UnicodeString& start, const UnicodeString& stop,
                            int16_t context, int16_t scope = 0, int16_t priority = 0, TssOptions ss = {},
                            TWordOptions options = {woMatchCase}) {
    return h.getStartStopKeys().AddExStartStopKey(start, stop, options, {}, context, scope, priority, 0, clNone,
                                                  clNone, ss);
  }
  int extKeyword(const UnicodeString& word, int16_t context, int16_t scope = 0, int16_t priority = 0,
                 TWordOptions options = {woMatchCase}) {
    return extKeyword(ext, word, context, scope, priority, options);
  }
  // The section options come before the word options, so a braced sixth argument such as
  // {ssoCollapsible} sets the section's behaviour and leaves case matching on.
  int32_t extSection(const UnicodeString& start, const UnicodeString& stop, int16_t context, int16_t scope = 0,
                     int16_t priority = 0, TssOptions ss = {}, TWordOptions options = {woMatchCase}) {
    return extSection(ext, start, stop, context, scope, priority, ss, options);
  }
  // The key index of the run in force at a character.
  int16_t keyAt(int32_t offset, int32_t par = 0) {
    const DynInfoRec r = attrAt(memo, par, offset);
    // A record's level can be below 0, which is no valid index, so such a record is read at entry
    // 0.
    return r.KeyIndex[std::max<int>(r.Level, 0)];
  }
};

}  // namespace zorva::test
