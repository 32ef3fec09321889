#pragma once
// Driving an editor page as a user does in a GUI test: showing the page, opening the shared
// popup menu over a tree item, reading and choosing its items, typing into editable combos.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

#include "app/main_window.h"

namespace zv::test {

inline void ShowPage(TForm1& form, const char* sheet) {
  auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
  pages->setCurrentWidget(form.findChild<QWidget*>(QLatin1String(sheet)));
  QCoreApplication::processEvents();
}

inline QMenu* DestMenu(TForm1& form) { return form.findChild<QMenu*>(QStringLiteral("DestMenu")); }

// Right click on a tree item: the tree's context popup fills DestMenu.
inline void RightClick(QTreeWidget* tree, QTreeWidgetItem* item) {
  emit tree->customContextMenuRequested(tree->visualItemRect(item).center());
}

// Captions of a menu's items in order; separators as "-", submenus by their title.
inline QStringList Captions(const QMenu* menu) {
  QStringList captions;
  for (const QAction* action : menu->actions())
    captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return captions;
}

inline QAction* Item(const QMenu* menu, const QString& caption) {
  for (QAction* action : menu->actions())
    if (action->text() == caption) return action;
  return nullptr;
}

inline QMenu* Submenu(const QMenu* menu, const QString& caption) {
  QAction* action = Item(menu, caption);
  return action ? action->menu() : nullptr;
}

// Chooses an item of the open popup and closes it; false when there is no such item.
inline bool Choose(QMenu* menu, const QString& caption) {
  QAction* action = Item(menu, caption);
  menu->hide();
  if (!action) return false;
  action->trigger();
  return true;
}

// Types text into an editable combo as key presses (any characters), then Enter.
inline void TypeAndEnter(QComboBox* box, const QString& text) {
  box->setFocus();
  box->lineEdit()->selectAll();  // as a user replaces the shown text
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(box->lineEdit(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(box->lineEdit(), &release);
  }
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(box->lineEdit(), &enter);
}

}  // namespace zv::test
