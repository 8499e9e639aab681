/*
 * Builds a new QMenu from the menu model on every Show and keeps the latest one in a guarded
 * pointer shared by the process, which turns null once the closed menu has deleted itself.
 */
#include "qt/QtPopupMenu.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace zorva::qt {

namespace {

QPointer<QMenu>& openMenu() {
  static QPointer<QMenu> menu;
  return menu;
}

}  // namespace

void TQtPopupMenuPresenter::Show(TPopupMenu& menu, TPoint screenPos) {
  if (QMenu* old = openMenu()) old->close();
  auto* shown = new QMenu;
  shown->setAttribute(Qt::WA_DeleteOnClose);
  // The weak pointer tells a later trigger whether the raw pointer beside it still names a live
  // model.
  const std::weak_ptr<bool> alive = menu.Alive();
  TPopupMenu* model = &menu;
  for (size_t i = 0; i < menu.Items.size(); ++i) {
    const TMenuItem& item = menu.Items[i];
    if (item.IsSeparator()) {
      shown->addSeparator();
      continue;
    }
    QAction* action = shown->addAction(QString::fromStdU16String(item.Caption));
    action->setEnabled(item.Enabled);
    // Separators count: with Copy, a separator and Paste, Paste reports 2, its place in
    // menu.Items.
    const auto index = static_cast<int32_t>(i);
    QObject::connect(action, &QAction::triggered, [alive, model, index] {
      if (!alive.expired()) model->Choose(index);
    });
  }
  openMenu() = shown;
  shown->popup(QPoint(screenPos.X, screenPos.Y));
}

QMenu* TQtPopupMenuPresenter::OpenMenu() const {
  QMenu* menu = openMenu();
  return menu && menu->isVisible() ? menu : nullptr;
}

void UseQtPopupMenus() {
  static const bool installed = [] {
    SetPopupMenuPresenter(std::make_shared<TQtPopupMenuPresenter>());
    return true;
  }();
  (void)installed;
}

}  // namespace zorva::qt
