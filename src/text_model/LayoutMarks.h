// Marks of long display lines: where a line's layout stood at piece starts, about every
// kMarkInterval units, kept so that the caret and the hit test lay out only from the
// last mark before what they need. A mark stays while the paragraph's change log shows the
// text and runs up to its position unchanged and nothing else the layout depends on (its
// environment) changed; marks after a change are laid out again.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Types.h"
#include "platform/graphics/Font.h"
#include "text_model/ParRecords.h"
#include "text_model/StyleCodes.h"

namespace zorva {

class IzmModelHost;
class TCanvas;

// The layout's state at the start of a piece.
struct TLayoutMark {
  int32_t Pos = 0;
  int32_t X = 0;
  int32_t Run = 0;         // runs passed before Pos
  int32_t EndsBefore = 0;  // the rightmost end of the pieces before Pos
  TZorvaFontStyles Style;  // static style at Pos
};

// What a line's layout depends on besides the paragraph's text and runs.
struct TLayoutMarkEnvironment {
  const IzmModelHost* Host = nullptr;
  int32_t ParNb = 0;
  int32_t LineStart = 0;
  TZorvaFontStyles LineStartAttrib;
  int32_t LineStartRun = 0;
  uint8_t StartRunStyle = 0;  // the start record's, when the line begins before every run
  bool StartRunKeyword = false;
  const TCanvas* Canvas = nullptr;
  UnicodeString FontName;
  int32_t FontHeight = 0;
  TFontStyles FontStyle;
  TZorvaFontStyles FontStyles;
  bool StaticFormat = false;
  bool ShowSpaces = false;
  bool UpperCase = false;
  int32_t TabStops = 0;
  int32_t SpaceWidth = 0;
  int32_t MaxOneShot = 0;

  bool operator==(const TLayoutMarkEnvironment&) const = default;
};

// The marks kept for a line, in position order, as far as they are still valid.
class TLineMarks {
 public:
  // The last mark at or before offset, and the last one whose earlier pieces all end at or
  // before x; null when there is none.
  const TLayoutMark* AtOrBefore(int32_t offset) const;
  const TLayoutMark* EndingBefore(int32_t x) const;
  // A layout passing the last mark adds the later ones (the marks it passes before are kept:
  // they are valid).
  void Add(const TLayoutMark& mark) { fMarks.push_back(mark); }
  int32_t LastPos() const { return fMarks.empty() ? -1 : fMarks.back().Pos; }

 private:
  friend TLineMarks* LineMarksFor(const TLayoutMarkEnvironment& env, const ParInfo* par);
  std::vector<TLayoutMark> fMarks;
};

// Lines shorter than this keep no marks.
inline constexpr int32_t kMarkedLineMinLength = 16384;
// Code units between two marks (the first piece start at or after each step).
inline constexpr int32_t kMarkInterval = 1024;

// The marks kept for the line env describes, with those no longer valid dropped (an empty
// set when none were kept). The pointer stays valid until the next call. A few lines are
// kept; the least recently used is dropped first.
TLineMarks* LineMarksFor(const TLayoutMarkEnvironment& env, const ParInfo* par);

// Forgets every mark this thread keeps (the control calls it with DiscardFormatCache).
void DiscardLayoutMarks();

}  // namespace zorva
