// A paragraph's own text buffer: an allocation that records its capacity in code units.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zorva {

// Room for capacity code units (the text and its NUL). Never returns null.
char16_t* AllocTextBuffer(int32_t capacity);
int32_t TextBufferCapacity(const char16_t* buffer);
void FreeTextBuffer(char16_t* buffer);

// Shared load buffers: plain blocks of code units that can shrink in place.
char16_t* AllocSharedBuffer(size_t units);
// May move the block; returns where it is now.
char16_t* ShrinkSharedBuffer(char16_t* buffer, size_t units);
void FreeSharedBuffer(char16_t* buffer);

}  // namespace zorva
