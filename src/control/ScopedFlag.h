// Guards that hold a flag set, or a counter raised, for a scope, also when an exception passes.
#pragma once

#include <cstdint>

namespace zorva {

// Sets the flag; restores its previous value at the end of the scope.
struct TFlagGuard {
  bool& flag;
  const bool before;
  explicit TFlagGuard(bool& f) : flag(f), before(f) { flag = true; }
  ~TFlagGuard() { flag = before; }
  TFlagGuard(const TFlagGuard&) = delete;
  TFlagGuard& operator=(const TFlagGuard&) = delete;
};

// Gives the variable a value; restores its previous value at the end of the scope.
template <class T>
struct TValueGuard {
  T& variable;
  const T before;
  TValueGuard(T& v, T value) : variable(v), before(v) { variable = value; }
  ~TValueGuard() { variable = before; }
  TValueGuard(const TValueGuard&) = delete;
  TValueGuard& operator=(const TValueGuard&) = delete;
};

struct TCounterGuard {
  int32_t& counter;
  explicit TCounterGuard(int32_t& c) : counter(c) { ++counter; }
  ~TCounterGuard() { --counter; }
  TCounterGuard(const TCounterGuard&) = delete;
  TCounterGuard& operator=(const TCounterGuard&) = delete;
};

}  // namespace zorva
