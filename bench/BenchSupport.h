// Shared pieces of the benchmarks: generated documents, the copy bound, per-edit times.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace zorva::bench {

// A file of about `bytes` bytes of short lines (CR LF) or one single line, generated once
// per run in the temporary folder; returns its path.
std::string ShortLinesFile(int64_t bytes);
std::string SingleLineFile(int64_t bytes);

// Seconds to read the file and widen it to UTF-16: what any loader must at least do.
double CopyBoundSeconds(const std::string& path);

// Bytes the heap holds now.
int64_t HeapInUse();

// The time of one edit, for loops that make editsPerIteration edits each time round.
inline benchmark::Counter PerEditCounter(const benchmark::State& state, int editsPerIteration = 2) {
  return benchmark::Counter(editsPerIteration * static_cast<double>(state.iterations()),
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

}  // namespace zorva::bench
