#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "control/ZorvaMemo.h"
#include "highlighters/CPPHighlighter.h"
#include "qt/EditorHighlighting.h"
#include "qt/EditorWindow.h"
#include "qt/QtTestApp.h"
#include "text_model/DynRecords.h"

namespace zorva::qt::test {
namespace {

TEST(EditorHighlighting, CAndCppFilesGetTheCppHighlighter) {
  for (const char* name : {"a.c", "b.H", "dir/c.cpp", "d.hpp", "e.cc", "f.inl"})
    EXPECT_NE(dynamic_cast<TCPPHighlighter*>(HighlighterFor(name).get()), nullptr) << name;
  for (const char* name : {"a.txt", "b.py", "cpp", "Makefile"}) EXPECT_EQ(HighlighterFor(name), nullptr) << name;
}

TEST(EditorHighlighting, AnOpenedSourceIsHighlightedAndAnotherFileIsNot) {
  QTemporaryDir dir;
  const auto write = [&](const char* name, const QByteArray& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path.toStdString();
  };
  TEditorWindow window;
  window.OpenFile(write("x.cpp", "int x; // note\r\n"));
  TZorvaMemo& memo = window.memo();
  ASSERT_NE(memo.getHighlighter(), nullptr);
  memo.DoDynParse(0, 0, false);
  TZorvaNavigator nav(&memo);
  nav.moveTo(0, 8);
  nav.RightOfDyn();
  EXPECT_EQ(nav.getDynAttr().Context, 3);  // the comment
  window.OpenFile(write("x.txt", "int x; // note\r\n"));
  EXPECT_EQ(memo.getHighlighter(), nullptr);
}

}  // namespace
}  // namespace zorva::qt::test
