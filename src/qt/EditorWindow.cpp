#include "qt/EditorWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include "control/ZorvaMemo.h"
#include "qt/TextFileLoading.h"

namespace zorva::qt {

TEditorWindow::TEditorWindow() : host_(new ZorvaHostWidget(std::make_unique<TZorvaMemo>(nullptr))) {
  setCentralWidget(host_);
  setWindowTitle(QStringLiteral("zorva-edit"));
  installSaving();
}

TEditorWindow::~TEditorWindow() { memo().getNotifyList().Remove(&titleListener_); }

TZorvaMemo& TEditorWindow::memo() const { return host_->control<TZorvaMemo>(); }

void TEditorWindow::OpenFile(const std::string& fileName) {
  format_ = LoadTextFile(memo(), fileName);
  fileName_ = fileName;
  memo().setModified(false);
  UpdateTitle();
}

QImage TEditorWindow::Screenshot(QSize size) {
  resize(size);
  show();
  QCoreApplication::processEvents();  // layout, the control's size and its first paint
  host_->setFocus();
  QCoreApplication::processEvents();
  return grab().toImage();
}

void TEditorWindow::closeEvent(QCloseEvent* event) {
  if (MayDiscardChanges()) event->accept();
  else event->ignore();
}

}  // namespace zorva::qt
