#include <gtest/gtest.h>

#include "platform/services/PopupMenu.h"

namespace zorva::test {
namespace {

TEST(PopupMenu, OpensThroughThePresenterAndReportsOnlyChoosableItems) {
  auto presenter = std::make_shared<THeadlessPopupMenuPresenter>();
  SetPopupMenuPresenter(presenter);
  std::vector<int32_t> chosen;
  {
    TPopupMenu menu;
    menu.Items = {{u"&One", 1}, {u"-", 0}, {u"&Two", 2, false}};
    menu.OnPopup = [](TPopupMenu& m) { m.Items[0].Caption = u"&First"; };
    menu.OnClick = [&](TPopupMenu&, const TMenuItem& item) { chosen.push_back(item.Tag); };
    menu.Popup({10, 20});
    ASSERT_EQ(presenter->Shown().size(), 1u);
    EXPECT_EQ(presenter->Shown()[0].Items[0].Caption, u"&First") << "shown as OnPopup left it";
    EXPECT_EQ(presenter->Shown()[0].ScreenPos, (TPoint{10, 20}));
    for (const int32_t i : {0, 1, 2, 3, -1}) presenter->LastMenu()->Choose(i);
    EXPECT_EQ(chosen, std::vector<int32_t>{1}) << "separators, disabled items and bad indexes do nothing";
    EXPECT_EQ(menu.IndexOfTag(2), 2);
    EXPECT_EQ(menu.IndexOfTag(7), -1);
  }
  EXPECT_EQ(presenter->LastMenu(), nullptr) << "a menu that is gone is not chosen from";
  SetPopupMenuPresenter(nullptr);
}

}  // namespace
}  // namespace zorva::test
