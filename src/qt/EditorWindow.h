// TEditorWindow: the main window of the desktop editor, its client a TZorvaMemo.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <functional>
#include <string>

#include "highlighting/Notifications.h"
#include "qt/TextFileFormat.h"
#include "qt/ZorvaHostWidget.h"

namespace zorva {
class TZorvaMemo;
}

namespace zorva::qt {

class TEditorWindow : public QMainWindow {
 public:
  TEditorWindow();
  ~TEditorWindow() override;

  TZorvaMemo& memo() const;
  // Shows the file (LoadTextFile) and names the window after it; raises what loading raises.
  void OpenFile(const std::string& fileName);
  // The window at size as it appears on screen, once the control has painted.
  QImage Screenshot(QSize size);

  // ---- saving (Ctrl+S), in EditorWindowSaving.cpp
  // Writes the text back to its file in the format it was read in, atomically. A failure is
  // shown through ShowError and leaves both the file and the text as they were. Returns
  // whether the text is saved.
  bool Save();
  // With unsaved changes, asks whether to save them, discard them or cancel; returns whether
  // the caller may go on (saved or discarded). Closing the window and opening a file ask.
  bool MayDiscardChanges();
  const std::string& fileName() const { return fileName_; }
  // The window's title: the file name, marked with * while the text has unsaved changes.
  void UpdateTitle();

  // What the window asks and tells the user; message boxes unless replaced (tests answer).
  enum class TUnsavedAnswer { Save, Discard, Cancel };
  std::function<TUnsavedAnswer(const QString& fileName)> AskAboutUnsavedChanges;
  // The text cannot be written in the file's encoding (why): save it as UTF-8 instead?
  std::function<bool(const QString& why)> AskToSaveAsUtf8;
  std::function<void(const QString& message)> ShowError;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Keeps the title's mark in step with the text: every change is announced as zmeChange.
  struct TTitleListener : IzmsNotify {
    TEditorWindow* window = nullptr;
    void Notify(TComponent* sender, TzmEvents events) override;
  };
  void openWithDialog();
  void installSaving();

  ZorvaHostWidget* host_;
  std::string fileName_;
  TTextFileFormat format_;
  TTitleListener titleListener_;
};

}  // namespace zorva::qt
