#include "editor/popup_menu.h"

#include <QMenu>

namespace zv {

void FillPopupMenu(QMenu& menu, const std::vector<PopupItem>& items) {
  menu.clear();
  for (const PopupItem& item : items) {
    if (item.Caption == QLatin1String("-")) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(item.Caption);
    action->setEnabled(item.Enabled);
    if (item.Action) QObject::connect(action, &QAction::triggered, &menu, item.Action);
  }
}

void ShowPopupMenu(QMenu& menu, const std::vector<PopupItem>& items, const QPoint& globalPos) {
  FillPopupMenu(menu, items);
  menu.popup(globalPos);
}

}  // namespace zv
