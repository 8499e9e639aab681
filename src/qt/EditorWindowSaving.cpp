// The editor window's side of saving: the Save and Open actions, the title's modified mark
// and the questions about unsaved changes.
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "control/ZorvaMemo.h"
#include "platform/core/Exceptions.h"
#include "qt/EditorWindow.h"

namespace zorva::qt {

// New content updates the title as well as a change does; other events leave it alone.
void TEditorWindow::TTitleListener::Notify(TComponent*, TzmEvents events) {
  if (events.contains(zmeChange) || events.contains(zmeNewContent)) window->UpdateTitle();
}

namespace {

QString displayName(const std::string& fileName) { return QFileInfo(QString::fromStdString(fileName)).fileName(); }

}  // namespace

void TEditorWindow::installSaving() {
  // Notify follows this pointer unchecked, so it is set before the listener is registered.
  titleListener_.window = this;
  memo().getNotifyList().Add(&titleListener_);

  auto* save = new QAction(tr("&Save"), this);
  save->setShortcut(QKeySequence::Save);
  connect(save, &QAction::triggered, this, [this] { Save(); });
  addAction(save);
  auto* open = new QAction(tr("&Open..."), this);
  open->setShortcut(QKeySequence::Open);
  connect(open, &QAction::triggered, this, [this] { openWithDialog(); });
  addAction(open);

  // These four functions can be replaced after construction but must stay callable: Save and
  // MayDiscardChanges call them directly, and an empty std::function throws.
  AskAboutUnsavedChanges = [this](const QString& name) {
    const auto answer = QMessageBox::question(this, tr("zorva-edit"), tr("Save the changes to %1?").arg(name),
                                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                              QMessageBox::Save);
    return answer == QMessageBox::Save      ? TUnsavedAnswer::Save
           : answer == QMessageBox::Discard ? TUnsavedAnswer::Discard
                                            : TUnsavedAnswer::Cancel;
  };
  AskToSaveAsUtf8 = [this](const QString& why) {
    return QMessageBox::question(this, tr("zorva-edit"), why + tr(".\nSave the file as UTF-8 instead?")) ==
           QMessageBox::Yes;
  };
  // Cancel is the default button, so pressing Enter does not overwrite the file.
  AskToSaveOverBinary = [this](const QString& name) {
    return QMessageBox::question(this, tr("zorva-edit"),
                                 tr("%1 holds binary data (NUL bytes) that saving cannot keep.\nSave over it anyway?")
                                     .arg(name),
                                 QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Save;
  };
  ShowError = [this](const QString& message) { QMessageBox::warning(this, tr("zorva-edit"), message); };
}

// For /tmp/a.txt with unsaved changes the title is "a.txt* - zorva-edit". Since this runs on each
// announced change, the window is touched only when the title differs.
void TEditorWindow::UpdateTitle() {
  if (fileName_.empty()) return;
  const QString title =
      displayName(fileName_) + (memo().getModified() ? QStringLiteral("*") : QString()) + QStringLiteral(" - zorva-edit");
  if (title != windowTitle()) setWindowTitle(title);
}

bool TEditorWindow::Save() {
  if (fileName_.empty()) return false;
  if (loaded_.HoldsBinaryData() && !AskToSaveOverBinary(displayName(fileName_))) return false;
  // Works on a copy, so a failed attempt as UTF-8 leaves loaded_ with the format the file still
  // has.
  TLoadedTextFile target = loaded_;
  try {
    try {
      SaveTextFile(memo(), target, fileName_);
    } catch (const EEncodingError& e) {  // refused before the file was touched
      if (!AskToSaveAsUtf8(QString::fromUtf8(e.what()))) return false;
      target.format = TTextFormat{TTextEncoding::Utf8};
      // Still inside the outer try, so a failure of this second write also ends in ShowError.
      SaveTextFile(memo(), target, fileName_);
    }
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
    return false;
  }
  // The next save starts from the format that was written: after a switch to UTF-8 it does not try
  // the old encoding again.
  loaded_.format = target.format;
  loaded_.nulCount = 0;  // the file holds what the control shows now
  memo().setModified(false);
  UpdateTitle();
  return true;
}

// Choosing Save is not enough to go on: Save returns false when one of its own questions is
// declined or writing fails, and the caller must then stop.
bool TEditorWindow::MayDiscardChanges() {
  if (!memo().getModified() || fileName_.empty()) return true;
  switch (AskAboutUnsavedChanges(displayName(fileName_))) {
    case TUnsavedAnswer::Save:
      return Save();
    case TUnsavedAnswer::Discard:
      return true;
    case TUnsavedAnswer::Cancel:
      break;
  }
  return false;
}

void TEditorWindow::openWithDialog() {
  // Asked before the dialog opens. Discard changes nothing yet, so if no file is chosen
  // afterwards, the text and its modified mark remain.
  if (!MayDiscardChanges()) return;
  const QString chosen = QFileDialog::getOpenFileName(this, tr("Open"), QFileInfo(QString::fromStdString(fileName_)).path());
  if (chosen.isEmpty()) return;
  // Loading errors end here as a message, because an exception must not pass through Qt's signal
  // delivery.
  try {
    OpenFile(chosen.toStdString());
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
  }
}

}  // namespace zorva::qt
