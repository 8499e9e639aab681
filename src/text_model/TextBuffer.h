// A paragraph's own text buffer: an allocation that records its capacity in code units.
#pragma once

#include <cstdint>

namespace zorva {

// Room for capacity code units (the text and its NUL). Never returns null.
char16_t* AllocTextBuffer(int32_t capacity);
int32_t TextBufferCapacity(const char16_t* buffer);
void FreeTextBuffer(char16_t* buffer);

}  // namespace zorva
