// The record of a dynamic attribute run.
#pragma once

#include <cstdint>

#include "platform/core/Types.h"

namespace zorva {

// A dynamic attribute run. In a paragraph's start record DynOffset is the reference count.
struct DynInfoRec {
  int32_t DynOffset = 0;
  uint8_t DynStyle = 0;  // bits 0-5 style, bit 6 content dependent, bit 7 active
  int8_t Level = 0;
  int8_t CollpsLevel = 0;
  uint8_t CollpsState = 0;  // bit 0 collapsible, bit 1 collapsed
  TColor Backgnd = -1;
  TColor Foregnd = -1;
  int32_t Context = 0;
  int16_t Cursor = 0;
  int16_t KeyIndex[16] = {};
  uint16_t StartKlen = 0;
  uint16_t StopKLen = 0;

  bool operator==(const DynInfoRec&) const = default;
};

}  // namespace zorva
