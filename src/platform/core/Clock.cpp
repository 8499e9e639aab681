/*
 * Serves milliseconds from a replaceable process-wide source, with steady_clock as the fallback
 * when none is set.
 */
#include "platform/core/Clock.h"

#include <chrono>

namespace zorva {

namespace {
std::function<uint64_t()>& tickSource() {
  static std::function<uint64_t()> source;
  return source;
}
}  // namespace

uint64_t GetTickCount64() {
  if (const auto& source = tickSource()) return source();
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetTickSource(std::function<uint64_t()> source) { tickSource() = std::move(source); }

TVirtualClock::TVirtualClock(uint64_t start) : now_(start) {
  SetTickSource([this] { return now_; });
}

// The installed source captures this, so it must go before the object does; an earlier custom
// source is not put back.
TVirtualClock::~TVirtualClock() { SetTickSource(nullptr); }

}  // namespace zorva
