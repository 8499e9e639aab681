// main of the benchmarks on Qt: the application on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

namespace zorva::bench {

inline int RunQtBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace zorva::bench
