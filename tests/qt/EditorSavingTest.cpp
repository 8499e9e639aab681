#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "control/ZorvaMemo.h"
#include "qt/EditorWindow.h"
#include "qt/QtTestApp.h"

namespace zorva::qt::test {
namespace {

struct EditorSaving : ::testing::Test {
  QTemporaryDir dir;
  TEditorWindow window;
  std::vector<QString> errors;
  std::vector<QString> questions;
  TEditorWindow::TUnsavedAnswer answer = TEditorWindow::TUnsavedAnswer::Cancel;
  bool saveAsUtf8 = false;
  bool saveOverBinary = false;

  EditorSaving() {
    TestApp();
    window.ShowError = [this](const QString& message) { errors.push_back(message); };
    window.AskAboutUnsavedChanges = [this](const QString& name) {
      questions.push_back(name);
      return answer;
    };
    window.AskToSaveAsUtf8 = [this](const QString& why) {
      questions.push_back(why);
      return saveAsUtf8;
    };
    window.AskToSaveOverBinary = [this](const QString& name) {
      questions.push_back(name);
      return saveOverBinary;
    };
  }
  std::string path(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }
  std::string write(const char* name, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path(name);
  }
  static QByteArray read(const std::string& file) {
    QFile f(QString::fromStdString(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
  }
  void type(const UnicodeString& text) {
    window.memo().setSelStart(window.memo().getCharCount());
    window.memo().SetSelTextBuf(text);
  }
  QStringList folder() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(EditorSaving, FilesAreWrittenBackInTheirEncodingMarkAndLineBreaks) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QByteArray typed;  // the bytes "é!" adds at the end
  };
  const Case cases[] = {
      {"utf8.txt", QByteArray("h\xC3\xA9llo\r\nw\xE2\x82\xAC"), QByteArray("\xC3\xA9!")},
      {"utf8-bom.txt", QByteArray("\xEF\xBB\xBFok\nlf"), QByteArray("\xC3\xA9!")},
      {"utf16le.txt", QByteArray("\xFF\xFEh\0\r\0\n\0", 8), QByteArray("\xE9\0!\0", 4)},
      {"utf16be.txt", QByteArray("\xFE\xFF\0h\0\r", 6), QByteArray("\0\xE9\0!", 4)},
      {"latin1.txt", QByteArray("caf\xE9\rmac"), QByteArray("\xE9!")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = write(c.name, c.bytes);
    window.OpenFile(file);
    ASSERT_TRUE(window.Save());
    EXPECT_EQ(read(file), c.bytes);  // unchanged text: the same bytes
    type(u"\u00e9!");
    ASSERT_TRUE(window.Save());
    EXPECT_EQ(read(file), c.bytes + c.typed);
  }
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(folder().size(), std::size(cases));  // no temporary file left
}

TEST_F(EditorSaving, TheTitleMarksUnsavedChangesAndCtrlSSaves) {
  const std::string file = write("a.txt", "text");
  window.OpenFile(file);
  EXPECT_EQ(window.windowTitle(), "a.txt - zorva-edit");
  window.resize(400, 300);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  type(u" more");
  EXPECT_EQ(window.windowTitle(), "a.txt* - zorva-edit");
  QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(read(file), "text more");
  EXPECT_EQ(window.windowTitle(), "a.txt - zorva-edit");
}

TEST_F(EditorSaving, PermissionsAndLinksStay) {
  const std::string file = write("p.txt", "x");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  const std::string link = path("link.txt");
  ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
  window.OpenFile(link);
  type(u"y");
  ASSERT_TRUE(window.Save());
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(read(file), "xy");
}

TEST_F(EditorSaving, AFailedSaveSaysWhyAndLeavesFileAndTextAsTheyWere) {
  const std::string file = write("r.txt", "original");
  window.OpenFile(file);
  type(u" changed");
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  EXPECT_FALSE(window.Save());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].contains("read-only")) << errors[0].toStdString();
  EXPECT_EQ(read(file), "original");
  EXPECT_EQ(window.memo().getText(), u"original changed");
  EXPECT_TRUE(window.memo().getModified());
  EXPECT_EQ(window.windowTitle(), "r.txt* - zorva-edit");
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);

  // The disk fills up half-way: a file size limit makes the write fail.
  type(UnicodeString(100000, u'z'));
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit small{4096, limit.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = window.Save();
  ::setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(saved);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_TRUE(errors[1].contains("File too large")) << errors[1].toStdString();
  EXPECT_EQ(read(file), "original");
  EXPECT_EQ(folder(), QStringList{"r.txt"});  // the temporary file is gone
  EXPECT_TRUE(window.memo().getModified());
}

TEST_F(EditorSaving, WhatTheFileCannotHoldIsAskedAbout) {
  const std::string file = write("l.txt", "caf\xE9");
  window.OpenFile(file);
  type(u"\u0436");  // not in 8-bit text
  saveAsUtf8 = false;
  EXPECT_FALSE(window.Save());
  EXPECT_EQ(read(file), "caf\xE9");
  saveAsUtf8 = true;
  EXPECT_TRUE(window.Save());
  EXPECT_EQ(read(file), "caf\xC3\xA9\xD0\xB6");
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_TRUE(errors.empty());

  const std::string binary = write("b.bin", QByteArray("a\0b", 3));
  window.OpenFile(binary);
  EXPECT_FALSE(window.Save());  // NUL bytes: not without consent
  EXPECT_EQ(read(binary), QByteArray("a\0b", 3));
  saveOverBinary = true;
  EXPECT_TRUE(window.Save());
  EXPECT_EQ(questions.back(), "b.bin");
}

TEST_F(EditorSaving, UnsavedChangesAreAskedAboutOnClose) {
  const std::string file = write("c.txt", "a");
  window.OpenFile(file);
  QCloseEvent unchanged;
  QCoreApplication::sendEvent(&window, &unchanged);
  EXPECT_TRUE(unchanged.isAccepted());
  EXPECT_TRUE(questions.empty());

  type(u"b");
  const struct {
    TEditorWindow::TUnsavedAnswer answer;
    bool closes;
    const char* content;
  } cases[] = {
      {TEditorWindow::TUnsavedAnswer::Cancel, false, "a"},
      {TEditorWindow::TUnsavedAnswer::Discard, true, "a"},
      {TEditorWindow::TUnsavedAnswer::Save, true, "ab"},
  };
  for (const auto& c : cases) {
    answer = c.answer;
    QCloseEvent close;
    QCoreApplication::sendEvent(&window, &close);
    EXPECT_EQ(close.isAccepted(), c.closes);
    EXPECT_EQ(read(file), c.content);
  }
  EXPECT_EQ(questions, (std::vector<QString>{"c.txt", "c.txt", "c.txt"}));
}

}  // namespace
}  // namespace zorva::qt::test
