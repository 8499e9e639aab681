/*
 * Answers text measurements from in-memory tables, so results do not depend on a real font. Single
 * widths and extents both start from baseWidth, and extents then add kerning for adjacent pairs.
 * Planned failures are decided and logged before an extent is measured.
 */
#include "platform/headless/MeasuringCanvas.h"

namespace zorva {

TMeasuringCanvas::TMeasuringCanvas() = default;

int32_t TMeasuringCanvas::CharWidth(char16_t c) const {
  return baseWidth(c) + (getFont().getStyle().contains(fsBold) ? boldExtra_ : 0);
}

int32_t TMeasuringCanvas::baseWidth(char16_t c) const {
  if (widths_.empty()) return defaultWidth_;
  const auto found = widths_.find(c);
  return found != widths_.end() ? found->second : defaultWidth_;
}

bool TMeasuringCanvas::shouldFail(const UnicodeString& text) {
  if (failNext_ > 0) {
    --failNext_;
    return true;
  }
  return failTexts_.count(text) != 0;
}

bool TMeasuringCanvas::DoTextExtent(const char16_t* text, int32_t count, TSize& size) {
  if (Logging || failNext_ > 0 || !failTexts_.empty()) {
    UnicodeString run(text, static_cast<size_t>(count));
    const bool failed = shouldFail(run);
    if (Logging) Log.push_back({run, getFont().getStyle(), !failed});
    if (failed) return false;
  }
  const int32_t extra = getFont().getStyle().contains(fsBold) ? boldExtra_ : 0;
  int32_t width = 0;
  for (int32_t i = 0; i < count; ++i) {
    width += baseWidth(text[i]) + extra;
    // Pairs start at the second unit. With default width 7, bold extra 1 and kerning -2, two bold
    // units give 8 + 8 - 2 = 14.
    if (i > 0 && !kerning_.empty()) {
      const auto adjust = kerning_.find(pairKey(text[i - 1], text[i]));
      if (adjust != kerning_.end()) width += adjust->second;
    }
  }
  size = {width, Metrics.Height};
  return true;
}

bool TMeasuringCanvas::DoCharWidths(char16_t first, char16_t last, int32_t* widths) {
  if (FailCharWidths) return false;
  // The counter is wider than char16_t because a 16-bit one would wrap at 0xFFFF and never pass
  // last.
  for (char32_t c = first; c <= last; ++c) *widths++ = CharWidth(static_cast<char16_t>(c));
  return true;
}

}  // namespace zorva
