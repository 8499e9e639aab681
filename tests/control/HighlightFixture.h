// A control formatting at once in a window, with helpers to set up lists and read back the
// dynamic runs of the text character by character.
#pragma once

#include <string>

#include "MemoFixture.h"
#include "text_model/DynRecords.h"
#include "text_model/ParAccessors.h"

namespace zorva::test {

// The run in force at a character of a paragraph.
inline DynInfoRec attrAt(TZorvaMemo& memo, int32_t par, int32_t offset) {
  TZorvaNavigator nav(&memo);
  nav.moveTo(par, offset);
  nav.RightOfDyn();
  return nav.getDynAttr();
}

// One character per character of the paragraph: '.' outside runs, else the run's context
// digit (contexts 0 to 9).
inline std::string contexts(TZorvaMemo& memo, int32_t par) {
  std::string out;
  const int32_t length = GetParLength(memo.getIParList().par(par));
  for (int32_t i = 0; i < length; ++i) {
    const DynInfoRec r = attrAt(memo, par, i);
    out += isDynActive(r) ? static_cast<char>('0' + r.Context % 10) : '.';
  }
  return out;
}

struct HighlightFixture : MemoFixture {
  HighlightFixture() {
    memo.setUpdateMode(umImmediate);
    showWindow();
  }
  void keyword(const UnicodeString& word, int32_t context, TWordOptions options = {}) {
    memo.getKeywords().AddKeyWord(word, options, {}, context, 0, clNone, clNone);
  }
  void section(const UnicodeString& start, const UnicodeString& stop, int32_t context, bool endAtPar = false,
               TWordOptions options = {woMatchCase}) {
    memo.getStartStopKeys().AddStartStopKey(start, stop, options, {}, context, 0, clNone, clNone, endAtPar);
  }
  // Sets up another control as memo is, to load texts for comparison.
  void setUpLikeMemo(TZorvaMemo& other) {
    other.setHostFactory(&factory);
    other.SetBounds(0, 0, 400, 300);
    other.setUpdateMode(umImmediate);
    other.HandleNeeded();
  }
  void load(const UnicodeString& text) { loadText(memo, text); }
  // Replaces count characters at pos with text, as typing would.
  void edit(int32_t pos, int32_t count, const UnicodeString& text) {
    memo.setSelStart(pos);
    memo.setSelLength(count);
    memo.SetSelTextBuf(text);
  }
  std::string ctx(int32_t par = 0) { return contexts(memo, par); }
};

}  // namespace zorva::test
