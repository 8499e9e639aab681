/*
 * Finds text in the memo and selects it. The search goes paragraph by paragraph from the caret or,
 * for a global search, from the end of the document that the direction starts at. A match never
 * spans two paragraphs, and the search does not wrap around. When nothing is found the selection
 * is left as it was.
 */
#include "control/FindText.h"

#include <algorithm>

#include "control/ZorvaMemo.h"
#include "text_model/ParAccessors.h"
#include "text_model/SubstringSearch.h"

namespace zorva {

namespace {

constexpr size_t kNone = UnicodeView::npos;

class TTextSearch {
 public:
  TTextSearch(TZorvaMemo& memo, UnicodeView text, bool matchCase, bool wholeWordsOnly)
      : fMemo(memo), fList(memo.getIParList()), fNeedle(text), fWholeWords(wholeWordsOnly) {
    // With matchCase both fold flags stay false, and the needle is compared unchanged with the raw
    // text.
    if (matchCase) return;
    UpperCaseInPlace(fNeedle, memo.getUpperCaseType());
    // The ASCII rule is compared on the fly; the others read the control's upper-cased copy.
    fAsciiFold = UsesAsciiRule(memo.getUpperCaseType());
    fUpperCopy = !fAsciiFold;
  }

  // The first match in paragraph p starting at or after from.
  size_t first(int32_t p, size_t from) {
    const UnicodeView text = searched(p);
    size_t i = text.size() < fNeedle.size() ? kNone : FindSubstring(text, fNeedle, from, fAsciiFold);
    while (i != kNone && !wholeWord(p, i)) i = FindSubstring(text, fNeedle, i + 1, fAsciiFold);
    return i;
  }
  // The last match in paragraph p starting before limit.
  size_t last(int32_t p, size_t limit) {
    size_t found = kNone;
    // Matches are walked from the front, stepping one character so that overlapping ones count.
    // For "aa" in "aaaa" with limit 2 the starts 0 and 1 qualify, giving 1. Only the start must
    // lie before the limit; the match may reach past it.
    for (size_t i = first(p, 0); i != kNone && i < limit; i = first(p, i + 1)) found = i;
    return found;
  }
  size_t length() const { return fNeedle.size(); }

 private:
  UnicodeView raw(int32_t p) const {
    const ParInfo* par = fList.par(p);
    return {par->ParText, static_cast<size_t>(GetParLength(par))};
  }
  UnicodeView searched(int32_t p) {
    const UnicodeView text = raw(p);
    if (!fUpperCopy || text.size() < fNeedle.size()) return text;
    return {fMemo.GetUpText(fList.par(p), p, 0, static_cast<int32_t>(text.size())), text.size()};
  }
  bool wholeWord(int32_t p, size_t i) const {
    if (!fWholeWords) return true;
    // The neighbours are read from the original text, not the upper-cased copy. A paragraph's
    // start and end count as word boundaries.
    const UnicodeView text = raw(p);
    const TSysCharSet& delimiters = fMemo.getDelimiters();
    const size_t end = i + fNeedle.size();
    return (i == 0 || delimiters.contains(zmChar(text[i - 1]))) &&
           (end == text.size() || delimiters.contains(zmChar(text[end])));
  }

  TZorvaMemo& fMemo;
  TParagraphsList& fList;
  UnicodeString fNeedle;
  bool fWholeWords;
  bool fAsciiFold = false;
  bool fUpperCopy = false;
};

}  // namespace

bool FindTextP(TZorvaMemo& memo, UnicodeView text, bool goForward, bool matchCase, bool wholeWordsOnly, bool global) {
  if (text.empty()) return false;
  TParagraphsList& list = memo.getIParList();
  TTextSearch search(memo, text, matchCase, wholeWordsOnly);
  const int32_t count = list.getCount();
  int32_t par = 0;
  size_t offset = 0;
  if (global) {
    par = goForward ? 0 : count - 1;
    offset = goForward ? 0 : static_cast<size_t>(GetParLength(list.par(par)));
  } else {
    TZorvaNavigator& caret = memo.getCurrentPosNav();
    par = caret.getParNumber();
    // The caret's offset is cut to the paragraph's length, so the search never starts beyond its
    // text.
    offset = static_cast<size_t>(std::min(caret.getParOffset(), GetParLength(caret.getPar())));
  }
  const auto length = static_cast<int32_t>(search.length());
  if (goForward) {
    for (int32_t p = par; p < count; ++p) {
      const size_t i = search.first(p, p == par ? offset : 0);
      if (i == kNone) continue;
      // The selection starts behind the match and runs backwards: a 3-character match at offset 10
      // of a paragraph starting at 100 gives start 113 and length -3.
      memo.setSelStart(list.getStartOffset(p) + static_cast<int32_t>(i) + length);
      memo.setSelLength(-length);
      return true;
    }
    return false;
  }
  for (int32_t p = par; p >= 0; --p) {
    // Only the starting paragraph is limited by the offset; kNone, the largest size_t, lets the
    // earlier ones be searched whole.
    const size_t i = search.last(p, p == par ? offset : kNone);
    if (i == kNone) continue;
    // Going backwards, the selection starts at the match's first character and its length is
    // positive, the mirror of the forward case.
    memo.setSelStart(list.getStartOffset(p) + static_cast<int32_t>(i));
    memo.setSelLength(length);
    return true;
  }
  return false;
}

}  // namespace zorva
