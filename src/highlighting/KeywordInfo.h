// The attributes a keyword match or a section receives, and the options that govern matching.
#pragma once

#include <cstdint>

#include "platform/core/Set.h"
#include "platform/core/Types.h"
#include "platform/graphics/Font.h"

namespace zorva {

enum TWordOption : uint8_t {
  woMatchCase = 0,       // same letter case only; otherwise both sides compare upper-cased
  woWholeWordsOnly = 1,  // delimiters (or the paragraph's ends) around the match
  woFirstParWord = 2,    // positional options, acted on by the extended highlighters
  woFirstNonBlank = 3,
  woStartPar = 4,
};
using TWordOptions = TSet<TWordOption, uint8_t>;

struct TKeywordInfo {
  TWordOptions Options;
  TFontStyles Style;
  int32_t ContextNumber = 0;  // 0: never applied by the control's matcher
  int16_t Cursor = 0;  // mouse cursor over a match; 0 is the default cursor
  TColor Backgnd = clNone;
  TColor Foregnd = clNone;

  bool operator==(const TKeywordInfo&) const = default;
};

}  // namespace zorva
