// Dragging text in and out of the editor through Qt: drops from other applications go in at
// the drop point as one undo step, a drag inside the editor moves the selection or with Ctrl
// copies it, and on a real display a drag out of the window hands text/plain to a QLineEdit
// and one that comes back moves or copies like a drag inside.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "control/ZorvaMemo.h"
#include "qt/QtTestApp.h"
#include "qt/QtWindowHost.h"
#include "qt/ZorvaHostWidget.h"

namespace zorva::qt::test {
namespace {

struct DragDrop : ::testing::Test {
  ZorvaHostWidget host{std::make_unique<TZorvaMemo>(nullptr)};
  TZorvaMemo& memo = host.control<TZorvaMemo>();

  DragDrop() {
    TestApp();
    memo.setUpdateMode(umImmediate);
    memo.setScrollTime(0);
    memo.setWordWrap(false);
    memo.setText(u"abc def ghi\r\nline two");
    host.resize(400, 200);
    host.move(0, 0);
    host.show();
    host.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
  }
  QWidget& client() { return *TQtWindowHostFactory::HostOf(memo)->getClientWidget(); }
  std::string text() const {
    const UnicodeString t = memo.getText();
    return {t.begin(), t.end()};
  }
  // The point of the client area at the boundary before pos.
  QPoint at(int32_t pos) {
    const int32_t start = memo.getSelStart(), length = memo.getSelLength();
    memo.setSelStart(pos);
    const QPoint point(memo.getCaretX(), memo.getCaretY() + memo.getLineHeightRT() / 2);
    memo.setSelStart(start);
    memo.setSelLength(length);
    return point;
  }
  void select(int32_t start, int32_t length) {
    memo.setSelStart(start);
    memo.setSelLength(length);
  }
  // Sends a drag of data entering at point and, when it is taken, its drop there; true
  // when the editor took the drop.
  bool dropFromOutside(const QMimeData& data, QPoint point, Qt::KeyboardModifiers modifiers = {}) {
    QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(&client(), &enter);
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(&client(), &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(&client(), &drop);
    return drop.isAccepted();
  }
};

TEST_F(DragDrop, TextFromAnotherApplicationGoesInAtTheDropPointAsOneUndoStep) {
  QMimeData data;
  data.setText("XY\nZ");
  select(0, 3);
  ASSERT_TRUE(dropFromOutside(data, at(4), Qt::ControlModifier));  // Ctrl changes nothing for outside text
  EXPECT_EQ(text(), "abc XY\r\nZdef ghi\r\nline two");
  EXPECT_EQ(memo.getSelText(), u"XY\r\nZ") << "the dropped text is selected";
  memo.Undo();
  EXPECT_EQ(text(), "abc def ghi\r\nline two") << "one step takes the whole drop back";
  memo.Redo();
  EXPECT_EQ(text(), "abc XY\r\nZdef ghi\r\nline two");
}

TEST_F(DragDrop, NoTextOrAReadOnlyEditorRefusesTheDrop) {
  QMimeData image;
  image.setData("image/png", QByteArray("\x89PNG", 4));
  EXPECT_FALSE(dropFromOutside(image, at(4)));
  QMimeData data;
  data.setText("XY");
  memo.setReadOnly(true);
  EXPECT_FALSE(dropFromOutside(data, at(4)));
  EXPECT_EQ(text(), "abc def ghi\r\nline two");
}

TEST_F(DragDrop, DraggingTheSelectionInsideMovesItAndWithCtrlCopiesIt) {
  struct Case {
    Qt::KeyboardModifiers modifiers;
    const char* after;
  };
  for (const Case c : {Case{{}, " def ghi\r\nlineabc two"}, Case{Qt::ControlModifier, "abc def ghi\r\nlineabc two"}}) {
    SCOPED_TRACE(c.after);
    memo.setText(u"abc def ghi\r\nline two");
    select(0, 3);
    const QPoint from = at(1), to = at(17);
    QTest::mouseMove(&client(), from);
    QTest::mousePress(&client(), Qt::LeftButton, {}, from);
    ASSERT_TRUE(memo.getDraggingSelection());
    QTest::mouseMove(&client(), to);
    QTest::mouseRelease(&client(), Qt::LeftButton, c.modifiers, to);
    EXPECT_FALSE(memo.getDraggingSelection());
    EXPECT_EQ(text(), c.after);
    EXPECT_EQ(memo.getSelText(), u"abc") << "the dropped text is selected";
    memo.Undo();
    EXPECT_EQ(text(), "abc def ghi\r\nline two") << "one undo step";
  }
}

// QDrag runs the window system's drag loop only on a real display (the offscreen platform
// ends every drag at once). Run with QT_QPA_PLATFORM=xcb under Xvfb (test_qt_x11).
struct RealDrag : DragDrop {
  QLineEdit target;

  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs a real display (xcb)";
    target.setGeometry(500, 0, 200, 40);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  }
  // Drags the selection from pos out of the window; the window system's drag then follows
  // the pointer to each point (global) in turn and drops at the last one with modifiers.
  void dragOut(int32_t pos, const std::vector<QPoint>& path, Qt::KeyboardModifiers modifiers = {}) {
    const QPoint from = at(pos);
    QTest::mouseMove(&client(), from);
    QTest::mousePress(&client(), Qt::LeftButton, {}, from);
    ASSERT_TRUE(memo.getDraggingSelection());
    // The drag loop runs inside the move that leaves the window: timers drive it, with the
    // X pointer for the moves and events of our own for the modifiers and the release (the
    // button is not really down).
    int delay = 100;
    for (const QPoint& point : path) QTimer::singleShot(delay += 100, [=] { QCursor::setPos(point); });
    const auto post = [=](QEvent::Type type, Qt::MouseButtons buttons) {
      const QPoint point = path.back();
      if (QWindow* window = QGuiApplication::topLevelAt(point))
        QCoreApplication::postEvent(window, new QMouseEvent(type, window->mapFromGlobal(QPointF(point)), QPointF(point),
                                                            Qt::LeftButton, buttons, modifiers));
    };
    QTimer::singleShot(delay + 100, [=] { post(QEvent::MouseMove, Qt::LeftButton); });
    QTimer::singleShot(delay + 200, [=] { post(QEvent::MouseButtonRelease, Qt::NoButton); });
    QTest::mouseMove(&client(), QPoint(client().width() + 60, from.y()));
    // Qt's test functions still count the button as held.
    QTest::mouseRelease(&client(), Qt::LeftButton, {}, from);
  }
};

TEST_F(RealDrag, ADragOutOfTheWindowHandsTextPlainToAQLineEdit) {
  select(4, 3);
  const QPoint over = target.mapToGlobal(QPoint(100, 20));
  dragOut(5, {over, over});
  EXPECT_TRUE(QTest::qWaitFor([&] { return target.text() == "def"; }, 5000)) << target.text().toStdString();
  EXPECT_EQ(text(), "abc def ghi\r\nline two") << "a drag out copies";
  EXPECT_FALSE(memo.getDraggingSelection());
  EXPECT_FALSE(memo.getMouseIsDown());
}

TEST_F(RealDrag, ADragThatComesBackMovesTheTextAndWithCtrlCopiesIt) {
  struct Case {
    Qt::KeyboardModifiers modifiers;
    const char* after;
  };
  for (const Case c : {Case{Qt::ControlModifier, "abc def ghi\r\nlinedef two"}, Case{{}, "abc  ghi\r\nlinedef two"}}) {
    SCOPED_TRACE(c.after);
    memo.setText(u"abc def ghi\r\nline two");
    select(4, 3);
    const QPoint back = client().mapToGlobal(at(17));
    dragOut(5, {target.mapToGlobal(QPoint(100, 20)), back, back}, c.modifiers);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !memo.getDraggingSelection(); }, 5000));
    EXPECT_EQ(text(), c.after);
    EXPECT_EQ(memo.getSelText(), u"def");
    EXPECT_TRUE(target.text().isEmpty());
    memo.Undo();
    EXPECT_EQ(text(), "abc def ghi\r\nline two") << "one undo step";
  }
}

}  // namespace
}  // namespace zorva::qt::test
