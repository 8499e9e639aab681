/*
 * Binds the platform's standard editing shortcuts to the memo: cut, copy and paste go through
 * Perform as messages, while select-all is a direct call guarded by CanSelectAll.
 */
#include "qt/EditActions.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>
#include <functional>

#include "control/ZorvaMemo.h"

namespace zorva::qt {

namespace {

void addAction(QWidget& window, QKeySequence::StandardKey key, const std::function<void()>& run) {
  auto* action = new QAction(&window);
  action->setShortcuts(key);
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(action, &QAction::triggered, run);
  window.addAction(action);
}

}  // namespace

// The handlers keep a reference to memo, so it must still exist whenever an action is triggered.
void AddEditActions(QWidget& window, TZorvaMemo& memo) {
  addAction(window, QKeySequence::Cut, [&memo] { memo.Perform(WM_CUT); });
  addAction(window, QKeySequence::Copy, [&memo] { memo.Perform(WM_COPY); });
  addAction(window, QKeySequence::Paste, [&memo] { memo.Perform(WM_PASTE); });
  addAction(window, QKeySequence::SelectAll, [&memo] {
    if (memo.CanSelectAll()) memo.SelectAll();
  });
}

}  // namespace zorva::qt
