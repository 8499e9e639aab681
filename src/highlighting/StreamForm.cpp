/*
 * Tests the type of the reader's next value against the integer widths up to 32 bits.
 */
#include "highlighting/StreamForm.h"

namespace zorva {

bool NextIsInteger(TReader& reader) {
  const TValueType next = reader.NextValue();
  return next == TValueType::vaInt8 || next == TValueType::vaInt16 || next == TValueType::vaInt32;
}

}  // namespace zorva
