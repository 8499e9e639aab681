// Editing the store as the control does: InsertBuf between two navigators, then the
// after-edit rule for every other registered navigator.
#pragma once

#include <algorithm>

#include "FakeMemo.h"
#include "platform/headless/MeasuringCanvas.h"
#include "text_model/LineFormatter.h"
#include "text_model/ParAccessors.h"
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

// Reformats the paragraphs of the pending modification range as the control's modification
// pass does (the first from its modified line, stopping early where allowed), keeps line
// numbers and totals, and clears the range.
inline void formatPending(TFakeMemo& memo, TCanvas& canvas, int32_t width) {
  TParagraphsList& list = memo.Store;
  if (list.fModStopPar >= list.fModStartPar) {
    const int32_t first = list.fModStartPar;
    const int32_t last = std::min(list.fModStopPar, list.getCount() - 1);
    for (int32_t p = first; p <= last; ++p) {
      int32_t startLine = p == first ? std::max(0, list.fModStartLine - list.getStartLine(p)) : 0;
      int32_t lastLine = 0, change = 0, count = 0;
      const bool complete = !(p == last && list.fNoCompleteFormat);
      ReformatParP(memo, &canvas, true, width, list.par(p), p, startLine, lastLine, complete, change, count);
      list.fTrueLineCount += change;
      if (list.par(p)->ParState.contains(zmpHidden)) continue;
      list.UpdateLines(p + 1, change);
      list.fVisibleLineCount += change;
    }
  }
  list.fModStartPar = list.getCount();
  list.fModStopPar = -1;
  list.fModStartLine = list.fTrueLineCount;
  list.fModLinesOffset = 0;
  list.fNoCompleteFormat = false;
}

// The display lines of every paragraph.
inline std::vector<std::vector<LineInfo>> allLines(TParagraphsList& list) {
  std::vector<std::vector<LineInfo>> lines(static_cast<size_t>(list.getCount()));
  TLinesList view;
  for (int32_t p = 0; p < list.getCount(); ++p) {
    view.LLPar = list.par(p);
    for (int32_t l = 0; l < view.getCount(); ++l) lines[static_cast<size_t>(p)].push_back(view.GetItem(l));
  }
  return lines;
}

// The whole text with every break as CR LF.
inline UnicodeString wholeText(TFakeMemo& memo) {
  TZorvaNavigator nav(&memo);
  UnicodeString text(static_cast<size_t>(memo.Store.fTextLen) + 1, u'\0');
  nav.GetTextBuf(text.data(), memo.Store.fTextLen);
  text.resize(static_cast<size_t>(memo.Store.fTextLen));
  return text;
}

// Code units canvas measures while f runs (spaces the formatter adds by width are not).
template <class F>
size_t unitsMeasuredBy(TMeasuringCanvas& canvas, F f) {
  canvas.Log.clear();
  canvas.Logging = true;
  f();
  canvas.Logging = false;
  size_t units = 0;
  for (const auto& run : canvas.Log) units += run.Text.size();
  return units;
}

}  // namespace zorva::test
