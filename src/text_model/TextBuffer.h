// A paragraph's own text buffer: an allocation that records its capacity in code units.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace zorva {

// Room for capacity code units (the text and its NUL). Never returns null.
char16_t* AllocTextBuffer(int32_t capacity);
int32_t TextBufferCapacity(const char16_t* buffer);
void FreeTextBuffer(char16_t* buffer);

// Shared buffers: plain blocks of code units that can shrink in place, holding the texts of
// many paragraphs; about this many characters each.
constexpr int32_t kSharedBufferChars = 65500;
char16_t* AllocSharedBuffer(size_t units);
// May move the block; returns where it is now.
char16_t* ShrinkSharedBuffer(char16_t* buffer, size_t units);
void FreeSharedBuffer(char16_t* buffer);

// The capacity of the next load buffer, which carries on the carried units of an unfinished
// paragraph: a block more, or twice as much for a long line, but never more than the text
// still to read can fill, nor more than 32 bits count.
inline int32_t GrownLoadBufferCapacity(int32_t carried, int64_t remaining, int32_t block) {
  const int64_t wanted = int64_t{carried} + std::max<int64_t>(block, carried);
  const int64_t needed = int64_t{carried} + std::max<int64_t>(remaining, 1);
  return static_cast<int32_t>(std::min({wanted, needed, int64_t{std::numeric_limits<int32_t>::max()}}));
}

}  // namespace zorva
