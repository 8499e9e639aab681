// TMeasuringCanvas: a deterministic canvas for tests. Every code unit has a width (a default,
// per-unit overrides, bold adds its extra), adjacent pairs may carry a kerning adjustment,
// extents can be made to fail, and every extent call is logged.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/graphics/Canvas.h"

namespace zorva {

class TMeasuringCanvas : public TCanvas {
 public:
  struct TMeasuredRun {
    UnicodeString Text;
    TFontStyles Style;
    bool Succeeded = false;
  };

  TMeasuringCanvas();

  const char* ClassName() const override { return "TMeasuringCanvas"; }

  // ---- widths
  void setDefaultWidth(int32_t width) {
    defaultWidth_ = width;
    MeasuringChanged();
  }
  void setCharWidth(char16_t c, int32_t width) {
    widths_[c] = width;
    MeasuringChanged();
  }
  // Added to a run's width wherever left is directly followed by right inside the run.
  void setKerning(char16_t left, char16_t right, int32_t adjust) {
    kerning_[pairKey(left, right)] = adjust;
    MeasuringChanged();
  }
  // What bold adds to every unit.
  void setBoldExtra(int32_t extra) {
    boldExtra_ = extra;
    MeasuringChanged();
  }
  int32_t getBoldExtra() const { return boldExtra_; }
  // The width of one code unit in the selected style.
  int32_t CharWidth(char16_t c) const;
  TTextMetric Metrics{13, 10, 3, 2, 12};

  // ---- failures
  // The next n extent calls fail.
  void FailNextExtents(int32_t n) { failNext_ = n; }
  // Every extent of exactly this text fails.
  void FailExtentsOf(const UnicodeString& text) { failTexts_.insert(text); }
  bool FailCharWidths = false;

  // ---- log of extent calls
  std::vector<TMeasuredRun> Log;
  bool Logging = true;

 protected:
  bool DoTextExtent(const char16_t* text, int32_t count, TSize& size) override;
  bool DoCharWidths(char16_t first, char16_t last, int32_t* widths) override;
  TTextMetric DoTextMetrics() override { return Metrics; }

 private:
  static uint32_t pairKey(char16_t left, char16_t right) { return (uint32_t{left} << 16) | right; }
  int32_t baseWidth(char16_t c) const;
  bool shouldFail(const UnicodeString& text);

  int32_t defaultWidth_ = 7;
  int32_t boldExtra_ = 1;
  std::unordered_map<char16_t, int32_t> widths_;
  std::unordered_map<uint32_t, int32_t> kerning_;
  int32_t failNext_ = 0;
  std::unordered_set<UnicodeString> failTexts_;
};

}  // namespace zorva
