// Shows a control in a Qt window offscreen and prints its text.
#include <QApplication>
#include <cstdio>

#include "control/ZorvaMemo.h"
#include "qt/ZorvaHostWidget.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  zorva::qt::ZorvaHostWidget host(std::make_unique<zorva::TZorvaMemo>(nullptr));
  auto& memo = host.control<zorva::TZorvaMemo>();
  memo.setText(u"Hello");
  host.resize(300, 200);
  host.show();
  QCoreApplication::processEvents();
  std::printf("%s\n", QString::fromStdU16String(memo.getText()).toUtf8().constData());
  return memo.getText() == u"Hello" ? 0 : 1;
}
