// The sweep rules of the extended highlighter's sections: its entries numbered from the
// section base, its delimiters, positional start keys, sections that end at the first
// delimiter, its continuation entries and the collapse level its sections carry.
#pragma once

#include "highlighters/ExtHighlighter.h"
#include "highlighting/SectionSweep.h"

namespace zorva {

class TExtSweepRules : public TSweepRules {
 public:
  TExtSweepRules(const TExtStartStopList& keys, const TStartKeys& starts, const TSysCharSet& delimiters,
                 int32_t ssBase);

  // Every entry opens in plain text only (scope and priority 0): not in any run that is
  // active.
  bool opensIn(const DynInfoRec& r) const override { return !isDynActive(r); }
  bool startAccepted(int32_t entry, const char16_t* text, int32_t p) const override;
  bool stopsAtDelimiter(int32_t entry) const override;
  DynInfoRec opening(int32_t entry, const DynInfoRec& enclosing) const override;
  int32_t continuation(int32_t s) const override;
  DynInfoRec continued(int32_t h, const DynInfoRec& piece) const override;
};

}  // namespace zorva
