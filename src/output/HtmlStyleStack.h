// The HTML exporter's open elements: one per style bit, opened in bit order and closed in
// the reverse order of opening, so that the markup always nests.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/core/Types.h"
#include "platform/graphics/Font.h"
#include "text_model/RunArray.h"
#include "text_model/StyleCodes.h"

namespace zorva {

struct THtmlStyleSettings {
  bool dynFormat = true;
  TColor highlightColor = clNone;
  TColor highlightBackgnd = clNone;
  UnicodeString altFontName;
  int32_t altFontSize = 0;
};

class THtmlStyleStack {
 public:
  explicit THtmlStyleStack(THtmlStyleSettings settings);

  // Closes and opens elements so that the styles of the static style and the run r are in
  // force; the tags go to line.
  void Transition(TZorvaFontStyles staticStyle, const DynInfoRec& r, UnicodeString& line);
  // Closes every open element.
  void CloseAll(UnicodeString& line);

 private:
  uint8_t top() const { return depth_ > 0 ? entries_[depth_ - 1] : 0; }
  void openTag(int bit, TColor fg, TColor bg, UnicodeString& line);
  // The highlight element of a colour pair, made once per export.
  const UnicodeString& highlightTag(TColor fg, TColor bg);

  THtmlStyleSettings settings_;
  UnicodeString altFontTag_;
  std::unordered_map<uint64_t, UnicodeString> highlightTags_;
  uint8_t entries_[6] = {};  // entry k: every bit open at depths 0 .. k
  int depth_ = 0;
  TColor lastFg_ = clNone;
  TColor lastBg_ = clNone;
};

}  // namespace zorva
