/*
 * Checks that two of the library's cursors are bitmaps whose opaque tip touches the hot spot, and
 * that two others map to standard Qt shapes.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "qt/QtCursors.h"
#include "qt/QtTestApp.h"

namespace zorva::qt::test {
namespace {

TEST(QtCursors, TheLibrarysOwnShapesAreDrawnWithTheirHotSpotOnTheTip) {
  TestApp();
  struct Case {
    TCursor cursor;
    QPoint tipSide;  // where the opaque tip lies beside the hot spot
  };
  for (const Case c : {Case{crRightArrow, {-1, 1}}, Case{crDragCopy, {1, 1}}}) {
    SCOPED_TRACE(c.cursor);
    const QCursor cursor = CursorOf(c.cursor);
    ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
    const QImage image = cursor.pixmap().toImage();
    // Two steps along tipSide, (-2, 2) for crRightArrow, reach into the shape beyond the hot spot
    // itself.
    const QPoint inside = cursor.hotSpot() + c.tipSide * 2;
    EXPECT_GT(qAlpha(image.pixel(inside)), 0) << "the tip is at the hot spot";
    EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, image.height() - 1)), 0) << "transparent around the shape";
  }
  EXPECT_EQ(CursorOf(crIBeam).shape(), Qt::IBeamCursor);
  EXPECT_EQ(CursorOf(crDrag).shape(), Qt::DragMoveCursor);
}

}  // namespace
}  // namespace zorva::qt::test
