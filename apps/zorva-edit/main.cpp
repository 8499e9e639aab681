// zorva-edit [--screenshot OUT.png] [--dump-text OUT.txt] FILE: shows FILE in an editor
// window; with --screenshot, renders the window at 900×600 into OUT.png and exits; with
// --dump-text, writes the text as UTF-8 to OUT.txt whenever it changes (for scripted tests).
#include <QApplication>
#include <QSaveFile>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "control/ZorvaMemo.h"
#include "qt/EditorWindow.h"

namespace {

struct TArguments {
  std::string file;
  std::string screenshot;  // empty: run interactively
  std::string dump;        // empty: no text dump
};

// Writes the control's text to a file after every change.
class TTextDump : public zorva::IzmsNotify {
 public:
  TTextDump(zorva::TZorvaMemo& memo, std::string fileName) : memo_(memo), fileName_(std::move(fileName)) {
    memo_.getNotifyList().Add(this);
    write();
  }
  ~TTextDump() override { memo_.getNotifyList().Remove(this); }
  void Notify(zorva::TComponent*, zorva::TzmEvents events) override {
    if (events.contains(zorva::zmeChange)) write();
  }

 private:
  void write() {
    QSaveFile file(QString::fromStdString(fileName_));
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QString::fromStdU16String(memo_.getText()).toUtf8());
    file.commit();
  }
  zorva::TZorvaMemo& memo_;
  std::string fileName_;
};

bool parseArguments(int argc, char** argv, TArguments& args) {
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--screenshot" && i + 1 < argc)
      args.screenshot = argv[++i];
    else if (arg == "--dump-text" && i + 1 < argc)
      args.dump = argv[++i];
    else
      rest.push_back(arg);
  }
  if (rest.size() != 1 || rest[0].starts_with("--")) return false;
  args.file = rest[0];
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  TArguments args;
  if (!parseArguments(argc, argv, args)) {
    std::fprintf(stderr, "usage: zorva-edit [--screenshot OUT.png] [--dump-text OUT.txt] FILE\n");
    return 2;
  }
  // A screenshot needs no display.
  if (!args.screenshot.empty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  zorva::qt::TEditorWindow window;
  try {
    window.OpenFile(args.file);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zorva-edit: cannot read '%s': %s\n", args.file.c_str(), e.what());
    return 1;
  }
  if (!args.screenshot.empty()) {
    if (!window.Screenshot({900, 600}).save(QString::fromStdString(args.screenshot), "PNG")) {
      std::fprintf(stderr, "zorva-edit: cannot write '%s'\n", args.screenshot.c_str());
      return 1;
    }
    return 0;
  }
  std::unique_ptr<TTextDump> dump;
  if (!args.dump.empty()) dump = std::make_unique<TTextDump>(window.memo(), args.dump);
  window.resize(900, 600);
  window.show();
  return app.exec();
}
