/*
 * Sets up and fills the read-only report tables. MakeReportList configures a QTableWidget for
 * single whole-row selection with no row header and hands context menu requests to the page.
 * ColumnWidth scales a design width to the list's font, and SetRowTexts writes a row, reusing the
 * cells it already has. EventRows maps each table row to an event number. Refill stores that
 * mapping before it sizes the table and calls the fill callback for each row, so the callback can
 * find its event through EventOf.
 */
#include "editor/report_list.h"

#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>

#include "editor/qt_text.h"

namespace zv {

QTableWidget* MakeReportList(QWidget* parent, const char* name) {
  auto* list = Named(new QTableWidget(parent), name);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setShowGrid(true);
  list->setWordWrap(false);
  list->verticalHeader()->hide();
  // Row height follows the font: a font 13 pixels high gives rows 19 pixels high.
  list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
  list->horizontalHeader()->setHighlightSections(false);
  list->horizontalHeader()->setMinimumSectionSize(16);
  list->setContextMenuPolicy(Qt::CustomContextMenu);
  return list;
}

int ColumnWidth(const QWidget* list, int width) {
  constexpr double kDesignCharWidth = 5.0;  // average character width the widths were made for
  // The scale never drops below 1. A font averaging 7 pixels per character gives 1.4, so a design
  // width of 220 becomes int(308.5) = 308. A smaller font keeps the design width.
  const double scale = std::max(1.0, list->fontMetrics().averageCharWidth() / kDesignCharWidth);
  return int(width * scale + 0.5);
}

void SetRowTexts(QTableWidget* list, int row, const QStringList& texts) {
  for (int column = 0; column < int(texts.size()); ++column) {
    // A missing cell is created; a cell that already exists is only given new text.
    if (QTableWidgetItem* item = list->item(row, column))
      item->setText(texts[column]);
    else
      list->setItem(row, column, new QTableWidgetItem(texts[column]));
  }
}

void EventRows::Refill(QTableWidget* list, std::vector<int> events,
                       const std::function<void(int)>& fillRow) {
  // The events are stored first because the fill callback looks up its row's event through
  // EventOf.
  events_ = std::move(events);
  list->setRowCount(Count());
  for (int row = 0; row < Count(); ++row) fillRow(row);
}

int EventRows::EventOf(int row) const {
  // Negative rows and rows past the end give -1.
  return row >= 0 && row < Count() ? events_[size_t(row)] : -1;
}

std::vector<int> EventRows::RowsOf(int event) const {
  std::vector<int> rows;
  for (int row = 0; row < Count(); ++row)
    if (events_[size_t(row)] == event) rows.push_back(row);
  return rows;
}

}  // namespace zv
