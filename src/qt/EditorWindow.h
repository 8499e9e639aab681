// TEditorWindow: the main window of the desktop editor, its client a TZorvaMemo.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "highlighting/Notifications.h"
#include "qt/EditorFonts.h"
#include "qt/TextFileLoading.h"
#include "qt/ZorvaHostWidget.h"

namespace zorva {
class TZorvaHighlighter;
class TZorvaMemo;
}

namespace zorva::qt {

class TEditorWindow : public QMainWindow {
 public:
  // Style codes shown as styles, paragraphs justified, no end-of-text line.
  TEditorWindow();
  ~TEditorWindow() override;

  TZorvaMemo& memo() const;
  // Shows the file (LoadTextFile) in the font its kind asks for (code neither proportional
  // nor justified) and names the window after it; the status line tells what the text cannot show as it is (NUL bytes, mixed line
  // breaks). Raises what loading raises.
  void OpenFile(const std::string& fileName);
  // How the shown file was read: what saving it back needs.
  const TLoadedTextFile& loadedFile() const { return loaded_; }
  // A font that overrides the choice by file kind, from the next OpenFile on.
  void SetFontChoice(const std::optional<TEditorFont>& font) { fontChoice_ = font; }
  // The line under the end of the text.
  void ShowEndOfTextLine(bool show);
  // The window at size as it appears on screen, once the control has painted.
  QImage Screenshot(QSize size);
  // Screenshot as a PNG file, replacing fileName only by a complete file. Raises
  // EWriteError naming the file.
  void WriteScreenshot(QSize size, const std::string& fileName);

  // ---- saving (Ctrl+S) and unsaved changes, in EditorWindowSaving.cpp
  // Writes the text back to its file as it was read (SaveTextFile). A file that held NUL
  // bytes is saved over only when AskToSaveOverBinary agrees; a character the file's encoding
  // cannot hold makes AskToSaveAsUtf8 ask. A failure is shown through ShowError and leaves
  // both the file and the text as they were. Returns whether the text is saved.
  bool Save();
  // With unsaved changes, asks whether to save them, discard them or cancel; returns whether
  // the caller may go on (saved or discarded). Closing the window and opening a file ask.
  bool MayDiscardChanges();
  const std::string& fileName() const { return fileName_; }
  // The file name, marked with * while the text has unsaved changes.
  void UpdateTitle();

  // What the window asks and tells the user; message boxes unless replaced (tests answer).
  enum class TUnsavedAnswer { Save, Discard, Cancel };
  std::function<TUnsavedAnswer(const QString& fileName)> AskAboutUnsavedChanges;
  std::function<bool(const QString& why)> AskToSaveAsUtf8;
  std::function<bool(const QString& fileName)> AskToSaveOverBinary;
  std::function<void(const QString& message)> ShowError;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Keeps the title's mark in step with the text: every change is announced as zmeChange.
  struct TTitleListener : IzmsNotify {
    TEditorWindow* window = nullptr;
    void Notify(TComponent* sender, TzmEvents events) override;
  };
  void showLoadNotes();
  void installSaving();
  void openWithDialog();

  ZorvaHostWidget* host_;
  std::unique_ptr<TZorvaHighlighter> highlighter_;  // the shown file's, by its kind
  TLoadedTextFile loaded_;
  std::optional<TEditorFont> fontChoice_;
  std::string fileName_;
  TTitleListener titleListener_;
};

}  // namespace zorva::qt
