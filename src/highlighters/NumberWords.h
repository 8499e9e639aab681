// The words the number pass tries in a paragraph, with the records in force along them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "highlighting/HighlightRuns.h"
#include "highlighting/WordBreaks.h"
#include "text_model/DynRecords.h"
#include "text_model/ParAccessors.h"

namespace zorva {

// The words of a text read unit by unit, as TWordBreaks gives them: for a pass over part of a
// long paragraph.
class TUnitBreaks {
 public:
  TUnitBreaks(const char16_t* text, int32_t length, const TSysCharSet& delimiters)
      : fText(text), fLength(length), fDelimiters(delimiters) {}
  bool isDelimiter(int32_t p) const { return IsDelimiter(fDelimiters, fText[p]); }
  int32_t wordEnd(int32_t p) const {
    while (p < fLength && !isDelimiter(p)) ++p;
    return p;
  }
  int32_t nextWord(int32_t p) const {
    while (p < fLength && isDelimiter(p)) ++p;
    return p;
  }

 private:
  const char16_t* fText;
  int32_t fLength;
  const TSysCharSet& fDelimiters;
};

// Calls found(start, end) for each word of [from, to) of par's text (between the delimiters of
// breaks, a TWordBreaks or TUnitBreaks of that text, or the paragraph ends) that starts in text whose record in force accepts takes and ends before the
// next record begins. Text under a record accepts refuses is passed up to the next record; when
// that cuts a word, the rest of the word and the delimiters after it are passed as well.
template <typename Accepts, typename Breaks, typename Found>
void ForEachNumberWord(const ParInfo* par, int32_t from, int32_t to, const Accepts& accepts, const Breaks& breaks,
                       const Found& found) {
  const int32_t length = GetParLength(par);
  const TDynInfoArray& runs = GetDynArray(par);
  auto next = static_cast<size_t>(FirstRunAtOrAfter(par, from + 1));
  const auto boundary = [&] { return next < runs.size() ? runs.Offset(next) : length; };
  bool accepted = accepts(next > 0 ? runs[next - 1] : *GetStartDynAttrib(par));
  const auto enter = [&](int32_t p) {
    bool moved = false;
    while (next < runs.size() && runs.Offset(next) <= p) {
      ++next;
      moved = true;
    }
    if (moved) accepted = accepts(runs[next - 1]);
  };
  for (int32_t p = from; p < to;) {
    enter(p);
    if (breaks.isDelimiter(p)) {
      p = breaks.nextWord(p);
      continue;
    }
    if (!accepted) {
      p = std::min(boundary(), length);
      if (p > 0 && !breaks.isDelimiter(p - 1)) p = breaks.nextWord(breaks.wordEnd(p));
      continue;
    }
    const int32_t end = breaks.wordEnd(p);
    if (end <= boundary()) found(p, end);
    p = end;
  }
}

}  // namespace zorva
