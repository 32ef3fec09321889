/*
 * Turns a list of PopupItem values, with nested submenus, into the actions of one QMenu. Each
 * filling clears the menu and deletes the submenus of the last filling, which belong to the top
 * menu.
 */
#include "editor/popup_menu.h"

#include <QMenu>

namespace zv {

namespace {

void AddItems(QMenu& menu, QMenu& owner, const std::vector<PopupItem>& items) {
  for (const PopupItem& item : items) {
    if (item.Caption == QLatin1String("-")) {
      menu.addSeparator();
      continue;
    }
    if (item.IsSubmenu) {
      // Owned by the top menu, so that its next filling deletes it.
      auto* sub = new QMenu(item.Caption, &owner);
      AddItems(*sub, owner, item.Submenu);
      menu.addMenu(sub)->setEnabled(item.Enabled);
      continue;
    }
    QAction* action = menu.addAction(item.Icon, item.Caption);
    action->setEnabled(item.Enabled);
    // With the top menu as context, the connection ends when that menu is destroyed.
    if (item.Action) QObject::connect(action, &QAction::triggered, &owner, item.Action);
  }
}

}  // namespace

void FillPopupMenu(QMenu& menu, const std::vector<PopupItem>& items) {
  menu.clear();
  // clear() does not delete the submenus, which are owned by the menu as children, so they are
  // deleted here.
  qDeleteAll(menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
  AddItems(menu, menu, items);
}

void ShowPopupMenu(QMenu& menu, const std::vector<PopupItem>& items, const QPoint& globalPos) {
  FillPopupMenu(menu, items);
  menu.popup(globalPos);
}

}  // namespace zv
