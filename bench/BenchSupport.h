// Shared pieces of the benchmarks: generated documents, the copy bound, per-edit times.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "platform/core/Types.h"

namespace zorva::bench {

// A file of about `bytes` bytes of short lines (CR LF) or one single line, generated once
// per run in the temporary folder; returns its path.
std::string ShortLinesFile(int64_t bytes);
std::string SingleLineFile(int64_t bytes);
// About `bytes` bytes of this machine's C++ headers: the files below /usr/include/c++, then the
// rest of /usr/include, each folder in name order, cut at a line end; generated once per run.
std::string CppHeadersFile(int64_t bytes);
// The same as 8-bit text widened to UTF-16 (empty on a machine without headers).
UnicodeString CppHeadersText(int64_t bytes);
// The file at path holding text, unless it already does.
void WriteFileOnce(const std::string& path, const std::string& text);
std::string TempPath(const std::string& name);

// Seconds to read the file and widen it to UTF-16: what any loader must at least do.
double CopyBoundSeconds(const std::string& path);

// The best of `rounds` loads of the file (8-bit) into a bare store, in seconds.
double StoreLoadSeconds(const std::string& path, int rounds);

// Bytes the heap holds now.
int64_t HeapInUse();
// Bytes of the process resident in memory now (code, libraries, heap and stacks).
int64_t ResidentBytes();

// The time of one edit, for loops that make editsPerIteration edits each time round.
inline benchmark::Counter PerEditCounter(const benchmark::State& state, int editsPerIteration = 2) {
  return benchmark::Counter(editsPerIteration * static_cast<double>(state.iterations()),
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

}  // namespace zorva::bench
