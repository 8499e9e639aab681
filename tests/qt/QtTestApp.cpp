#include "qt/QtTestApp.h"

#include <gtest/gtest.h>

namespace zorva::qt::test {

QApplication& TestApp() {
  // QApplication keeps references to argc and argv, so they are static and outlive this call.
  static int argc = 1;
  static char name[] = "test_qt";
  static char* argv[] = {name, nullptr};
  static QApplication* const app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

namespace {

class TQtAppEnvironment : public testing::Environment {
 public:
  void SetUp() override { TestApp(); }
};

const testing::Environment* const kQtAppEnvironment = testing::AddGlobalTestEnvironment(new TQtAppEnvironment);

}  // namespace

}  // namespace zorva::qt::test

// Fontconfig (and D-Bus, on a real display) keep what they allocate for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
