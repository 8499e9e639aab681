// The editor window's mouse, input method, context menu and drops through Qt's own events.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include "control/ZorvaMemo.h"
#include "platform/services/PopupMenu.h"
#include "qt/EditorWindow.h"
#include "qt/QtClientWidget.h"
#include "qt/QtPopupMenu.h"
#include "qt/QtTestApp.h"
#include "qt/QtWindowHost.h"

namespace zorva::qt::test {
namespace {

// Shows an editor window holding "hello world" and handles events before and after setting the
// text, so caret coordinates are settled when a test reads them.
struct MemoInput : ::testing::Test {
  TEditorWindow window;

  MemoInput() {
    window.resize(600, 400);
    window.show();
    QCoreApplication::processEvents();
    memo().setUpdateMode(umImmediate);
    memo().setText(u"hello world");
    QCoreApplication::processEvents();
  }
  TZorvaMemo& memo() { return window.memo(); }
  TQtClientWidget& editor() {
    return static_cast<TQtClientWidget&>(*TQtWindowHostFactory::HostOf(memo())->getClientWidget());
  }
  // The width is at least one pixel, so a caret width of 0 still gives a rectangle that isn't
  // empty.
  QRect caretRect() {
    return {memo().getCaretX(), memo().getCaretY(), std::max(1, memo().GetCaretWidth()), memo().getLineHeightRT()};
  }
  // Sends one input method event straight to the widget, without a real input method. Text in
  // preedit starts or changes a composition; an empty preedit with a commit ends it and inserts
  // the committed text.
  void compose(const QString& preedit, const QString& commit) {
    QList<QInputMethodEvent::Attribute> attributes;
    attributes.append({QInputMethodEvent::TextFormat, 0, static_cast<int>(preedit.size()), QVariant()});
    QInputMethodEvent event(preedit, attributes);
    if (!commit.isEmpty()) event.setCommitString(commit);
    QCoreApplication::sendEvent(&editor(), &event);
    QCoreApplication::processEvents();
  }
};

TEST_F(MemoInput, TheInputMethodAsksForTheCaretRectangle) {
  memo().setSelStart(6);
  QCoreApplication::processEvents();
  // The call goes through QWidget, where inputMethodQuery is public.
  EXPECT_EQ(static_cast<QWidget&>(editor()).inputMethodQuery(Qt::ImCursorRectangle).toRect(), caretRect());
  EXPECT_TRUE(static_cast<QWidget&>(editor()).inputMethodQuery(Qt::ImEnabled).toBool());
}

TEST_F(MemoInput, ACompositionShowsUnderlinedAtTheCaretAndCommitsThere) {
  // Position 6 lies just before "world", so the commit has text on both sides.
  memo().setSelStart(6);
  QCoreApplication::processEvents();
  const QPoint caret(memo().getCaretX(), memo().getCaretY());
  compose(QString::fromUtf8("ni"), {});
  EXPECT_EQ(memo().getText(), u"hello world") << "pre-edit text is not in the document";
  EXPECT_EQ(editor().Preedit(), QString::fromUtf8("ni"));
  const QRect shown = editor().PreeditRect();
  EXPECT_EQ(shown.topLeft(), caret);
  const QImage image = editor().grab().toImage();
  bool inked = false;
  // One dark pixel within the pre-edit rectangle is enough, which keeps the check independent of
  // the font.
  for (int x = shown.left(); x < shown.right(); ++x)
    for (int y = shown.top(); y < shown.bottom(); ++y) inked = inked || qGray(image.pixel(x, y)) < 100;
  EXPECT_TRUE(inked) << "the pre-edit text is drawn";
  compose({}, QString::fromUtf8("\u4f60"));
  EXPECT_EQ(memo().getText(), u"hello \u4f60world");
  EXPECT_TRUE(editor().Preedit().isEmpty());
  EXPECT_EQ(static_cast<QWidget&>(editor()).inputMethodQuery(Qt::ImCursorRectangle).toRect(), caretRect()) << "after the commit";
}

TEST_F(MemoInput, ARightClickShowsTheBuiltInMenuAsAQMenu) {
  // Read-only with "hello" selected leaves just the commands that don't change the text.
  memo().setReadOnly(true);
  memo().setSelStart(0);
  memo().setSelLength(5);
  QCoreApplication::processEvents();
  QTest::mouseClick(&editor(), Qt::RightButton, Qt::NoModifier, QPoint(20, 5));
  QCoreApplication::processEvents();
  // Casting a reference throws if another presenter is installed, so the test fails here and not
  // on a bad pointer.
  auto& presenter = dynamic_cast<TQtPopupMenuPresenter&>(PopupMenuPresenter());
  QMenu* menu = presenter.OpenMenu();
  ASSERT_NE(menu, nullptr);
  QStringList enabled;
  for (QAction* action : menu->actions())
    if (!action->isSeparator() && action->isEnabled()) enabled << action->text();
  EXPECT_EQ(enabled, (QStringList{"&Copy", "&Select all"})) << "read-only: no Undo, Cut or Paste";
  const QList<QAction*> actions = menu->actions();
  actions.last()->trigger();
  // The selection length is signed. Here it is -11 for the eleven characters, so a comparison with
  // the plain count would fail.
  EXPECT_EQ(memo().getSelLength(), -memo().getCharCount()) << "Select all ran";
  menu->close();
}

TEST_F(MemoInput, CtrlCCopiesToAQLineEditAndCtrlVPastesBackUnlessReadOnly) {
  memo().setSelStart(0);
  memo().setSelLength(5);
  QTest::keyClick(&editor(), Qt::Key_C, Qt::ControlModifier);
  // A plain Qt widget stands in for another program, which shows that the text really passed
  // through the Qt clipboard.
  QLineEdit edit;
  edit.paste();
  EXPECT_EQ(edit.text(), QString("hello"));
  edit.setText("from Qt");
  edit.selectAll();
  edit.copy();
  // Moves the caret to the end and drops the selection, so that pasting appends instead of
  // replacing "hello".
  memo().setSelStart(memo().getCharCount());
  memo().setReadOnly(true);
  // The clipboard already holds "from Qt", so the unchanged text is due to the read-only state and
  // not to an empty clipboard.
  QTest::keyClick(&editor(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(memo().getText(), u"hello world") << "read-only";
  memo().setReadOnly(false);
  QTest::keyClick(&editor(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(memo().getText(), u"hello worldfrom Qt");
  QTest::keyClick(&editor(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&editor(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(memo().getText(), u"");
  edit.clear();
  edit.paste();
  EXPECT_EQ(edit.text(), QString("hello worldfrom Qt"));
}

TEST_F(MemoInput, TextDroppedFromAnotherApplicationGoesInAtTheDropPosition) {
  memo().setSelStart(0);
  QCoreApplication::processEvents();
  QMimeData data;
  data.setText("XY");
  // The caret goes to 6 only to learn the pixel position of that place. It then returns to 0, so
  // that an insertion at the caret instead of at the drop point would give "XYhello world".
  memo().setSelStart(6);
  QCoreApplication::processEvents();
  const QPointF at(memo().getCaretX() + 1, memo().getCaretY() + 2);
  memo().setSelStart(0);
  // A widget has to accept the drag on entry before Qt delivers a drop, so both events are sent in
  // that order.
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&editor(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&editor(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(memo().getText(), u"hello XYworld");
  // The dropped text is left selected.
  EXPECT_EQ(memo().getSelText(), u"XY");
}

}  // namespace
}  // namespace zorva::qt::test
