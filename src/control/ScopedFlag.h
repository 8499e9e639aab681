// Guards that hold a flag set, or a counter raised, for a scope, also when an exception passes.
#pragma once

#include <cstdint>
#include <memory>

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

// As TFlagGuard, for a scope in which a handler may destroy the flag's owner: alive tells.
struct TLiveFlagGuard {
  bool& flag;
  const bool before;
  const std::shared_ptr<bool> alive;
  TLiveFlagGuard(bool& f, std::shared_ptr<bool> a) : flag(f), before(f), alive(std::move(a)) { flag = true; }
  ~TLiveFlagGuard() {
    if (*alive) flag = before;
  }
  TLiveFlagGuard(const TLiveFlagGuard&) = delete;
  TLiveFlagGuard& operator=(const TLiveFlagGuard&) = delete;
};

struct TCounterGuard {
  int32_t& counter;
  explicit TCounterGuard(int32_t& c) : counter(c) { ++counter; }
  ~TCounterGuard() { --counter; }
  TCounterGuard(const TCounterGuard&) = delete;
  TCounterGuard& operator=(const TCounterGuard&) = delete;
};

}  // namespace zorva
