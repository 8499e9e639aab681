#include "platform/services/Clipboard.h"

#include <gtest/gtest.h>

namespace zorva {
namespace {

struct ClipboardFixture : ::testing::Test {
  std::shared_ptr<TMemoryClipboardDevice> device = std::make_shared<TMemoryClipboardDevice>();
  TClipboard clipboard{device};
};

TEST_F(ClipboardFixture, WritesInsideOnePairReplaceTheContentTogether) {
  clipboard.Open();
  clipboard.SetAsText(u"old");
  clipboard.SetFormatData("Old Format", "x");
  clipboard.Close();
  clipboard.Open();
  clipboard.SetAsText(u"new");
  EXPECT_EQ(clipboard.GetAsText(), u"old") << "nothing goes out before Close";
  clipboard.SetFormatData("Block", std::string(1, '\x02'));
  clipboard.Close();
  EXPECT_EQ(clipboard.GetAsText(), u"new");
  EXPECT_EQ(clipboard.GetFormatData("Block"), std::string(1, '\x02'));
  EXPECT_FALSE(clipboard.HasFormat("Old Format"));
}

TEST_F(ClipboardFixture, AWriteOutsideAPairReplacesEverything) {
  clipboard.Open();
  clipboard.SetAsText(u"text");
  clipboard.SetFormatData("Block", "b");
  clipboard.Close();
  clipboard.SetAsText(u"plain");
  EXPECT_EQ(clipboard.GetAsText(), u"plain");
  EXPECT_FALSE(clipboard.HasFormat("Block"));
}

TEST_F(ClipboardFixture, AnEmptyClipboardReadsAsNoTextAndNoFormat) {
  EXPECT_FALSE(clipboard.HasText());
  EXPECT_EQ(clipboard.GetAsText(), u"");
  EXPECT_EQ(clipboard.GetFormatData("Block"), "");
  clipboard.Open();
  clipboard.Close();
  EXPECT_FALSE(clipboard.HasText()) << "an empty pair leaves the clipboard as it was";
}

TEST_F(ClipboardFixture, TheSelectionBufferIsApartFromTheClipboard) {
  clipboard.SetAsText(u"copied");
  UnicodeString selected = u"selected";
  clipboard.SetSelectionSource([&] { return selected; });
  EXPECT_EQ(clipboard.GetAsText(), u"copied");
  selected = u"asked when read";
  EXPECT_EQ(clipboard.GetSelectionText(), u"asked when read");
}

}  // namespace
}  // namespace zorva
