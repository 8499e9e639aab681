// A monotonic millisecond tick count that tests can replace.
#pragma once

#include <cstdint>
#include <functional>

namespace zorva {

// Milliseconds from an arbitrary start; never goes backwards.
uint64_t GetTickCount64();

// Replaces the tick source (nullptr restores the system's monotonic clock). Not
// thread-safe: set it before threads that read the clock start.
void SetTickSource(std::function<uint64_t()> source);

// A hand-driven clock for tests; installs itself for its lifetime.
class TVirtualClock {
 public:
  explicit TVirtualClock(uint64_t start = 0);
  ~TVirtualClock();
  TVirtualClock(const TVirtualClock&) = delete;
  TVirtualClock& operator=(const TVirtualClock&) = delete;

  uint64_t now() const { return now_; }
  void advance(uint64_t ms) { now_ += ms; }
  void set(uint64_t ms) { now_ = ms; }

 private:
  uint64_t now_;
};

}  // namespace zorva
