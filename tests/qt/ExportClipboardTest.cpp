/*
 * Copies a small formatted memo through the HTML and RTF exporters and checks which formats land
 * on the Qt clipboard. The fixture installs the Qt clipboard device, loads the text and selects it
 * all; each test then attaches an exporter to the memo, copies, and reads the clipboard's data.
 * The last test reads it from a separate process, which needs this one to keep handling events.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTextDocument>

#include "control/ZorvaMemo.h"
#include "output/ZorvaToFormat.h"
#include "platform/core/Stream.h"
#include "qt/QtClipboard.h"
#include "qt/QtTestApp.h"

namespace zorva::qt::test {
namespace {

// The exporters' copies through the Qt clipboard, read back as other applications read them.
struct ExportClipboard : ::testing::Test {
  TZorvaMemo memo{nullptr};
  // The comma operator runs TestApp() first, so the application object exists before the clipboard
  // device is made.
  TClipboardDeviceScope qtClipboard{(TestApp(), std::make_shared<TQtClipboardDevice>())};
  ExportClipboard() {
    memo.setStaticFormat(true);
    // The literal is split after \x02 because b is a hexadecimal digit: written together, the
    // escape would swallow it and become 0x2B.
    const UnicodeString text = u"a \x02" u"bold\x02 \u20ac";
    TMemoryStream s;
    s.WriteBuffer(text.data(), static_cast<int64_t>(text.size() * 2));
    // Writing leaves the position at the end, so loading without this step would start after the
    // text.
    s.setPosition(0);
    memo.LoadFromStream(s, false);
    memo.SelectAll();
  }
  // Fetched afresh on each call, because a new copy replaces the clipboard's data object.
  static const QMimeData& data() { return *QGuiApplication::clipboard()->mimeData(); }
};

TEST_F(ExportClipboard, HtmlGoesOutAsTextHtmlBesideThePlainText) {
  TZorvaToHTML html(nullptr);
  html.setZorvaMemo(&memo);
  html.CopyToClipboard();
  EXPECT_EQ(data().text(), QString::fromUtf8("a bold \u20ac"));
  ASSERT_TRUE(data().hasHtml());
  EXPECT_TRUE(data().html().contains(QString::fromUtf8("<B>bold</B> \u20ac")));
  QTextDocument document;
  document.setHtml(data().html());
  EXPECT_EQ(document.toPlainText().trimmed(), QString::fromUtf8("a bold \u20ac"));
  EXPECT_FALSE(data().hasFormat("application/x-zorva-html-format")) << "no envelope";
}

TEST_F(ExportClipboard, RtfGoesOutAsTextRtfAndApplicationRtf) {
  TZorvaToRTF rtf(nullptr);
  rtf.setZorvaMemo(&memo);
  rtf.CopyToClipboard();
  const std::string bytes = rtf.FormatForClipboard();
  const QByteArray expected(bytes.data(), static_cast<qsizetype>(bytes.size()));
  EXPECT_EQ(data().data("text/rtf"), expected);
  EXPECT_EQ(data().data("application/rtf"), expected);
  EXPECT_TRUE(expected.contains("\\b\\cf0 bold"));
  // RTF writes the euro sign as a decimal code unit: 0x20AC is 8364.
  EXPECT_TRUE(expected.contains("\\u8364"));
  EXPECT_EQ(data().text(), QString::fromUtf8("a bold \u20ac"));
}

// Under X (xvfb-run -a env QT_QPA_PLATFORM=xcb test_qt): another program reads the formats.
TEST_F(ExportClipboard, XclipReadsTheFormatsUnderX) {
  if (QGuiApplication::platformName() != "xcb" || QStandardPaths::findExecutable("xclip").isEmpty())
    GTEST_SKIP() << "needs the X platform and xclip";
  // Waits in slices of 10 ms with event handling between them. This process owns the clipboard, so
  // one long blocking wait would leave xclip without an answer.
  const auto xclip = [](const char* mime) {
    QProcess process;
    process.start("xclip", {"-o", "-selection", "clipboard", "-t", mime});
    while (!process.waitForFinished(10)) QCoreApplication::processEvents();  // serve the request
    return process.readAllStandardOutput();
  };
  TZorvaToHTML html(nullptr);
  html.setZorvaMemo(&memo);
  html.CopyToClipboard();
  EXPECT_TRUE(xclip("text/html").contains("<B>bold</B>"));
  TZorvaToRTF rtf(nullptr);
  rtf.setZorvaMemo(&memo);
  rtf.CopyToClipboard();
  const std::string bytes = rtf.FormatForClipboard();
  EXPECT_EQ(xclip("text/rtf"), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  EXPECT_EQ(xclip("UTF8_STRING"), QByteArray("a bold \xE2\x82\xAC"));
}

}  // namespace
}  // namespace zorva::qt::test
