// Where the collapse bars and signs of one display line lie: painting and the hit test of
// the signs share it.
#pragma once

#include <algorithm>
#include <cstdint>

namespace zorva {

struct TzmSignGeometry {
  int32_t BarWidth;    // the bar pen's width: one column's
  int32_t LineHeight;  // of the control's lines
  int32_t MaxLevels;   // bar columns

  // The sign's side: the bar width, within the line.
  int32_t size() const { return std::min(BarWidth, LineHeight); }
  // The sign's top within its line.
  int32_t top() const { return (LineHeight - size()) / 2; }
  // Left edge of column i in document x (before the view's left origin).
  int32_t columnLeft(int32_t i) const { return i * (BarWidth + 1); }
  // Left edge of the sign in column i, in document x.
  int32_t signLeft(int32_t i) const { return columnLeft(i) + (BarWidth - size()) / 2; }
  // The column where the sign of nesting depth i (block level i + 1) is drawn.
  int32_t signColumn(int32_t i) const { return std::min(i, MaxLevels - 1); }

  // The column whose sign holds the point (document x, y within its line); -1 for none.
  int32_t columnAt(int32_t x, int32_t yInLine) const {
    if (x < 0 || yInLine < top() || yInLine >= top() + size()) return -1;
    const int32_t column = x / (BarWidth + 1);
    if (column >= MaxLevels) return -1;
    const int32_t inSign = x - signLeft(column);
    return inSign >= 0 && inSign < size() ? column : -1;
  }
};

}  // namespace zorva
