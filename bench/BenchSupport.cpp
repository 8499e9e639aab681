/*
 * Prepares the benchmarks' input files and measures load times and memory. Generated files stay in
 * the temporary folder with their size in the name, and later runs reuse a file whose length
 * matches, so lengths must be reproducible. The timing functions return the best of several
 * rounds, the one least disturbed by other activity. The memory figures come from /proc and
 * glibc's mallinfo2, which ties this code to Linux.
 */
#include "BenchSupport.h"

#include <malloc.h>
#include <unistd.h>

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

std::string writeOnce(const std::string& name, int64_t bytes, bool singleLine) {
  const std::string path = TempPath(name + "-" + std::to_string(bytes));
  std::error_code ec;
  // For a missing file file_size sets ec and returns the largest uintmax_t, which matches no
  // requested size, so the file gets generated.
  if (std::filesystem::file_size(path, ec) == static_cast<uintmax_t>(bytes)) return path;
  static const char* words[] = {"the", "store", "keeps", "paragraphs", "in", "chunks", "of", "records",
                                "while", "text", "stays", "shared", "buffers", "until", "edited", "x"};
  // The fixed seed yields the same words in each run, which keeps timings comparable.
  std::mt19937 random(42);
  std::string data;
  data.reserve(static_cast<size_t>(bytes));
  while (static_cast<int64_t>(data.size()) < bytes) {
    // Short lines get 2 to 15 words (2 + 0..13). The single line gets up to 1,048,576 words per
    // pass; further passes add no break, so it remains one line.
    const int lineWords = singleLine ? 1 << 20 : static_cast<int>(2 + random() % 14);
    for (int w = 0; w < lineWords && static_cast<int64_t>(data.size()) < bytes; ++w) {
      data += words[random() % 16];
      data += ' ';
    }
    if (!singleLine) data += "\r\n";
  }
  // The loops can overshoot by part of a word or a line break. Cutting to the exact length is what
  // lets the size test above recognise the file next time.
  data.resize(static_cast<size_t>(bytes));
  WriteFileOnce(path, data);
  return path;
}

// The regular files below folder, depth first, each folder's entries in name order.
void filesInOrder(const std::filesystem::path& folder, std::vector<std::filesystem::path>& files) {
  // Gathered and sorted first, since directory_iterator promises no order and the resulting file
  // should not depend on it. A folder that cannot be opened counts as empty.
  std::vector<std::filesystem::path> entries;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) entries.push_back(entry.path());
  std::sort(entries.begin(), entries.end());
  for (const auto& entry : entries) {
    // Tested first because is_directory follows links: a link to a parent folder would otherwise
    // recurse without end.
    if (std::filesystem::is_symlink(entry, ec)) continue;
    if (std::filesystem::is_directory(entry, ec)) filesInOrder(entry, files);
    else if (std::filesystem::is_regular_file(entry, ec)) files.push_back(entry);
  }
}

}  // namespace

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("zorva-bench-" + name)).string();
}

void WriteFileOnce(const std::string& path, const std::string& text) {
  std::error_code ec;
  if (std::filesystem::file_size(path, ec) == text.size()) return;
  // Written under another name and renamed when complete, so an interrupted run leaves no partial
  // file under the final name.
  const std::string part = path + ".part";
  std::FILE* f = std::fopen(part.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  std::filesystem::rename(part, path);
}

std::string CppHeadersFile(int64_t bytes) {
  const std::string path = TempPath("headers-" + std::to_string(bytes));
  std::vector<std::filesystem::path> files;
  filesInOrder("/usr/include/c++", files);
  // Marks where the first walk ends. The second walk covers /usr/include entirely and meets the
  // c++ folder again; from this index on, files below it are skipped.
  const size_t cppFiles = files.size();
  filesInOrder("/usr/include", files);
  std::string data;
  for (size_t i = 0; i < files.size() && static_cast<int64_t>(data.size()) < bytes; ++i) {
    if (i >= cppFiles && files[i].native().starts_with("/usr/include/c++/")) continue;  // taken already
    std::FILE* f = std::fopen(files[i].c_str(), "rb");
    if (f == nullptr) continue;
    char buffer[1 << 16];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) data.append(buffer, n);
    std::fclose(f);
    // Keeps the last line of one header from running into the first line of the next.
    if (!data.empty() && data.back() != '\n') data += '\n';
  }
  // Cuts after the last line end within the limit. For "ab\ncdef\ngh" and 6 bytes, the search
  // backwards from index 5 finds index 2, leaving the 3 bytes "ab\n". If no line end is found,
  // npos + 1 wraps to 0 and the text becomes empty.
  if (static_cast<int64_t>(data.size()) > bytes) data.resize(data.rfind('\n', static_cast<size_t>(bytes) - 1) + 1);
  WriteFileOnce(path, data);
  return path;
}

UnicodeString CppHeadersText(int64_t bytes) {
  std::string data;
  if (std::FILE* f = std::fopen(CppHeadersFile(bytes).c_str(), "rb")) {
    char buffer[1 << 16];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) data.append(buffer, n);
    std::fclose(f);
  }
  UnicodeString text(data.size(), u'\0');
  // The step through unsigned char matters where char is signed: byte 0xE9 would otherwise widen
  // to 0xFFE9 instead of 0x00E9.
  std::transform(data.begin(), data.end(), text.begin(), [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
  return text;
}

std::string ShortLinesFile(int64_t bytes) { return writeOnce("lines", bytes, false); }
std::string SingleLineFile(int64_t bytes) { return writeOnce("single", bytes, true); }

double CopyBoundSeconds(const std::string& path) {
  double best = 1e9;
  for (int round = 0; round < 5; ++round) {
    // Starts before the file is opened, so opening and allocating the buffers count towards the
    // bound.
    const auto start = std::chrono::steady_clock::now();
    TFileStream in(fromUtf8(path), fmOpenRead);
    const int64_t size = in.getSize();
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.ReadBuffer(bytes.data(), size);
    std::vector<char16_t> wide(bytes.begin(), bytes.end());
    // The volatile read gives the widened copy a use, so the compiler cannot drop the work being
    // timed.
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
    // Starts after the file is open and stops before the store is destroyed, so only the load
    // itself is timed.
    const auto start = std::chrono::steady_clock::now();
    store.LoadFromStream(in, true, 0, false, lineBreak);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

int64_t ResidentBytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    // The second field of statm is the resident size in pages: 2,500 pages of 4,096 bytes make
    // 10,240,000 bytes. If the file cannot be read, the result is 0.
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return int64_t{resident} * sysconf(_SC_PAGESIZE);
}

int64_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  // uordblks covers blocks handed out from the arenas, hblkhd those mapped directly. Large buffers
  // usually fall in the second group, so both are needed.
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

}  // namespace zorva::bench
