// Editing the store as the control does: InsertBuf between two navigators, then the
// after-edit rule for every other registered navigator.
#pragma once

#include "FakeMemo.h"
#include "text_model/NavigatorAdjust.h"
#include "text_model/StoreIntegrity.h"

namespace zorva::test {

struct EditResult {
  int32_t lengthChange = 0;
  int32_t linesChange = 0;
  bool removedDyn = false;
};

inline EditResult replaceRange(TFakeMemo& memo, int32_t a, int32_t b, UnicodeView text, bool trim = false,
                               bool checkFormat = true) {
  TZorvaNavigator nav1(&memo), nav2(&memo);
  nav1.setPos(a);
  nav2.setPos(b);
  const int32_t parOfB = nav2.getParNumber();
  const int32_t countBefore = memo.Store.getCount();
  EditResult r;
  memo.Store.InsertBuf(text, nav1, nav2, trim, checkFormat, r.lengthChange, r.linesChange, r.removedDyn);
  AdjustNavigators(memo, {nav1.getPos(), b, r.lengthChange, memo.Store.getCount() - countBefore, parOfB}, {&nav1, &nav2});
  return r;
}

// The whole text with every break as CR LF.
inline UnicodeString wholeText(TFakeMemo& memo) {
  TZorvaNavigator nav(&memo);
  UnicodeString text(static_cast<size_t>(memo.Store.fTextLen) + 1, u'\0');
  nav.GetTextBuf(text.data(), memo.Store.fTextLen);
  text.resize(static_cast<size_t>(memo.Store.fTextLen));
  return text;
}

}  // namespace zorva::test
