/*
 * Joins the hidden paragraphs after a given one into a capped string, and hands back the string of
 * the last call while list, paragraph, text length, visible lines and paragraph count are all
 * unchanged.
 */
#include "adornments/CollapseHint.h"

#include "text_model/ParAccessors.h"

namespace zorva {

const UnicodeString& TzmCollapseHint::TextAfter(const TParagraphsList& list, int32_t par) {
  const TKey key{&list, par, list.fTextLen, list.fVisibleLineCount, list.getCount()};
  if (key == fKey) return fText;
  fKey = key;
  fText.clear();
  const int32_t count = list.getCount();
  for (int32_t p = par + 1, taken = 0; p < count && list.par(p)->ParState.contains(zmpHidden); ++p, ++taken) {
    // The + 1 counts the coming "\r", so room below is at least 1.
    if (taken == kMaxParagraphs || fText.size() + 1 >= kMaxChars) {
      fText += u"\r\u2026";
      break;
    }
    fText += u'\r';
    const UnicodeView text = ParView(list.par(p));
    const size_t room = kMaxChars - fText.size();
    fText.append(text.substr(0, room));
    if (text.size() > room) {
      fText += u'\u2026';
      break;
    }
  }
  return fText;
}

}  // namespace zorva
