// The editor's view scrolls with the wheel (also a touchpad's small deltas) and with its vertical
// scroll bar.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "control/ZorvaMemo.h"
#include "qt/EditorWindow.h"
#include "qt/QtTestApp.h"
#include "qt/QtWindowHost.h"

namespace zorva::qt::test {
namespace {

// 300 short lines in the window at 600 by 400.
void showLongDocument(TEditorWindow& window) {
  UnicodeString text;
  for (int i = 0; i < 300; ++i) text += u"line\r\n";
  window.memo().setText(text);
  window.resize(600, 400);
  window.show();
  QCoreApplication::processEvents();
}

// Returns the first vertical bar found among the window's descendants, or null when there is none.
QScrollBar* verticalBar(QWidget& window) {
  for (QScrollBar* bar : window.findChildren<QScrollBar*>())
    if (bar->orientation() == Qt::Vertical) return bar;
  return nullptr;
}

TEST(EditorScrollTest, TheWheelAndABarDragScrollALongDocument) {
  TestApp();
  TEditorWindow window;
  TZorvaMemo& memo = window.memo();
  showLongDocument(window);
  const int32_t lh = memo.getLineHeightRT();
  ASSERT_EQ(memo.getTopOrigin(), 0);

  QWidget& client = *TQtWindowHostFactory::HostOf(memo)->getClientWidget();
  const QPointF at(40, 40);
  QWheelEvent wheel(at, client.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&client, &wheel);
  EXPECT_TRUE(wheel.isAccepted());
  EXPECT_EQ(memo.getTopOrigin(), 3 * lh) << "one notch towards the user: 3 lines down";
  EXPECT_EQ(memo.getFirstVisibleLine(), 3);

  QScrollBar* bar = verticalBar(window);
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->value(), 3 * lh) << "the bar follows the wheel";
  const int target = bar->maximum() / 2;
  bar->setSliderDown(true);
  bar->setSliderPosition(target);  // dragging the thumb
  EXPECT_EQ(memo.getTopOrigin(), target) << "the view follows the thumb while it is dragged";
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), bar->mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(bar, &release);
  QCoreApplication::processEvents();
  EXPECT_EQ(memo.getTopOrigin(), target);
  EXPECT_EQ(bar->value(), target);
  EXPECT_EQ(memo.getDisplayStartNav().getVisibleLineNumber(), target / lh);
}

TEST(EditorScrollTest, ATouchpadsSmallDeltasAddUpToLines) {
  TestApp();
  TEditorWindow window;
  TZorvaMemo& memo = window.memo();
  showLongDocument(window);
  QWidget& client = *TQtWindowHostFactory::HostOf(memo)->getClientWidget();
  const QPointF at(40, 40);
  const auto swipe = [&](int angle) {
    QWheelEvent wheel(at, client.mapToGlobal(at), QPoint(0, angle / 4), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::ScrollUpdate, false);
    QCoreApplication::sendEvent(&client, &wheel);
  };
  for (int i = 0; i < 4; ++i) swipe(-24);
  EXPECT_EQ(memo.getFirstVisibleLine(), 2) << "96 of 120 eighths, 3 lines a notch: two lines";
  swipe(-24);
  EXPECT_EQ(memo.getFirstVisibleLine(), 3);
  swipe(16);
  EXPECT_EQ(memo.getFirstVisibleLine(), 3) << "48 back: not yet a line";
  swipe(24);
  EXPECT_EQ(memo.getFirstVisibleLine(), 2);
}

}  // namespace
}  // namespace zorva::qt::test
