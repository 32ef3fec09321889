#pragma once
// The one popup menu of the main window (DestMenu) serves the trees and lists of every page:
// each page's context popup empties it and fills it with its own items.
#include <QIcon>
#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

class QMenu;

namespace zv {

struct PopupItem {
  PopupItem(QString caption, std::function<void()> action = {}, bool enabled = true)
      : Caption(std::move(caption)), Action(std::move(action)), Enabled(enabled) {}
  // A submenu named by `caption` (an empty one is shown too).
  static PopupItem Sub(QString caption, std::vector<PopupItem> items) {
    PopupItem item(std::move(caption));
    item.IsSubmenu = true;
    item.Submenu = std::move(items);
    return item;
  }

  QString Caption;  // "-" makes a separator
  std::function<void()> Action;
  bool Enabled = true;
  QIcon Icon;
  bool IsSubmenu = false;
  std::vector<PopupItem> Submenu;
};

// Empties the menu (deleting the submenus of its last filling) and fills it with `items`.
void FillPopupMenu(QMenu& menu, const std::vector<PopupItem>& items);
// Fills the menu and opens it at `globalPos` without waiting for a choice.
void ShowPopupMenu(QMenu& menu, const std::vector<PopupItem>& items, const QPoint& globalPos);

}  // namespace zv
