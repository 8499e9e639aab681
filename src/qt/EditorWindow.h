// TEditorWindow: the main window of the desktop editor, its client a TZorvaMemo.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <string>

#include "qt/ZorvaHostWidget.h"

namespace zorva {
class TZorvaMemo;
}

namespace zorva::qt {

class TEditorWindow : public QMainWindow {
 public:
  TEditorWindow();

  TZorvaMemo& memo() const;
  // Shows the file (LoadTextFile) and names the window after it; raises what loading raises.
  void OpenFile(const std::string& fileName);
  // The window at size as it appears on screen, once the control has painted.
  QImage Screenshot(QSize size);

 private:
  ZorvaHostWidget* host_;
};

}  // namespace zorva::qt
