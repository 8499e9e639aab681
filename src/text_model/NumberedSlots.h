// Numbered entries kept in segments that never move: a number stays valid while others are
// taken, and reading an entry takes no lock. Taking and giving back numbers is the owner's to
// serialise. Segments are of equal size, so no more than one is partly used; the first one and
// the segment pointers are static (untouched pages cost no memory): one table per entry type.
#pragma once

#include <atomic>
#include <cstdint>
#include <new>
#include <vector>

namespace zorva {

template <typename T>
class TNumberedSlots {
 public:
  T& operator[](uint32_t id) const { return At(id); }
  static T& At(uint32_t id) {
    if (id < kSegmentEntries) return first()[id];  // no segment address to wait for
    return sSegments[id / kSegmentEntries].load(std::memory_order_acquire)[id % kSegmentEntries];
  }

  // A number not in use (given back earlier, or new).
  uint32_t Take() {
    if (!fFree.empty()) {
      const uint32_t id = fFree.back();
      fFree.pop_back();
      return id;
    }
    const uint32_t id = fNext++;
    if (id < kSegmentEntries) {
      new (first() + id) T();
      return id;
    }
    std::atomic<T*>& segment = sSegments[id / kSegmentEntries];
    if (segment.load(std::memory_order_relaxed) == nullptr)
      segment.store(new T[kSegmentEntries], std::memory_order_release);
    return id;
  }
  void Give(uint32_t id) { fFree.push_back(id); }

 private:
  static constexpr uint32_t kSegmentEntries = 4096;
  static constexpr uint32_t kSegments = 1u << 18;  // a billion numbers

  static T* first() { return std::launder(reinterpret_cast<T*>(sFirstSegment)); }

  // The first segment is static, its entries made as they are first taken.
  alignas(T) static inline unsigned char sFirstSegment[kSegmentEntries * sizeof(T)];
  static inline std::atomic<T*> sSegments[kSegments] = {};  // from the second on
  uint32_t fNext = 0;
  std::vector<uint32_t> fFree;
};

}  // namespace zorva
