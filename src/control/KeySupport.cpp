/*
 * Checks the paragraph's own state flag and has the control format just that paragraph.
 */
#include "control/KeySupport.h"

#include "control/ZorvaMemo.h"

namespace zorva {

void FormatIfNeeded(TZorvaMemo& memo, int32_t par) {
  if (!memo.getIParList().par(par)->ParState.contains(zmpFormatted)) memo.FormatNow(par, par, true, false);
}

}  // namespace zorva
