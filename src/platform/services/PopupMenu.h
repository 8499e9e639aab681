// Popup menus: a menu model (items with captions, tags and enabled states) that a presenter
// the backend supplies shows at a screen point. Until a backend installs its presenter, a
// headless one keeps the menu shown last, so that tests can choose from it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/core/Types.h"

namespace zorva {

struct TMenuItem {
  UnicodeString Caption;  // "&" marks the accelerator letter; "-" is a separator
  int32_t Tag = 0;
  bool Enabled = true;
  bool IsSeparator() const { return Caption == u"-"; }
};

class TPopupMenu : public TObject {
 public:
  TPopupMenu() = default;
  const char* ClassName() const override { return "TPopupMenu"; }
  TPopupMenu(const TPopupMenu&) = delete;
  TPopupMenu& operator=(const TPopupMenu&) = delete;

  std::vector<TMenuItem> Items;
  // The menu opens: items take their states here.
  std::function<void(TPopupMenu& menu)> OnPopup;
  // An item was chosen.
  std::function<void(TPopupMenu& menu, const TMenuItem& item)> OnClick;

  // OnPopup, then the presenter shows the items at screenPos.
  void Popup(TPoint screenPos);
  // What the presenter reports: item index was chosen. Separators, disabled items and indexes
  // outside the items do nothing.
  void Choose(int32_t index);
  // The first item with the tag, -1 when none.
  int32_t IndexOfTag(int32_t tag) const;
  // False once the menu is gone: a presenter that reports later checks it first.
  std::weak_ptr<bool> Alive() const { return alive_; }

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class IPopupMenuPresenter {
 public:
  virtual ~IPopupMenuPresenter() = default;
  // Shows the menu's items as they are now; a choice is reported through menu.Choose, now or
  // later (while menu.Alive() holds).
  virtual void Show(TPopupMenu& menu, TPoint screenPos) = 0;
};

// Keeps what it was asked to show; tests choose through the menu.
class THeadlessPopupMenuPresenter : public IPopupMenuPresenter {
 public:
  struct TShown {
    std::vector<TMenuItem> Items;
    TPoint ScreenPos;
  };
  void Show(TPopupMenu& menu, TPoint screenPos) override;
  // Null until a menu was shown, or once it is gone.
  TPopupMenu* LastMenu() const { return last_.expired() ? nullptr : menu_; }
  const std::vector<TShown>& Shown() const { return shown_; }
  void Clear() { shown_.clear(); }

 private:
  TPopupMenu* menu_ = nullptr;
  std::weak_ptr<bool> last_;
  std::vector<TShown> shown_;
};

// The process's presenter.
IPopupMenuPresenter& PopupMenuPresenter();
// Puts a backend's presenter in place (null: back to a headless one).
void SetPopupMenuPresenter(std::shared_ptr<IPopupMenuPresenter> presenter);

}  // namespace zorva
