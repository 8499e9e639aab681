// Popup menus as QMenu: shown without a loop of their own, a triggered action reports its
// item to the menu model while the model lives.
#pragma once

#include "platform/services/PopupMenu.h"

class QMenu;

namespace zorva::qt {

class TQtPopupMenuPresenter : public IPopupMenuPresenter {
 public:
  void Show(TPopupMenu& menu, TPoint screenPos) override;
  // The menu shown last while it is open, else null.
  QMenu* OpenMenu() const;
};

// Puts the Qt presenter behind PopupMenuPresenter() once per process; needs a QApplication.
void UseQtPopupMenus();

}  // namespace zorva::qt
