// TEditorWindow: the main window of the desktop editor, its client a TZorvaMemo.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <memory>
#include <optional>
#include <string>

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

 private:
  void showLoadNotes();

  ZorvaHostWidget* host_;
  std::unique_ptr<TZorvaHighlighter> highlighter_;  // the shown file's, by its kind
  TLoadedTextFile loaded_;
  std::optional<TEditorFont> fontChoice_;
};

}  // namespace zorva::qt
