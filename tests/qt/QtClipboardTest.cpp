/*
 * Exchanges data with Qt's own clipboard in both directions: what the device sets must be readable
 * as MIME data and by a line edit, and what a line edit copies must come back through the device.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>

#include "qt/QtClipboard.h"
#include "qt/QtTestApp.h"

namespace zorva::qt::test {
namespace {

TEST(QtClipboard, TextAndNamedFormatsGoOutAsMimeDataOtherWidgetsRead) {
  TestApp();
  TQtClipboardDevice device;
  device.SetContent({u"caf\u00e9 \U0001F600", {{"Block Marker", std::string(1, '\x02')}}});
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->text(), QString::fromUtf8("caf\u00e9 \U0001F600"));
  EXPECT_EQ(data->data("application/x-zorva-block-marker"), QByteArray(1, '\x02'));

  QLineEdit edit;
  edit.paste();
  EXPECT_EQ(edit.text(), QString::fromUtf8("caf\u00e9 \U0001F600"));
  edit.setText("from a line edit");
  edit.selectAll();
  edit.copy();
  EXPECT_EQ(device.GetText(), u"from a line edit");
  EXPECT_FALSE(device.HasFormat("Block Marker")) << "another application's copy drops the marker";
}

TEST(QtClipboard, FormatNamesMapToMimeTypes) {
  // A name that already is a MIME type stays as it is, while "Block Marker" is lowercased,
  // hyphenated and prefixed.
  EXPECT_EQ(MimeTypeOfFormat("text/html"), "text/html");
  EXPECT_EQ(MimeTypeOfFormat("Block Marker"), "application/x-zorva-block-marker");
}

}  // namespace
}  // namespace zorva::qt::test
