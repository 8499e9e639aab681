/*
 * Checks that an exact-length read throws when too little data remains: two bytes left, three
 * requested.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"

namespace zorva {
namespace {

TEST(MemoryStream, ExactReadRaisesOnShortData) {
  TMemoryStream s;
  s.WriteBuffer("abc", 3);
  s.setPosition(1);
  char buf[4] = {};
  EXPECT_THROW(s.ReadBuffer(buf, 3), EReadError);
}

}  // namespace
}  // namespace zorva
