#pragma once
// Driving the report-style lists of the events and reports pages as a user does: rows found by
// their "N" cell, double clicks and context menus sent to the list's viewport.
#include <QApplication>
#include <QContextMenuEvent>
#include <QTableWidget>
#include <QTest>

namespace zv::test {

// The row showing event `event`, or -1.
inline int RowOfEvent(const QTableWidget* list, int event) {
  for (int row = 0; row < list->rowCount(); ++row)
    if (list->item(row, 0) && list->item(row, 0)->text() == QString::number(event)) return row;
  return -1;
}

inline QPoint CellCentre(QTableWidget* list, int row, int column) {
  list->scrollToItem(list->item(row, column));
  return list->visualItemRect(list->item(row, column)).center();
}

inline void ClickCell(QTableWidget* list, int row, int column) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CellCentre(list, row, column));
}

inline void DoubleClickAt(QTableWidget* list, const QPoint& viewportPos) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, viewportPos);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, viewportPos);
}

inline void DoubleClickCell(QTableWidget* list, int row, int column) {
  DoubleClickAt(list, CellCentre(list, row, column));
}

inline void ContextMenuAt(QTableWidget* list, const QPoint& viewportPos) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, viewportPos,
                          list->viewport()->mapToGlobal(viewportPos));
  QApplication::sendEvent(list->viewport(), &event);
}

}  // namespace zv::test
