/*
 * Packs coordinates, wheel deltas, scroll positions and key flags into message parameters and
 * unpacks them again, checking that signed 16-bit values survive the trip.
 */
#include "platform/window/Messages.h"

#include <gtest/gtest.h>

#include "platform/window/Input.h"

namespace zorva {
namespace {

TEST(MessagesTest, MouseCoordinatesAreSigned16BitWords) {
  struct Case {
    int32_t x, y;
  };
  for (Case c : {Case{0, 0}, Case{5, 7}, Case{-1, -2}, Case{32767, -32768}, Case{-300, 1200}}) {
    const intptr_t lparam = PointToLParam(c.x, c.y);
    EXPECT_EQ(XFromLParam(lparam), c.x);
    EXPECT_EQ(YFromLParam(lparam), c.y);
  }
  // -1 becomes 0xFFFF in the low word and 2 lands in the high word, so the sign of x must not
  // spill into y.
  EXPECT_EQ(PointToLParam(-1, 2), 0x0002FFFF);
}

TEST(MessagesTest, WheelAndScrollParametersCarryASignedHighWord) {
  // The negative delta fills the high word as 0xFF88, and the key flags below it must stay intact.
  const uintptr_t wheel = WheelWParam(-WHEEL_DELTA, MK_SHIFT | MK_LBUTTON);
  EXPECT_EQ(WheelDeltaFromWParam(wheel), -120);
  EXPECT_EQ(LoWord(wheel), MK_SHIFT | MK_LBUTTON);

  const uintptr_t thumb = ScrollWParam(SB_THUMBTRACK, -5);
  EXPECT_EQ(ScrollCodeFromWParam(thumb), SB_THUMBTRACK);
  EXPECT_EQ(ScrollPosFromWParam(thumb), -5);
  EXPECT_EQ(ScrollPosFromWParam(ScrollWParam(SB_THUMBPOSITION, 32767)), 32767);
}

TEST(MessagesTest, KeyFlagsBecomeShiftStates) {
  const TShiftState s = KeysToShiftState(MK_SHIFT | MK_CONTROL | MK_RBUTTON);
  EXPECT_EQ(s, (TShiftState{TShiftStateE::ssShift, TShiftStateE::ssCtrl, TShiftStateE::ssRight}));
  EXPECT_TRUE(KeysToShiftState(0).empty());
}

}  // namespace
}  // namespace zorva
