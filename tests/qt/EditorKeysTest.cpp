// Typing into the editor window: key events as German and US keyboards send them, dead keys
// composed by the system, undo by keyboard, and the application's shortcuts beside the editor.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QTest>

#include "control/ZorvaMemo.h"
#include "qt/EditorWindow.h"
#include "qt/QtTestApp.h"
#include "qt/QtWindowHost.h"

namespace zorva::qt::test {
namespace {

struct TStroke {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  const char* text;  // UTF-8, what QKeyEvent::text() reports
};

struct EditorKeys : ::testing::Test {
  TEditorWindow window;

  EditorKeys() {
    window.resize(600, 400);
    window.show();
    QCoreApplication::processEvents();
    memo().setUpdateMode(umImmediate);
    QCoreApplication::processEvents();
  }
  TZorvaMemo& memo() { return window.memo(); }
  QWidget& editor() { return *TQtWindowHostFactory::HostOf(memo())->getClientWidget(); }
  // A press and release through the application's event delivery, shortcuts included.
  void strike(const TStroke& s) {
    const QString text = QString::fromUtf8(s.text);
    QTest::sendKeyEvent(QTest::Press, &editor(), s.key, text, s.modifiers);
    QTest::sendKeyEvent(QTest::Release, &editor(), s.key, text, s.modifiers);
  }
  void strike(std::initializer_list<TStroke> strokes) {
    for (const TStroke& s : strokes) strike(s);
  }
};

TEST_F(EditorKeys, TheEditorHasTheFocus) { EXPECT_TRUE(editor().hasFocus()); }

TEST_F(EditorKeys, AUsKeyboardTypesWhatItsKeysPrint) {
  strike({{Qt::Key_H, Qt::ShiftModifier, "H"},
          {Qt::Key_I, Qt::NoModifier, "i"},
          {Qt::Key_At, Qt::ShiftModifier, "@"},
          {Qt::Key_Colon, Qt::ShiftModifier, ":"},
          {Qt::Key_BracketLeft, Qt::NoModifier, "["},
          {Qt::Key_Space, Qt::NoModifier, " "},
          {Qt::Key_7, Qt::KeypadModifier, "7"},
          {Qt::Key_Return, Qt::NoModifier, "\r"},
          {Qt::Key_Z, Qt::NoModifier, "z"}});
  EXPECT_EQ(memo().getText(), u"Hi@:[ 7\r\nz");
}

TEST_F(EditorKeys, AGermanKeyboardTypesAltGrCharactersUmlautsAndComposedDeadKeys) {
  strike({{Qt::Key_Z, Qt::NoModifier, "z"},
          {Qt::Key_QuoteDbl, Qt::ShiftModifier, "\""},
          {Qt::Key_Odiaeresis, Qt::NoModifier, "\u00f6"},
          {Qt::Key_ssharp, Qt::NoModifier, "\u00df"},
          // AltGr as X11 reports it (the character's own key) and as Ctrl+Alt.
          {Qt::Key_At, Qt::GroupSwitchModifier, "@"},
          {static_cast<Qt::Key>(0x20AC), Qt::ControlModifier | Qt::AltModifier, "\u20ac"},
          {Qt::Key_BraceLeft, Qt::ControlModifier | Qt::AltModifier, "{"},
          // A dead key types nothing; the system sends the composed character next.
          {Qt::Key_Dead_Circumflex, Qt::NoModifier, ""},
          {Qt::Key_Ecircumflex, Qt::NoModifier, "\u00ea"},
          {Qt::Key_Dead_Acute, Qt::NoModifier, ""},
          {Qt::Key_E, Qt::NoModifier, "\u00e9"}});
  EXPECT_EQ(memo().getText(), u"z\"\u00f6\u00df@\u20ac{\u00ea\u00e9");
}

TEST_F(EditorKeys, EditingKeysMoveSelectDeleteAndUndo) {
  strike({{Qt::Key_A, Qt::NoModifier, "a"}, {Qt::Key_B, Qt::NoModifier, "b"}, {Qt::Key_C, Qt::NoModifier, "c"}});
  strike({{Qt::Key_Left, Qt::NoModifier, ""}, {Qt::Key_Left, Qt::ShiftModifier, ""}, {Qt::Key_Delete, Qt::NoModifier, ""}});
  EXPECT_EQ(memo().getText(), u"ac");
  strike({Qt::Key_Z, Qt::ControlModifier, "\x1a"});
  EXPECT_EQ(memo().getText(), u"abc");
  strike({Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "\x1a"});
  EXPECT_EQ(memo().getText(), u"ac");
  // Auto-repeat: every press acts.
  QTest::sendKeyEvent(QTest::Press, &editor(), Qt::Key_Backspace, QString(), Qt::NoModifier);
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(), true);
  QCoreApplication::sendEvent(&editor(), &repeat);
  QTest::sendKeyEvent(QTest::Release, &editor(), Qt::Key_Backspace, QString(), Qt::NoModifier);
  EXPECT_EQ(memo().getText(), u"c");
}

TEST_F(EditorKeys, TheApplicationsShortcutsStillFireButDoNotTakeTypingKeys) {
  int saves = 0;
  int deletes = 0;
  QAction* save = nullptr;  // the window's own Save (Ctrl+S)
  for (QAction* action : window.actions())
    if (action->shortcut() == QKeySequence(QKeySequence::Save)) save = action;
  ASSERT_NE(save, nullptr);
  QObject::connect(save, &QAction::triggered, [&] { ++saves; });
  QShortcut del(QKeySequence(Qt::Key_Delete), &window);
  QObject::connect(&del, &QShortcut::activated, [&] { ++deletes; });
  strike({{Qt::Key_A, Qt::NoModifier, "a"}, {Qt::Key_B, Qt::NoModifier, "b"}, {Qt::Key_Home, Qt::NoModifier, ""}});
  strike({Qt::Key_S, Qt::ControlModifier, "\x13"});
  EXPECT_EQ(saves, 1);
  strike({Qt::Key_Delete, Qt::NoModifier, ""});
  EXPECT_EQ(deletes, 0);
  EXPECT_EQ(memo().getText(), u"b");
}

}  // namespace
}  // namespace zorva::qt::test
