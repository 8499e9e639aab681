// The RTF exporter's colour table: colours in order of arrival, looked up by a hash map.
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/core/Types.h"

namespace zorva {

class TRtfColorTable {
 public:
  // Adds the colour even when it is there already (the table's fixed first entries).
  void Append(TColor color);
  // Adds the colour unless it is there.
  void Add(TColor color);
  // The first entry of the colour, -1 when there is none. No colour (-1, clNone) is one value.
  int IndexOf(TColor color) const;
  // "\redR\greenG\blueB;" for every entry, system colours resolved, no colour as black.
  UnicodeString Entries() const;

 private:
  std::vector<TColor> colors_;
  std::unordered_map<TColor, int> index_;
};

}  // namespace zorva
