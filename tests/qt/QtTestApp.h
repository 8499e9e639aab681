// The one QApplication of the Qt test program. It is made before the first test, on the
// offscreen platform unless QT_QPA_PLATFORM is set, and lives until the program ends.
#pragma once

#include <QApplication>

namespace zorva::qt::test {

QApplication& TestApp();

}  // namespace zorva::qt::test
