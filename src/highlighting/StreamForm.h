// Helpers the lists share for their component-stream forms.
#pragma once

#include "platform/core/Reader.h"

namespace zorva {

// Whether the next value is one of the stream's 8-, 16- or 32-bit integers (an older form
// carrying Scope and Priority there).
bool NextIsInteger(TReader& reader);

}  // namespace zorva
