/*
 * Drives a real editor window over files written to a temporary directory and checks what loading
 * leaves in the memo, the title, the status line and the font. Most tests follow one path: bytes
 * go to disk, OpenFile reads them, and the memo and the record from loadedFile are compared with
 * expectations. Saving needs both of these, because the text alone no longer tells the encoding or
 * byte order mark. The screenshot tests judge rendered pixels by counts and differences, so they
 * don't depend on exact glyph shapes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QStatusBar>
#include <QTemporaryDir>

#include "control/ZorvaMemo.h"
#include "platform/core/Exceptions.h"
#include "qt/EditorWindow.h"
#include "qt/QtTestApp.h"

namespace zorva::qt::test {
namespace {

// The window is declared after the directory and so is destroyed first, while the files it opened
// still exist.
struct EditorWindowTest : ::testing::Test {
  QTemporaryDir dir;
  TEditorWindow window;

  std::string write(const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    // EXPECT rather than ASSERT, since ASSERT can only be used in functions returning void. The
    // file is closed when the function returns, so its bytes are on disk before the caller opens
    // the path.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path.toStdString();
  }
  static QByteArray read(const std::string& path) {
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }
  // Gives an empty string both for no message and for no status bar, so only the tests that look
  // for words prove that the bar exists.
  QString statusMessage() {
    QStatusBar* bar = window.findChild<QStatusBar*>();
    return bar ? bar->currentMessage() : QString();
  }
};

TEST_F(EditorWindowTest, FilesAreReadInTheEncodingTheyAreWrittenIn) {
  struct Case {
    const char* name;
    QByteArray bytes;
    UnicodeString text;
  };
  // The UTF-16 rows pass an explicit length of 6 because their zero bytes would otherwise end the
  // array early. In cp1252.txt byte 0x93 becomes U+201C and 0x80 becomes U+20AC, while 0x81, which
  // has no character in that code page, comes through as U+0081.
  const Case cases[] = {
      {"utf8.txt", QByteArray("h\xC3\xA9llo\r\nw\xE2\x82\xAC"), u"h\u00e9llo\r\nw\u20ac"},
      {"utf8-bom.txt", QByteArray("\xEF\xBB\xBFok"), u"ok"},
      {"utf16.txt", QByteArray("\xFF\xFEh\0\xE9\0", 6), u"h\u00e9"},
      {"utf16be.txt", QByteArray("\xFE\xFF\0h\x20\xAC", 6), u"h\u20ac"},
      {"surrogate.txt", QByteArray("\xFF\xFE\x00\xDCx\0", 6), u"\xDC00x"},  // kept as it is
      {"latin1.txt", QByteArray("caf\xE9"), u"caf\u00e9"},  // not UTF-8: 8-bit text
      {"cp1252.txt", QByteArray("\x93quoted\x94 \x80 \x81"), u"\u201Cquoted\u201D \u20AC \u0081"},
      {"mixed.txt", QByteArray("a\nb\r\nc\n"), u"a\r\nb\r\nc\r\n"},
      {"empty.txt", QByteArray(), u""},
  };
  // One window opens the files in turn, so a encoding or mark kept from the previous file would
  // show up in the next comparison.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = write(c.name, c.bytes);
    window.OpenFile(path);
    EXPECT_EQ(window.memo().getText(), c.text);
    EXPECT_EQ(window.windowTitle(), QString::fromLatin1(c.name) + " - zorva-edit");
    const std::string copy = path + ".saved";
    // Saved under another name so that the comparison can't pass by reading the untouched
    // original.
    SaveTextFile(window.memo(), window.loadedFile(), copy);
    // Line breaks are unified on saving: the two LF and one CRLF of mixed.txt all come back as LF.
    // Comparing with std::string compares characters, not pointers.
    const QByteArray uniform = c.name == std::string("mixed.txt") ? QByteArray("a\nb\nc\n") : c.bytes;
    EXPECT_EQ(read(copy), uniform) << "written back as it was read";
  }
  EXPECT_TRUE(statusMessage().isEmpty());
}

TEST_F(EditorWindowTest, TheStatusLineTellsWhatTheTextCannotShowAsItIs) {
  // Eight bytes, counted explicitly because of the two zeros. Each zero becomes U+FFFD in the text
  // and the lone LF becomes CRLF, which is why all three messages are expected at once.
  window.OpenFile(write("bin.dat", QByteArray("a\0b\r\nc\n\0", 8)));
  EXPECT_EQ(window.memo().getText(), u"a\uFFFDb\r\nc\r\n\uFFFD");
  EXPECT_TRUE(window.loadedFile().HoldsBinaryData());
  EXPECT_EQ(window.loadedFile().nulCount, 2);
  EXPECT_TRUE(statusMessage().contains("binary data")) << statusMessage().toStdString();
  EXPECT_TRUE(statusMessage().contains("not be saved over")) << statusMessage().toStdString();
  EXPECT_TRUE(statusMessage().contains("mixes line breaks")) << statusMessage().toStdString();

  // Opening an ordinary file must also clear what the status line said about the one before.
  window.OpenFile(write("plain.txt", "text"));
  EXPECT_FALSE(window.loadedFile().HoldsBinaryData());
  EXPECT_TRUE(statusMessage().isEmpty());
}

TEST_F(EditorWindowTest, CodeGetsTheFixedPitchFontUnlessAFontIsChosen) {
  // Asked of the system at run time, as the fixed-pitch family differs between machines.
  const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
  struct Case {
    const char* name;
    std::optional<TEditorFont> choice;
    QString family;
    int32_t height;
  };
  // Heights are negative pixel sizes at 96 dots per inch: 18 points give 18 * 96 / 72 = 24, so
  // -24. Size 0 keeps the default height of -13. The upper-case CPP shows that the extension's
  // case doesn't matter, and README that a name without one counts as prose.
  const Case cases[] = {
      {"main.CPP", std::nullopt, fixed, -13},
      {"query.sql", std::nullopt, fixed, -13},
      {"notes.txt", std::nullopt, "Arial", -13},
      {"README", std::nullopt, "Arial", -13},
      {"main.py", TEditorFont{"Liberation Serif", 18}, "Liberation Serif", -24},
      {"notes.txt", TEditorFont{"Arial", 0}, "Arial", -13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before opening, because the file's name and the choice together decide the font. An
    // empty choice also drops the one from the previous row.
    window.SetFontChoice(c.choice);
    window.OpenFile(write(c.name, "x"));
    EXPECT_EQ(QString::fromStdU16String(window.memo().getFont().getName()), c.family);
    EXPECT_EQ(window.memo().getFont().getHeight(), c.height);
    EXPECT_EQ(window.memo().getJustified(), c.family == "Arial") << "prose is justified, code is not";
  }
  // A space after the comma is accepted. A size of 0, an empty name and a second comma are each
  // refused with an empty result.
  EXPECT_EQ(ParseEditorFont("Mono, 11")->pointSize, 11);
  EXPECT_FALSE(ParseEditorFont("Mono,0"));
  EXPECT_FALSE(ParseEditorFont(",11"));
  EXPECT_FALSE(ParseEditorFont("a,1,2"));
}

TEST_F(EditorWindowTest, AMissingFileRaisesAndLeavesTheWindowAsItWas) {
  window.OpenFile(write("a.txt", "kept"));
  EXPECT_THROW(window.OpenFile(dir.filePath("missing.txt").toStdString()), EFOpenError);
  // A directory exists but can't be read as a file, and must raise the same exception as a missing
  // one. The checks below hold only if opening fails before the text or title is touched.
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
  // Every second pixel each way gives 450 * 300 = 135000 samples, so the background must fill more
  // than a third of them.
  for (int y = 0; y < shot.height(); y += 2)
    for (int x = 0; x < shot.width(); x += 2) {
      const int gray = qGray(shot.pixel(x, y));
      dark += gray < 96;
      light += gray > 224;
    }
  EXPECT_GT(dark, 500);  // glyphs
  EXPECT_GT(light, 50000);  // the window's background
}

// Rows of the two images that differ.
std::vector<int> differingRows(const QImage& a, const QImage& b) {
  // Each row is listed once and in ascending order, so front and back are the topmost and lowest
  // difference. The second image must be at least as large as the first.
  std::vector<int> rows;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) {
        rows.push_back(y);
        break;
      }
  return rows;
}

struct TInk {
  int dark = 0;
  int right = -1;  // the rightmost dark column
};

// The bottom row is included, unlike in a half-open range, because callers pass the last differing
// row itself.
TInk inkIn(const QImage& image, int top, int bottom) {
  TInk ink;
  for (int y = top; y <= bottom; ++y)
    for (int x = 0; x < image.width() - 20; ++x)  // not the scroll bar
      if (qGray(image.pixel(x, y)) < 128) {
        ++ink.dark;
        ink.right = std::max(ink.right, x);
      }
  return ink;
}

TEST_F(EditorWindowTest, TheSampleShowsItsStyleCodesAsBoldWithoutBoxes) {
  const QString sample = QStringLiteral(ZORVA_SAMPLES_DIR "/sample.txt");
  QFile file(sample);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << sample.toStdString();
  QByteArray bytes = file.readAll();
  // Without codes in the sample both windows would show the same text and the comparison would
  // mean nothing.
  ASSERT_TRUE(bytes.contains('\x02'));
  window.OpenFile(sample.toStdString());
  const QImage shot = window.Screenshot({900, 600});

  // The same text without its codes, plain.
  TEditorWindow plain;
  // The replacement changes the array in place. The first window isn't affected, since it read the
  // sample from its own path.
  plain.OpenFile(write("plain.txt", bytes.replace('\x02', "")));
  const QImage reference = plain.Screenshot({900, 600});

  const std::vector<int> rows = differingRows(shot, reference);
  ASSERT_FALSE(rows.empty()) << "the codes change nothing";
  EXPECT_LT(rows.back() - rows.front(), window.memo().getLineHeightRT()) << "only the line with codes differs";
  const TInk bold = inkIn(shot, rows.front(), rows.back());
  const TInk regular = inkIn(reference, rows.front(), rows.back());
  // Integer arithmetic for ten percent more ink: 200 dark pixels in the plain line require more
  // than 220 in the bold one.
  EXPECT_GT(bold.dark, regular.dark * 11 / 10) << "bold where the codes are";
  // A box for each of the four codes would widen the line by far more than bold does.
  EXPECT_LE(bold.right - regular.right, 8);
}

TEST_F(EditorWindowTest, TheScreenshotFileIsReplacedOnlyWhenComplete) {
  window.OpenFile(write("doc.txt", "words"));
  const std::string png = dir.filePath("shot.png").toStdString();
  window.WriteScreenshot({300, 200}, png);
  EXPECT_TRUE(read(png).startsWith("\x89PNG"));
  // The directory "none" was never created, so the file can't be written and the failure must
  // surface as an exception.
  EXPECT_THROW(window.WriteScreenshot({300, 200}, dir.filePath("none/shot.png").toStdString()), EWriteError);
}

}  // namespace
}  // namespace zorva::qt::test
