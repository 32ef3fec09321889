/*
 * A table of the events, filtered by the context's shared EventFilterOn switch. rows_ maps table
 * rows to EventList indexes, since filtering makes them differ. Selecting or double-clicking a row
 * drives the parameter dialog Form2. The dialog is closed whenever the page is left or the
 * configuration is replaced.
 */
#include "editor/events_page.h"

#include <QTableWidget>
#include <QVBoxLayout>

#include "editor/event_params_dialog.h"
#include "editor/dialog_set.h"
#include "editor/popup_menu.h"
#include "editor/qt_text.h"
#include "editor/report_list.h"
#include "model/event_routing.h"
#include "model/event_table.h"
#include "model/page_texts.h"

namespace zv {
namespace {

enum Column { kNumber, kName, kCode, kSection, kZone, kRestore, kVoice, kSms, kRouted, kColumns };

constexpr int kColumnWidths[kColumns] = {21, 220, 35, 50, 40, 42, 40, 38, 156};
// The header texts must match the column count, one per Column.
static_assert(std::size(event_text::kColumns) == kColumns);

QString YesNo(bool yes) { return U(yes ? event_text::kYes : event_text::kNo); }

}  // namespace

EventsPage::EventsPage(EditorContext& context, QWidget* parent)
    : EditorPage(context, "TabSheet5", "События", parent) {
  Event = MakeReportList(this, "Event");
  Event->setColumnCount(kColumns);
  for (int column = 0; column < kColumns; ++column) {
    Event->setHorizontalHeaderItem(column, new QTableWidgetItem(U(event_text::kColumns[column])));
    Event->setColumnWidth(column, ColumnWidth(Event, kColumnWidths[column]));
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Event);

  connect(Event, &QTableWidget::cellDoubleClicked, this, [this] { ChangeEvntParam(); });
  connect(Event, &QTableWidget::itemSelectionChanged, this, &EventsPage::EventSelectItem);
  connect(Event, &QWidget::customContextMenuRequested, this, &EventsPage::EventContextPopup);
}

void EventsPage::Refresh() {
  // The dialog holds an index into the old event list, which may not exist in the new
  // configuration.
  if (TForm2* dialog = Form2()) dialog->close();
  RefillList();
}

void EventsPage::Shown() {
  if (Config().Marks.EventsStale) RefillList();
}

void EventsPage::Hidden() {
  if (TForm2* dialog = Form2()) dialog->close();
}

TForm2* EventsPage::Form2() { return context_.Dialogs ? context_.Dialogs->Form2 : nullptr; }

void EventsPage::RefillList() {
  Configuration& c = Config();
  // Cleared before the refill; the blocker keeps the emptied selection from reaching
  // EventSelectItem.
  c.Marks.EventsStale = false;
  const QSignalBlocker block(Event);
  Event->clearContents();
  // ListedEvents gives the events to list under the current filter, and FillRow fills each row
  // from rows_.
  rows_.Refill(Event, ListedEvents(c, context_.EventFilterOn), [this](int row) { FillRow(row); });
}

void EventsPage::FillRow(int row) {
  const int event = rows_.EventOf(row);
  const EventRec& e = Config().EventList[size_t(event)];
  const EventRowText text = DescribeEvent(e);
  // The first column shows the event's index in EventList, not its row, so the number stays the
  // same whether the filter is on or off.
  SetRowTexts(Event, row,
              {QString::number(event), FromCp1251(e.Name), U(text.Code), U(text.Section),
               U(text.Zone), YesNo(text.Restore), YesNo(text.Voice), YesNo(text.Sms),
               YesNo(text.Routed)});
}

void EventsPage::ShowEventRow(int event) {
  // The size_t cast turns a negative index into a huge one, so it is refused too; every row
  // listing the event is then refilled.
  if (size_t(event) >= Config().EventList.size()) return;
  for (const int row : rows_.RowsOf(event)) FillRow(row);
}

int EventsPage::SelectedEvent() const {
  const QList<QTableWidgetItem*> selected = Event->selectedItems();
  if (selected.isEmpty()) return -1;
  // Only the first selected item counts, mapped from its row to its event.
  return rows_.EventOf(selected.first()->row());
}

void EventsPage::ChangeEvntParam() {
  const int event = SelectedEvent();
  TForm2* dialog = Form2();
  if (event < 0 || !dialog) return;
  dialog->OpenOnEvent(event);
}

void EventsPage::EventSelectItem() {
  const int event = SelectedEvent();
  TForm2* dialog = Form2();
  if (event >= 0 && dialog) dialog->FollowEvent(event);
}

void EventsPage::EventContextPopup(const QPoint& pos) {
  const QString filter =
      context_.EventFilterOn ? U("Показывать все события") : U("Показывать отфильтрованные события");
  ShowPopupMenu(context_.DestMenu,
                {{U("Изменить параметры события"), [this] { ChangeEvntParam(); }},
                 {QStringLiteral("-"), {}},
                 {filter, [this] { ChangeEvntFlag(); }}},
                Event->viewport()->mapToGlobal(pos));
}

void EventsPage::ChangeEvntFlag() {
  context_.EventFilterOn = !context_.EventFilterOn;
  // The reports table obeys the same switch.
  Config().Marks.ReportsStale = true;
  RefillList();
}

}  // namespace zv
