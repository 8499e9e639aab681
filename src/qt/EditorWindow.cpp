/*
 * Builds the editor window around one memo and loads files into it. OpenFile takes highlighter,
 * font and justification from the file name and keeps in loaded_ how the file was read, which the
 * status line and a later Save both use. The memo is given a plain pointer to highlighter_, so the
 * order in which the two are replaced or destroyed matters.
 */
#include "qt/EditorWindow.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QStatusBar>

#include "control/ZorvaMemo.h"
#include "highlighting/Highlighter.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SafeFileWrite.h"
#include "qt/EditActions.h"
#include "qt/EditorHighlighting.h"

namespace zorva::qt {

TEditorWindow::TEditorWindow() : host_(new ZorvaHostWidget(std::make_unique<TZorvaMemo>(nullptr))) {
  setCentralWidget(host_);
  setWindowTitle(QStringLiteral("zorva-edit"));
  host_->setFocus();  // typing goes to the editor from the start
  AddEditActions(*this, memo());
  TZorvaMemo& control = memo();
  control.setStaticFormat(true);
  control.setJustified(true);
  ShowEndOfTextLine(false);
  host_->setGutterVisible(true);  // line numbers
  installSaving();
}

TEditorWindow::~TEditorWindow() {
  // memo() reaches the control through host_, so the listener comes off first. Left to the base
  // class, host_ would be deleted only after the members, highlighter_ included.
  memo().getNotifyList().Remove(&titleListener_);
  // The control goes before its highlighter: a highlighter leaving a control that stays
  // highlights the whole text again.
  delete host_;
}

TZorvaMemo& TEditorWindow::memo() const { return host_->control<TZorvaMemo>(); }

void TEditorWindow::OpenFile(const std::string& fileName) {
  std::unique_ptr<TZorvaHighlighter> highlighter = HighlighterFor(fileName);
  memo().setHighlighter(highlighter.get());  // before the text: it is highlighted as it loads
  // The former highlighter is destroyed here, when the control has already been given the new one.
  highlighter_ = std::move(highlighter);
  loaded_ = LoadTextFile(memo(), fileName);
  // Fresh defaults, since the memo's own font may still be the previous file's.
  const TFont defaults;
  ApplyEditorFont(memo().getFont(), defaults, fontChoice_, fileName);
  memo().setJustified(!LooksLikeCode(fileName));
  fileName_ = fileName;
  memo().setModified(false);
  UpdateTitle();
  showLoadNotes();
}

void TEditorWindow::showLoadNotes() {
  QString note;
  if (loaded_.HoldsBinaryData())
    note = QStringLiteral("This file holds binary data: its %1 NUL bytes are shown as \uFFFD, and it will not be "
                          "saved over unless you ask.")
               .arg(loaded_.nulCount);
  if (loaded_.lineBreaks.KindsSeen() > 1) {
    const TzmsLineBreak kept = loaded_.lineBreaks.MostFrequent(zsbCRLF);
    if (!note.isEmpty()) note += u' ';
    note += QStringLiteral("The file mixes line breaks; saving writes %1 throughout.")
                .arg(QString::fromLatin1(LineBreakName(kept)));
  }
  if (note.isEmpty()) {
    // statusBar() would create a bar, so a file without notes just clears an existing one. Notes
    // have no timeout and would otherwise stay from the last file.
    if (QStatusBar* bar = findChild<QStatusBar*>()) bar->clearMessage();
    return;
  }
  statusBar()->showMessage(note);
}

void TEditorWindow::ShowEndOfTextLine(bool show) {
  memo().getEndOfTextMark().setColor(show ? clRed : clNone);
}

QImage TEditorWindow::Screenshot(QSize size) {
  resize(size);
  show();
  QCoreApplication::processEvents();  // layout, the control's size and its first paint
  host_->setFocus();
  QCoreApplication::processEvents();
  return grab().toImage();
}

void TEditorWindow::WriteScreenshot(QSize size, const std::string& fileName) {
  // The PNG is encoded in memory first, so an encoding failure raises before the file is touched.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!Screenshot(size).save(&buffer, "PNG")) throw EWriteError("cannot write '" + fileName + "': PNG encoding failed");
  WriteFileSafely(fileName, [&](TStream& out) { out.WriteBuffer(png.constData(), png.size()); });
}

// A cancelled question or a failed save keeps the window open.
void TEditorWindow::closeEvent(QCloseEvent* event) {
  if (MayDiscardChanges()) event->accept();
  else event->ignore();
}

}  // namespace zorva::qt
