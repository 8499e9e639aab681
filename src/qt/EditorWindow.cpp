#include "qt/EditorWindow.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "control/ZorvaMemo.h"
#include "qt/TextFileLoading.h"

namespace zorva::qt {

TEditorWindow::TEditorWindow() : host_(new ZorvaHostWidget(std::make_unique<TZorvaMemo>(nullptr))) {
  setCentralWidget(host_);
  setWindowTitle(QStringLiteral("zorva-edit"));
  host_->setFocus();  // typing goes to the editor from the start
}

TZorvaMemo& TEditorWindow::memo() const { return host_->control<TZorvaMemo>(); }

void TEditorWindow::OpenFile(const std::string& fileName) {
  LoadTextFile(memo(), fileName);
  setWindowTitle(QFileInfo(QString::fromStdString(fileName)).fileName() + QStringLiteral(" - zorva-edit"));
}

QImage TEditorWindow::Screenshot(QSize size) {
  resize(size);
  show();
  QCoreApplication::processEvents();  // layout, the control's size and its first paint
  host_->setFocus();
  QCoreApplication::processEvents();
  return grab().toImage();
}

}  // namespace zorva::qt
