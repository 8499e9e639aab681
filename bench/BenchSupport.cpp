#include "BenchSupport.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "platform/core/Stream.h"
#include "text_model/ParagraphsList.h"

namespace zorva::bench {

namespace {

std::string tempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("zorva-bench-" + name)).string();
}

std::string writeOnce(const std::string& name, int64_t bytes, bool singleLine) {
  const std::string path = tempPath(name + "-" + std::to_string(bytes));
  std::error_code ec;
  if (std::filesystem::file_size(path, ec) == static_cast<uintmax_t>(bytes)) return path;
  static const char* words[] = {"the", "store", "keeps", "paragraphs", "in", "chunks", "of", "records",
                                "while", "text", "stays", "shared", "buffers", "until", "edited", "x"};
  std::mt19937 random(42);
  std::string data;
  data.reserve(static_cast<size_t>(bytes));
  while (static_cast<int64_t>(data.size()) < bytes) {
    const int lineWords = singleLine ? 1 << 20 : static_cast<int>(2 + random() % 14);
    for (int w = 0; w < lineWords && static_cast<int64_t>(data.size()) < bytes; ++w) {
      data += words[random() % 16];
      data += ' ';
    }
    if (!singleLine) data += "\r\n";
  }
  data.resize(static_cast<size_t>(bytes));
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
  return path;
}

}  // namespace

std::string HeadersFile(int64_t bytes) {
  const std::string path = tempPath("headers-" + std::to_string(bytes));
  std::error_code ec;
  if (const uintmax_t size = std::filesystem::file_size(path, ec); !ec && size >= static_cast<uintmax_t>(bytes)) return path;
  std::vector<std::filesystem::path> headers;
  for (const auto& entry : std::filesystem::recursive_directory_iterator("/usr/include", ec)) {
    const auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".hpp")) headers.push_back(entry.path());
  }
  std::sort(headers.begin(), headers.end());
  std::string data;
  for (const auto& header : headers) {
    if (static_cast<int64_t>(data.size()) >= bytes) break;
    std::FILE* f = std::fopen(header.c_str(), "rb");
    if (f == nullptr) continue;
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) data.append(buffer, n);
    std::fclose(f);
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
  return path;
}

std::string ShortLinesFile(int64_t bytes) { return writeOnce("lines", bytes, false); }
std::string SingleLineFile(int64_t bytes) { return writeOnce("single", bytes, true); }

double CopyBoundSeconds(const std::string& path) {
  double best = 1e9;
  for (int round = 0; round < 5; ++round) {
    const auto start = std::chrono::steady_clock::now();
    TFileStream in(fromUtf8(path), fmOpenRead);
    const int64_t size = in.getSize();
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.ReadBuffer(bytes.data(), size);
    std::vector<char16_t> wide(bytes.begin(), bytes.end());
    const volatile char16_t sink = wide[wide.size() / 2];
    (void)sink;
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

double StoreLoadSeconds(const std::string& path, int rounds) {
  double best = 1e9;
  for (int round = 0; round < rounds; ++round) {
    TParagraphsList store;
    TFileStream in(fromUtf8(path), fmOpenRead);
    TzmsLineBreak lineBreak = zsbCRLF;
    const auto start = std::chrono::steady_clock::now();
    store.LoadFromStream(in, true, 0, false, lineBreak);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

int64_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

}  // namespace zorva::bench
