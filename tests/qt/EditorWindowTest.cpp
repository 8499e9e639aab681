/*
 * Opens temporary files in an editor window and checks the decoded text, the title, the state
 * after a failed open and the pixels of a screenshot.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "control/ZorvaMemo.h"
#include "platform/core/Exceptions.h"
#include "qt/EditorWindow.h"
#include "qt/QtTestApp.h"

namespace zorva::qt::test {
namespace {

// Gives each test its own directory and window. Members are destroyed in reverse order, so the
// window goes before the directory its files came from.
struct EditorWindowTest : ::testing::Test {
  QTemporaryDir dir;
  TEditorWindow window;

  // Returns the full path of the new file. The QFile closes on leaving the function, so the bytes
  // are flushed before the caller opens the path.
  std::string write(const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path.toStdString();
  }
};

TEST_F(EditorWindowTest, FilesAreReadInTheEncodingTheyAreWrittenIn) {
  struct Case {
    const char* name;
    QByteArray bytes;
    UnicodeString text;
  };
  // The UTF-16 case passes its length, 6, because the bytes contain zeros at which a plain C
  // string would end. Byte order marks must not show up in the text.
  const Case cases[] = {
      {"utf8.txt", QByteArray("h\xC3\xA9llo\r\nw\xE2\x82\xAC"), u"h\u00e9llo\r\nw\u20ac"},
      {"utf8-bom.txt", QByteArray("\xEF\xBB\xBFok"), u"ok"},
      {"utf16.txt", QByteArray("\xFF\xFEh\0\xE9\0", 6), u"h\u00e9"},
      {"latin1.txt", QByteArray("caf\xE9"), u"caf\u00e9"},  // not UTF-8: 8-bit text
      {"empty.txt", QByteArray(), u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.OpenFile(write(c.name, c.bytes));
    EXPECT_EQ(window.memo().getText(), c.text);
    EXPECT_EQ(window.windowTitle(), QString::fromLatin1(c.name) + " - zorva-edit");
  }
}

TEST_F(EditorWindowTest, AMissingFileRaisesAndLeavesTheWindowAsItWas) {
  window.OpenFile(write("a.txt", "kept"));
  EXPECT_THROW(window.OpenFile(dir.filePath("missing.txt").toStdString()), EFOpenError);
  // A directory exists but cannot be read as a file, so it has to raise the same error.
  EXPECT_THROW(window.OpenFile(dir.path().toStdString()), EFOpenError);
  EXPECT_EQ(window.memo().getText(), u"kept");
  EXPECT_EQ(window.windowTitle(), "a.txt - zorva-edit");
}

TEST_F(EditorWindowTest, TheScreenshotShowsTheText) {
  QByteArray text;
  for (int i = 0; i < 80; ++i) text += "Some words on line " + QByteArray::number(i) + "\n";
  window.OpenFile(write("doc.txt", text));
  const QImage shot = window.Screenshot({900, 600});
  ASSERT_EQ(shot.size(), QSize(900, 600));
  int dark = 0;
  int light = 0;
  for (int y = 0; y < shot.height(); y += 2)
    for (int x = 0; x < shot.width(); x += 2) {
      const int gray = qGray(shot.pixel(x, y));
      dark += gray < 96;
      light += gray > 224;
    }
  // Every second pixel in both directions gives 450 * 300 = 135000 samples, so the light limit is
  // a little over a third of them.
  EXPECT_GT(dark, 500);  // glyphs
  EXPECT_GT(light, 50000);  // the window's background
}

}  // namespace
}  // namespace zorva::qt::test
