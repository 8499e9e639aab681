/*
 * Manages two kinds of malloc blocks that must not be mixed. A text buffer's pointer lies 8 bytes
 * into its block, behind the recorded capacity, so only FreeTextBuffer can release it; a shared
 * buffer's pointer is the block itself.
 */
#include "text_model/TextBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace zorva {

namespace {
// The capacity sits in front of the text, padded to keep the text 8-byte aligned.
constexpr size_t kHeader = 8;

uint8_t* base(const char16_t* buffer) {
  return reinterpret_cast<uint8_t*>(const_cast<char16_t*>(buffer)) - kHeader;
}
}  // namespace

char16_t* AllocTextBuffer(int32_t capacity) {
  // The raised value is also the one recorded, so there is room for a NUL at least.
  if (capacity < 1) capacity = 1;
  auto* block = static_cast<uint8_t*>(std::malloc(kHeader + static_cast<size_t>(capacity) * sizeof(char16_t)));
  if (block == nullptr) throw std::bad_alloc();
  std::memcpy(block, &capacity, sizeof capacity);
  return reinterpret_cast<char16_t*>(block + kHeader);
}

int32_t TextBufferCapacity(const char16_t* buffer) {
  if (buffer == nullptr) return 0;
  int32_t capacity;
  std::memcpy(&capacity, base(buffer), sizeof capacity);
  return capacity;
}

void FreeTextBuffer(char16_t* buffer) {
  if (buffer != nullptr) std::free(base(buffer));
}

char16_t* AllocSharedBuffer(size_t units) {
  // At least one unit, since malloc may return null for zero bytes, which would pass for
  // exhaustion.
  auto* block = static_cast<char16_t*>(std::malloc(std::max<size_t>(units, 1) * sizeof(char16_t)));
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

char16_t* ShrinkSharedBuffer(char16_t* buffer, size_t units) {
  auto* block = static_cast<char16_t*>(std::realloc(buffer, std::max<size_t>(units, 1) * sizeof(char16_t)));
  // A failed realloc leaves the old block intact, so the caller keeps using it.
  return block != nullptr ? block : buffer;
}

void FreeSharedBuffer(char16_t* buffer) { std::free(buffer); }

}  // namespace zorva
