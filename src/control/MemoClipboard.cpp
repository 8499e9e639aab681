// The clipboard commands of the control.
#include "control/ZorvaMemo.h"
#include "platform/core/Exceptions.h"

namespace zorva {

namespace {
[[noreturn]] void noClipboard() { throw EInvalidOperation("The clipboard is not available"); }
}  // namespace

void TZorvaMemo::CutToClipboard() { noClipboard(); }
void TZorvaMemo::CopyToClipboard() { noClipboard(); }
void TZorvaMemo::PasteFromClipboard() { noClipboard(); }

}  // namespace zorva
