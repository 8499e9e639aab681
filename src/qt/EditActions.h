// The clipboard commands of an editor window as Qt actions with the platform's standard
// shortcuts (Ctrl+X, Ctrl+C, Ctrl+V and their Insert and Delete forms, Ctrl+A). Each goes to
// the control as its window message, which obeys ReadOnly.
#pragma once

class QWidget;

namespace zorva {
class TZorvaMemo;
}

namespace zorva::qt {

// The actions belong to window and work while the focus is inside it.
void AddEditActions(QWidget& window, TZorvaMemo& memo);

}  // namespace zorva::qt
