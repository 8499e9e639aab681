// Memory of highlight runs: 10 MiB of this machine's C++ headers and 1 M short lines of C-like
// code, loaded (8-bit) into the highlighted control and highlighted to the end. Each document is
// measured in a process of its own (a fork), so that one leaves nothing to the other:
// run_B_per_char is what highlighting adds to the heap per character, process_x_file the whole
// process's resident memory after load and highlight per file byte.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "BenchSupport.h"
#include "HighlightedMemo.h"
#include "text_model/DynRecords.h"

namespace zorva::bench {
namespace {

using Clock = std::chrono::steady_clock;

struct TRunFigures {
  double Chars = 0;
  double Runs = 0;
  double RunBytes = 0;  // heap added by highlighting
  double Resident = 0;  // after load and highlight
  double HighlightSeconds = 0;
};

TRunFigures loadAndHighlight(const std::string& path) {
  TRunFigures figures;
  THighlightedMemo h;
  {
    TFileStream in(fromUtf8(path), fmOpenRead);
    h.memo.LoadFromStream(in, true);
  }
  const int64_t loaded = HeapInUse();
  const auto start = Clock::now();
  h.memo.DoDynParse(0, h.memo.getParagraphCount() - 1, false);
  figures.HighlightSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  figures.RunBytes = static_cast<double>(HeapInUse() - loaded);
  figures.Resident = static_cast<double>(ResidentBytes());
  TParagraphsList& store = h.memo.getStore();
  for (int32_t p = 0; p < store.getCount(); ++p) figures.Runs += GetDynCount(store.par(p));
  figures.Chars = store.fTextLen - 2.0 * (store.getCount() - 1);
  return figures;
}

// loadAndHighlight in a child process.
TRunFigures inChildProcess(const std::string& path) {
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const TRunFigures figures = loadAndHighlight(path);
    const ssize_t written = write(channel[1], &figures, sizeof figures);
    _exit(written == sizeof figures ? 0 : 1);
  }
  close(channel[1]);
  TRunFigures figures;
  if (read(channel[0], &figures, sizeof figures) != sizeof figures) figures = {};
  close(channel[0]);
  waitpid(child, nullptr, 0);
  return figures;
}

void reportRunMemory(benchmark::State& state, const std::string& path) {
  TRunFigures figures;
  for (auto _ : state) figures = inChildProcess(path);
  const double fileBytes = static_cast<double>(std::filesystem::file_size(path));
  state.counters["runs"] = figures.Runs;
  state.counters["B_per_run"] = figures.RunBytes / figures.Runs;
  state.counters["run_B_per_char"] = figures.RunBytes / figures.Chars;
  state.counters["process_x_file"] = figures.Resident / fileBytes;
  state.counters["highlight_ms"] = figures.HighlightSeconds * 1000;
}

void BM_RunMemoryCppHeaders10MiB(benchmark::State& state) { reportRunMemory(state, CppHeadersFile(int64_t{10} << 20)); }

// The first 1 M lines of the C-like source, as an 8-bit file.
std::string cLikeLinesFile() {
  constexpr size_t kLines = 1000000;
  const std::string path = TempPath("c-lines-1M");
  const UnicodeString source = cLikeSource(kLines * 64);  // its lines are shorter
  std::string ascii;
  for (size_t i = 0, lines = 0; lines < kLines && i < source.size(); ++i) {
    ascii += static_cast<char>(source[i]);
    if (source[i] == u'\n') ++lines;
  }
  WriteFileOnce(path, ascii);
  return path;  // the text is gone before the measuring process starts
}

void BM_RunMemory1MShortLines(benchmark::State& state) { reportRunMemory(state, cLikeLinesFile()); }

BENCHMARK(BM_RunMemoryCppHeaders10MiB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RunMemory1MShortLines)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zorva::bench

BENCHMARK_MAIN();
