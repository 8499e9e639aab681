// Numbered entries kept in segments that never move: a number stays valid while others are
// taken, and reading an entry takes no lock. Taking and giving back numbers is the owner's to
// serialise. Segment s holds kFirstSegment << s entries.
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>
#include <vector>

namespace zorva {

template <typename T>
class TNumberedSlots {
 public:
  T& operator[](uint32_t id) const {
    const auto [s, i] = place(id);
    return fSegments[s].load(std::memory_order_acquire)[i];
  }

  // A number not in use (given back earlier, or new).
  uint32_t Take() {
    if (!fFree.empty()) {
      const uint32_t id = fFree.back();
      fFree.pop_back();
      return id;
    }
    const uint32_t id = fNext++;
    const int s = place(id).first;
    if (fSegments[s].load(std::memory_order_relaxed) == nullptr)
      fSegments[s].store(new T[size_t{kFirstSegment} << s], std::memory_order_release);
    return id;
  }
  void Give(uint32_t id) { fFree.push_back(id); }

 private:
  static constexpr uint32_t kFirstSegment = 1024;
  static constexpr int kSegments = 22;  // up to 2^32 numbers

  static std::pair<int, uint32_t> place(uint32_t id) {
    const int s = std::bit_width(id / kFirstSegment + 1) - 1;
    return {s, id - kFirstSegment * ((1u << s) - 1)};
  }

  std::atomic<T*> fSegments[kSegments] = {};
  uint32_t fNext = 0;
  std::vector<uint32_t> fFree;
};

}  // namespace zorva
