// Mouse cursors: 16-bit signed identifiers, 0 the default; the platform's standard shapes
// are negative, application cursors positive.
#pragma once

#include <cstdint>

namespace zorva {

using TCursor = int16_t;

inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;
// The library's own shapes: the drag cursor with a copy mark, and an arrow pointing right.
inline constexpr TCursor crDragCopy = -40;
inline constexpr TCursor crRightArrow = -41;

}  // namespace zorva
