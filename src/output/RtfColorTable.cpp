/*
 * Numbers the colours of an RTF document: the vector fixes each entry's position, and the map
 * leads from a colour to the first position it holds.
 */
#include "output/RtfColorTable.h"

#include <string>

#include "platform/graphics/Colors.h"

namespace zorva {

namespace {

TColor normalized(TColor color) { return isNoColor(color) ? -1 : color; }

}  // namespace

void TRtfColorTable::Append(TColor color) {
  color = normalized(color);
  // emplace leaves an existing key alone, so a repeated colour keeps its first index while the
  // vector still grows by one.
  index_.emplace(color, static_cast<int>(colors_.size()));
  colors_.push_back(color);
}

void TRtfColorTable::Add(TColor color) {
  if (index_.count(normalized(color)) == 0) Append(color);
}

int TRtfColorTable::IndexOf(TColor color) const {
  const auto it = index_.find(normalized(color));
  return it == index_.end() ? -1 : it->second;
}

UnicodeString TRtfColorTable::Entries() const {
  std::string out;
  for (const TColor color : colors_) {
    const TColor rgb = ColorToRGB(color);
    out += "\\red" + std::to_string(GetRValue(rgb)) + "\\green" + std::to_string(GetGValue(rgb)) + "\\blue" +
           std::to_string(GetBValue(rgb)) + ";";
  }
  return fromUtf8(out);
}

}  // namespace zorva
