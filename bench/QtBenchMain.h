// The main function of the benchmarks that need a QApplication: offscreen unless the
// environment names a platform.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <functional>

namespace zorva::bench {

// beforeExit runs after the benchmarks, while the application still exists.
inline int RunWithQApplication(int argc, char** argv, const std::function<void()>& beforeExit = {}) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (beforeExit) beforeExit();
  benchmark::Shutdown();
  return 0;
}

}  // namespace zorva::bench
