// Shared pieces of the benchmarks: generated documents and the copy bound.
#pragma once

#include <cstdint>
#include <string>

namespace zorva::bench {

// A file of about `bytes` bytes of short lines (CR LF) or one single line, generated once
// per run in the temporary folder; returns its path.
std::string ShortLinesFile(int64_t bytes);
std::string SingleLineFile(int64_t bytes);
// This machine's C++ headers (/usr/include, in path order) joined into one file of about
// `bytes` bytes, written once per run; returns its path.
std::string HeadersFile(int64_t bytes);

// Seconds to read the file and widen it to UTF-16: what any loader must at least do.
double CopyBoundSeconds(const std::string& path);

// The best of `rounds` loads of the file (8-bit) into a bare store, in seconds.
double StoreLoadSeconds(const std::string& path, int rounds);

// Bytes the heap holds now.
int64_t HeapInUse();

}  // namespace zorva::bench
