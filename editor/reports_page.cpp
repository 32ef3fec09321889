/*
 * Shows and edits which destinations receive each listed event. RefillTable builds the columns
 * (number, name, then one per routable destination captioned with its number from 1) and fills one
 * row per event through EventRows. FillRow puts "+" where the event's destination mask holds that
 * destination's bit. A header click toggles one destination for every listed event. A double click
 * on the viewport, caught by the event filter, toggles one cell, or all destinations of the event
 * when it lands on the number or name column. Each such edit sets Marks.EventsStale. Shown refills
 * the table only while Marks.ReportsStale is set.
 */
#include "editor/reports_page.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "editor/list_hit_test.h"
#include "editor/qt_text.h"
#include "editor/report_list.h"
#include "model/event_routing.h"
#include "model/page_texts.h"

namespace zv {
namespace {

constexpr int kNumberColumn = 0;
constexpr int kNameColumn = 1;
constexpr int kFirstDestinationColumn = 2;
// Design widths, scaled to the list's font by ColumnWidth.
constexpr int kNumberWidth = 21;
constexpr int kNameWidth = 220;
constexpr int kDestinationWidth = 21;

}  // namespace

ReportsPage::ReportsPage(EditorContext& context, QWidget* parent)
    : EditorPage(context, "TabSheet6", "Отчёты", parent) {
  EventAddres = MakeReportList(this, "EventAddres");
  // MakeReportList asks for custom context menus; this page switches them off, so no menu requests
  // are raised.
  EventAddres->setContextMenuPolicy(Qt::NoContextMenu);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(EventAddres);

  connect(EventAddres->horizontalHeader(), &QHeaderView::sectionClicked, this,
          &ReportsPage::EventAddresColumnClick);
  // Mouse events of a table arrive at its viewport, so the double click is caught there and not on
  // the table itself.
  EventAddres->viewport()->installEventFilter(this);
}

void ReportsPage::Refresh() { RefillTable(); }

void ReportsPage::Shown() {
  if (Config().Marks.ReportsStale)
    RefillTable();
  else
    NameDestinationColumns();  // a destination may have been renamed meanwhile
}

void ReportsPage::NameDestinationColumns() {
  const auto& destinations = Config().DestinationList;
  for (int column = kFirstDestinationColumn; column < EventAddres->columnCount(); ++column) {
    // Column 2 is destination 0. Columns beyond the destination list get an empty tip.
    const size_t d = size_t(column - kFirstDestinationColumn);
    if (QTableWidgetItem* header = EventAddres->horizontalHeaderItem(column))
      header->setToolTip(d < destinations.size() ? FromCp1251(destinations[d].Name) : QString());
  }
}

void ReportsPage::RefillTable() {
  Configuration& c = Config();
  // The stale mark is cleared as soon as refilling starts.
  c.Marks.ReportsStale = false;
  const int destinations = RoutableDestinations(c);
  QStringList captions = {U(event_text::kColumns[0]), U(event_text::kColumns[1])};
  for (int d = 0; d < destinations; ++d) captions << QString::number(d + 1);
  // clear() removes the items, headers included, so the columns are counted and captioned again
  // below.
  EventAddres->clear();
  EventAddres->setColumnCount(int(captions.size()));
  EventAddres->setHorizontalHeaderLabels(captions);
  // This runs after the labels are set, because the tips go on the header items that
  // setHorizontalHeaderLabels creates.
  NameDestinationColumns();
  EventAddres->setColumnWidth(kNumberColumn, ColumnWidth(EventAddres, kNumberWidth));
  EventAddres->setColumnWidth(kNameColumn, ColumnWidth(EventAddres, kNameWidth));
  for (int d = 0; d < destinations; ++d)
    EventAddres->setColumnWidth(kFirstDestinationColumn + d, ColumnWidth(EventAddres, kDestinationWidth));
  // Which events get rows depends on the page's event filter switch in the context.
  rows_.Refill(EventAddres, ListedEvents(c, context_.EventFilterOn), [this](int row) { FillRow(row); });
}

void ReportsPage::FillRow(int row) {
  const int event = rows_.EventOf(row);
  const EventRec& e = Config().EventList[size_t(event)];
  QStringList cells = {QString::number(event), FromCp1251(e.Name)};
  for (int column = kFirstDestinationColumn; column < EventAddres->columnCount(); ++column)
    cells << ((e.DestMask() & DestinationBit(column - kFirstDestinationColumn)) ? U("+") : QString());
  SetRowTexts(EventAddres, row, cells);
}

void ReportsPage::EventAddresColumnClick(int column) {
  if (column < kFirstDestinationColumn) return;
  // Only the listed events are toggled. Every row is redrawn, because any of them may have
  // changed.
  ToggleDestinationForEvents(Config(), rows_.Events(), column - kFirstDestinationColumn);
  for (int row = 0; row < EventAddres->rowCount(); ++row) FillRow(row);
  Config().Marks.EventsStale = true;
}

void ReportsPage::EventAddresDblClick(const QPoint& viewportPos) {
  // The view's own hit test: the column under the mouse also on a scrolled table.
  const ListHit hit = HitTest(EventAddres, viewportPos);
  const int event = rows_.EventOf(hit.Row);
  // A click below the last row, or one that is not a valid hit, changes nothing.
  if (!hit.Valid() || event < 0) return;
  // Double-clicking the number or name column toggles all of the event's destinations at once.
  if (hit.Column < kFirstDestinationColumn)
    ToggleAllDestinations(Config(), event);
  else
    ToggleDestination(Config(), event, hit.Column - kFirstDestinationColumn);
  FillRow(hit.Row);
  Config().Marks.EventsStale = true;
}

bool ReportsPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EventAddres->viewport() && event->type() == QEvent::MouseButtonDblClick)
    EventAddresDblClick(static_cast<QMouseEvent*>(event)->position().toPoint());
  return EditorPage::eventFilter(watched, event);
}

}  // namespace zv
