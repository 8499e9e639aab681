// zorva-edit: shows a file in an editor window; with --screenshot, renders the window at
// 900×600 into a PNG file and exits; with --dump-text, writes the text as UTF-8 to a file
// whenever it changes (for scripted tests).
#include <QApplication>
#include <QSaveFile>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/ZorvaMemo.h"
#include "qt/EditorWindow.h"

namespace {

constexpr const char* kUsage =
    "usage: zorva-edit [--font FAMILY[,SIZE]] [--end-of-text] [--screenshot OUT.png] [--dump-text OUT.txt] FILE\n"
    "       zorva-edit --help | --version\n"
    "\n"
    "  --font FAMILY[,SIZE]  show the text in this font (SIZE in points); by default code\n"
    "                        files (by extension) get the fixed-pitch font, other text the\n"
    "                        proportional one\n"
    "  --end-of-text         draw a line under the end of the text\n"
    "  --screenshot OUT.png  render the window at 900x600 into OUT.png and exit\n"
    "  --dump-text OUT.txt   write the text as UTF-8 to OUT.txt whenever it changes\n";

// Filled by parseArguments. The defaults stand for a plain interactive start, so main only has to
// test for fields that differ from them.
struct TArguments {
  std::string file;
  std::string screenshot;  // empty: run interactively
  std::string dump;        // empty: no text dump
  std::optional<zorva::qt::TEditorFont> font;
  bool endOfText = false;
  bool help = false;
  bool version = false;
};

// Writes the control's text to a file after every change.
class TTextDump : public zorva::IzmsNotify {
 public:
  // Registers first and then writes at once, so the file holds the loaded text even if no change
  // ever follows. The memo is kept by reference and must outlive this object.
  TTextDump(zorva::TZorvaMemo& memo, std::string fileName) : memo_(memo), fileName_(std::move(fileName)) {
    memo_.getNotifyList().Add(this);
    write();
  }
  // The list holds a bare pointer to this object, so it has to be taken out before the object goes
  // away.
  ~TTextDump() override { memo_.getNotifyList().Remove(this); }
  void Notify(zorva::TComponent*, zorva::TzmEvents events) override {
    if (events.contains(zorva::zmeChange)) write();
  }

 private:
  void write() {
    // QSaveFile collects the data in a temporary file and puts it in place on commit, so a script
    // polling the dump sees the previous text or the new one, not a half-written mix. If the file
    // cannot be opened, this change goes undumped and editing carries on.
    QSaveFile file(QString::fromStdString(fileName_));
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QString::fromStdU16String(memo_.getText()).toUtf8());
    file.commit();
  }
  zorva::TZorvaMemo& memo_;
  std::string fileName_;
};

// The arguments, or an error message.
std::optional<std::string> parseArguments(const std::vector<std::string>& argv, TArguments& args) {
  // Stops at the first error. With {"--font", "Mono,12", "a.cpp"}, i = 0 takes element 1 as the
  // value, the loop resumes at 2, and "a.cpp" becomes the file.
  for (size_t i = 0; i < argv.size(); ++i) {
    const std::string& arg = argv[i];
    const bool hasValue = i + 1 < argv.size();
    if (arg == "--help" || arg == "-h") {
      args.help = true;
    } else if (arg == "--version") {
      args.version = true;
    } else if (arg == "--end-of-text") {
      args.endOfText = true;
    } else if (arg == "--screenshot" || arg == "--dump-text" || arg == "--font") {
      if (!hasValue) return arg + " needs a value";
      // Moves past the value so that the loop does not read it as an option. The value is taken as
      // it stands, even with a leading dash: "--dump-text --help" dumps into a file named
      // "--help". The reference arg still names the option, since it is bound to the element and
      // not to i.
      const std::string& value = argv[++i];
      if (arg == "--screenshot") {
        args.screenshot = value;
      } else if (arg == "--dump-text") {
        args.dump = value;
      } else {
        // ParseEditorFont gives an empty result for text it cannot read, which is told apart here
        // from an absent --font.
        args.font = zorva::qt::ParseEditorFont(QString::fromStdString(value));
        if (!args.font) return "--font needs FAMILY or FAMILY,SIZE, got '" + value + "'";
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      // Reached only after the known options have been ruled out. A lone "-" fails the length test
      // and is taken as a file name.
      return "unknown option " + arg;
    } else if (!args.file.empty()) {
      return "more than one file";
    } else {
      args.file = arg;
    }
  }
  // Checked after the loop, because --help and --version may stand anywhere and need no file.
  if (args.file.empty() && !args.help && !args.version) return "no file";
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  TArguments args;
  // The vector starts at argv + 1 to leave out the program name. Usage errors exit with 2,
  // failures to open or render with 1.
  if (const auto error = parseArguments(std::vector<std::string>(argv + 1, argv + argc), args)) {
    std::fprintf(stderr, "zorva-edit: %s\n%s", error->c_str(), kUsage);
    return 2;
  }
  if (args.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.version) {
    std::puts("zorva-edit " ZORVA_VERSION);
    return 0;
  }
  // A screenshot needs no display.
  if (!args.screenshot.empty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt chooses its platform plugin while the application object is constructed, so QT_QPA_PLATFORM
  // must be set before this line. The window, being a widget, can only be created after it.
  QApplication app(argc, argv);
  zorva::qt::TEditorWindow window;
  window.SetFontChoice(args.font);
  window.ShowEndOfTextLine(args.endOfText);
  try {
    window.OpenFile(args.file);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zorva-edit: %s\n", e.what());
    return 1;
  }
  if (window.loadedFile().HoldsBinaryData())
    std::fprintf(stderr, "zorva-edit: '%s' holds binary data (NUL bytes); it will not be saved over unless asked\n",
                 args.file.c_str());
  // Returns before the event loop starts and before a text dump is set up, so --dump-text has no
  // effect together with --screenshot.
  if (!args.screenshot.empty()) {
    try {
      window.WriteScreenshot({900, 600}, args.screenshot);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zorva-edit: %s\n", e.what());
      return 1;
    }
    return 0;
  }
  // Declared after the window and therefore destroyed before it: the dump removes itself from the
  // memo's notify list while the memo still exists.
  std::unique_ptr<TTextDump> dump;
  if (!args.dump.empty()) dump = std::make_unique<TTextDump>(window.memo(), args.dump);
  window.resize(900, 600);
  window.show();
  return app.exec();
}
