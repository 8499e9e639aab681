/*
 * Settles assignment by double dispatch: the target asks the source to copy itself into it, and
 * the base versions end in EConvertError.
 */
#include "platform/core/Object.h"

#include <string>

#include "platform/core/Exceptions.h"

namespace zorva {

void TPersistent::Assign(TPersistent* source) {
  if (source != nullptr) {
    source->AssignTo(this);
    return;
  }
  AssignError(nullptr);
}

// Raised on dest, so the message names this object as the source and dest as the target.
void TPersistent::AssignTo(TPersistent* dest) { dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* source) const {
  const std::string from = source != nullptr ? source->ClassName() : "nil";
  throw EConvertError("Cannot assign a " + from + " to a " + ClassName());
}

void TPersistent::DefineProperties(TFiler&) {}

UnicodeString TPersistent::GetNamePath() const { return fromAscii(ClassName()); }

}  // namespace zorva
