#pragma once
// The one popup menu of the main window (DestMenu) serves the trees and lists of every page:
// each page's context popup empties it and fills it with its own items.
#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

class QMenu;

namespace zv {

struct PopupItem {
  QString Caption;  // "-" makes a separator
  std::function<void()> Action;
  bool Enabled = true;
};

// Empties the menu and fills it with `items`.
void FillPopupMenu(QMenu& menu, const std::vector<PopupItem>& items);
// Fills the menu and opens it at `globalPos` without waiting for a choice.
void ShowPopupMenu(QMenu& menu, const std::vector<PopupItem>& items, const QPoint& globalPos);

}  // namespace zv
