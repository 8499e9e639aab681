// The main function of a benchmark program that needs a QApplication (offscreen unless
// QT_QPA_PLATFORM says otherwise).
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <functional>

namespace zorva::bench {

// Runs the benchmarks the arguments select; beforeExit runs while the application still exists.
inline int RunQtBenchmarks(int argc, char** argv, const std::function<void()>& beforeExit = {}) {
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
