/*
 * Runs a popup menu from opening to choice: OnPopup adjusts the items, the installed presenter
 * shows them, and the choice returns through Choose to OnClick.
 */
#include "platform/services/PopupMenu.h"

namespace zorva {

namespace {

std::shared_ptr<IPopupMenuPresenter>& presenterSlot() {
  static std::shared_ptr<IPopupMenuPresenter> presenter = std::make_shared<THeadlessPopupMenuPresenter>();
  return presenter;
}

}  // namespace

void TPopupMenu::Popup(TPoint screenPos) {
  if (OnPopup) OnPopup(*this);
  PopupMenuPresenter().Show(*this, screenPos);
}

void TPopupMenu::Choose(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(Items.size())) return;
  const TMenuItem item = Items[static_cast<size_t>(index)];  // the handler may change the items
  if (item.IsSeparator() || !item.Enabled) return;
  if (OnClick) OnClick(*this, item);
}

int32_t TPopupMenu::IndexOfTag(int32_t tag) const {
  for (size_t i = 0; i < Items.size(); ++i)
    if (Items[i].Tag == tag) return static_cast<int32_t>(i);
  return -1;
}

void THeadlessPopupMenuPresenter::Show(TPopupMenu& menu, TPoint screenPos) {
  menu_ = &menu;
  // Lets LastMenu return null instead of a stale menu_ once the menu is destroyed.
  last_ = menu.Alive();
  // Copies the items, so later changes to the menu leave this record as shown.
  shown_.push_back({menu.Items, screenPos});
}

IPopupMenuPresenter& PopupMenuPresenter() { return *presenterSlot(); }

void SetPopupMenuPresenter(std::shared_ptr<IPopupMenuPresenter> presenter) {
  // The slot is never left null, which PopupMenuPresenter relies on when dereferencing it.
  presenterSlot() = presenter ? std::move(presenter) : std::make_shared<THeadlessPopupMenuPresenter>();
}

}  // namespace zorva
