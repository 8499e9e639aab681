#include <gtest/gtest.h>

#include <limits>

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

TEST(MemoryStream, BadCountsAndPositionsRaiseStreamErrors) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  TMemoryStream source;
  source.WriteBuffer("abcdef", 6);
  source.setPosition(0);
  TMemoryStream target;
  EXPECT_THROW(target.CopyFrom(source, -1), EReadError);
  EXPECT_EQ(target.getSize(), 0);
  source.setPosition(3);
  EXPECT_THROW(source.Seek(kMax, TSeekOrigin::soCurrent), EStreamError);
  EXPECT_THROW(source.Seek(kMax, TSeekOrigin::soEnd), EStreamError);
  EXPECT_EQ(source.getPosition(), 3) << "a refused seek moves nothing";
  EXPECT_EQ(source.Seek(-kMax, TSeekOrigin::soCurrent), 0);
  source.setPosition(kMax - 2);
  EXPECT_THROW(source.WriteBuffer("xyz", 3), EWriteError);
  EXPECT_EQ(source.getSize(), 6);
}

}  // namespace
}  // namespace zorva
