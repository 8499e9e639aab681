// How extra pixels of a justified line are spread over its break characters: each gets
// extra div breaks, and the remainder goes one pixel at a time, error-diffused from a start
// of half the remainder. Painting, the caret and the hit test all use this one rule.
#pragma once

#include <cstdint>

namespace zorva {

class TJustification {
 public:
  TJustification() = default;
  // breaks <= 0 or extra <= 0 switches it off.
  TJustification(int32_t extra, int32_t breaks) {
    if (breaks <= 0 || extra <= 0) return;
    breaks_ = breaks;
    per_ = extra / breaks;
    rem_ = extra % breaks;
    error_ = rem_ / 2;
  }
  bool Active() const { return breaks_ > 0; }
  // The extra pixels of the next break character.
  int32_t Next() {
    if (breaks_ <= 0) return 0;
    error_ += rem_;
    if (error_ >= breaks_) {
      error_ -= breaks_;
      return per_ + 1;
    }
    return per_;
  }

 private:
  int32_t breaks_ = 0;
  int32_t per_ = 0;
  int32_t rem_ = 0;
  int32_t error_ = 0;
};

}  // namespace zorva
