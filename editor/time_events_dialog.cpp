/*
 * Edits the configuration's time events through a tree whose top-level nodes are events and whose
 * children are their trigger times, with a day chooser and a time picker beside it. Each opening
 * calls Prepare, which rebuilds the tree from TimeEventList. A time node finds its record through
 * its parent's event number and its own position among the children. The pickers write day, hour
 * and minute straight into that record. remembered_ names the node the time picker writes to,
 * apart from the current item, so late picker signals reach the right record. Menu changes end in
 * TimeEventsChanged.
 */
#include "editor/time_events_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/bind.h"
#include "editor/popup_menu.h"
#include "editor/qt_text.h"
#include "model/page_texts.h"
#include "model/time_events.h"

namespace zv {
namespace {

// Event nodes carry their event number, and whether the event list holds it.
constexpr int kEventRole = Qt::UserRole;
// False marks an error node: the menu's add entry is disabled for it and AddEventTime refuses it.
constexpr int kDefinedRole = Qt::UserRole + 1;

// Only nodes with a parent are time nodes; top-level event nodes and null are not.
bool IsTimeNode(const QTreeWidgetItem* node) { return node && node->parent(); }

}  // namespace

TForm4::TForm4(EditorContext& context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("Form4"));
  setWindowTitle(U(time_text::kTitle));
  EvSelect = Named(new QTreeWidget(this), "EvSelect");
  EvSelect->setHeaderHidden(true);
  EvSelect->setEditTriggers(QAbstractItemView::NoEditTriggers);
  EvSelect->setContextMenuPolicy(Qt::CustomContextMenu);
  GroupBox1 = Named(new QGroupBox(U("Настроика времени"), this), "GroupBox1");
  Date = Named(new QComboBox(GroupBox1), "Date");
  Date->setMinimumContentsLength(12);
  Time = Named(new QTimeEdit(GroupBox1), "Time");
  Time->setDisplayFormat(QStringLiteral("HH:mm"));  // the record keeps hours and minutes
  // Stays disabled until a time node is selected.
  Time->setEnabled(false);
  // The picker reports focus and keys to eventFilter, and its inner line edit reports mouse
  // releases; SelectTypedSection needs both.
  Time->installEventFilter(this);
  if (auto* typing = Time->findChild<QLineEdit*>()) typing->installEventFilter(this);
  TimeMenu = Named(new QMenu(this), "TimeMenu");

  auto* times = new QVBoxLayout(GroupBox1);
  times->addWidget(Date);
  times->addWidget(Time);
  times->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(EvSelect, 2);
  layout->addWidget(GroupBox1, 1);
  resize(560, 360);

  connect(EvSelect, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current) { EvSelectChange(current); });
  connect(EvSelect, &QTreeWidget::customContextMenuRequested, this, &TForm4::TimeMenuPopup);
  // activated comes only from a user's choice, so showing a record's day in the combo does not
  // write it back.
  connect(Date, &QComboBox::activated, this, &TForm4::DateChange);
  // timeChanged also fires on setTime, which is why EvSelectChange blocks the picker's signals
  // while filling it.
  connect(Time, &QTimeEdit::timeChanged, this, &TForm4::TimeChange);
}

void TForm4::showEvent(QShowEvent* event) {
  // Runs before the base handler, so the tree is rebuilt each time the dialog opens.
  Prepare();
  QDialog::showEvent(event);
}

void TForm4::Prepare() {
  // Cleared before the tree, whose nodes are about to be deleted.
  remembered_ = nullptr;
  {
    // Keeps currentItemChanged from reaching EvSelectChange for nodes being deleted.
    const QSignalBlocker block(EvSelect);
    EvSelect->clear();
  }
  for (int event : TimeEventTreeEvents(context_.Config.TimeEventList)) AddEventNode(event);
  const QSignalBlocker block(Date);
  Date->clear();
  Date->addItem(U("Ежедневно"));
  // Index 0 is daily and index d is day d of the month, 32 entries in all, so DateChange stores
  // the combo index as the day: "15 числа в" is index 15.
  for (int d = 1; d <= 31; ++d) Date->addItem(QString::number(d) + U(" числа в"));
  Date->setEnabled(false);
  Time->setEnabled(false);
  // Also emitted after ClrTimeEvent, which rebuilds through here.
  emit TimeEventsChanged();
}

// An event of the list with its times beneath; an event the list does not hold is an error
// node without times, which still carries its number so that its times can be cleared.
void TForm4::AddEventNode(int event) {
  const auto& events = context_.Config.EventList;
  // Outside the event list, as event 7 with 5 events, the node becomes an error node.
  const bool defined = event >= 0 && size_t(event) < events.size();
  auto* node = new QTreeWidgetItem(EvSelect);
  node->setData(0, kEventRole, event);
  node->setData(0, kDefinedRole, defined);
  if (!defined) {
    node->setText(0, U(time_text::kNoEvent));
    return;
  }
  node->setText(0, FromCp1251(events[size_t(event)].Name));
  for (TimeEventRec& time : context_.Config.TimeEventList)
    if (time.TargetEvent() == event) new QTreeWidgetItem(node, {U(TimeEventText(time))});
  node->setExpanded(true);
}

TimeEventRec* TForm4::TimeOf(QTreeWidgetItem* node) {
  if (!IsTimeNode(node)) return nullptr;
  QTreeWidgetItem* parent = node->parent();
  auto& times = context_.Config.TimeEventList;
  // A negative result from FindTimeEvent means no record, and the node then has none.
  const int i = FindTimeEvent(times, parent->data(0, kEventRole).toInt(), parent->indexOfChild(node));
  // The pointer is into the vector, so a push_back or erase on TimeEventList invalidates it; it is
  // not kept.
  return i < 0 ? nullptr : &times[size_t(i)];
}

// The node is remembered before the pickers show its time, and they are filled without their
// signals, so the previous node never takes the new node's time.
void TForm4::EvSelectChange(QTreeWidgetItem* node) {
  TimeEventRec* time = TimeOf(node);
  Date->setEnabled(time);
  Time->setEnabled(time);
  if (!time) return;
  // Remembered only for time nodes; selecting an event node keeps the previous node remembered,
  // with the pickers disabled.
  remembered_ = node;
  ShowIndex(Date, time->Day());
  const QSignalBlocker block(Time);
  Time->setTime(QTime(time->Hour(), time->Minute()));
}

void TForm4::DateChange(int index) {
  QTreeWidgetItem* node = EvSelect->currentItem();
  TimeEventRec* time = TimeOf(node);
  // Index is -1 when the combo is empty.
  if (!time || index < 0) return;
  time->Day() = index;
  node->setText(0, U(TimeEventText(*time)));
}

void TForm4::TimeChange(const QTime& picked) {
  // Uses remembered_, not the current item, so a change the picker reports late goes to the node
  // it was filled for.
  TimeEventRec* time = TimeOf(remembered_);
  if (!time || !picked.isValid()) return;
  time->Hour() = picked.hour();
  time->Minute() = picked.minute();
  remembered_->setText(0, U(TimeEventText(*time)));
}

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
  // A key in the picker re-remembers the current time node, so typing edits what is selected now.
  if (watched == Time && event->type() == QEvent::KeyPress && IsTimeNode(EvSelect->currentItem()))
    remembered_ = EvSelect->currentItem();
  // A click leaves only a cursor in the picker, where a digit would make "001" and be refused:
  // the section under it is selected once the click has placed the cursor.
  if ((watched == Time && event->type() == QEvent::FocusIn) ||
      (watched != Time && event->type() == QEvent::MouseButtonRelease))
    QMetaObject::invokeMethod(this, &TForm4::SelectTypedSection, Qt::QueuedConnection);
  // The event is never consumed.
  return QDialog::eventFilter(watched, event);
}

void TForm4::SelectTypedSection() {
  // The queued call may run after focus has left the picker; then nothing is selected.
  if (!Time->hasFocus()) return;
  const QDateTimeEdit::Section section = Time->currentSection();
  // With no section at the cursor, the hour is selected.
  Time->setSelectedSection(section == QDateTimeEdit::NoSection ? QDateTimeEdit::HourSection : section);
}

void TForm4::TimeMenuPopup(const QPoint& pos) {
  // A right-click on a node selects it first; on empty space the current node stays.
  if (QTreeWidgetItem* hit = EvSelect->itemAt(pos)) EvSelect->setCurrentItem(hit);
  QTreeWidgetItem* node = EvSelect->currentItem();
  TimeMenu->clear();
  // Without a current node the menu is cleared and not shown.
  if (!node) return;
  const QString add = U("Добавить время срабатывания");
  std::vector<PopupItem> items;
  if (IsTimeNode(node)) {
    items = {{add, [this] { AddEventTime(); }},
             {QStringLiteral("-"), {}},
             {node->text(0) + U(": Удалить"), [this] { DelEventTime(); }}};
  } else {
    // Adding and deleting whole events are listed but passed false with no action.
    items = {{add, [this] { AddEventTime(); }, node->data(0, kDefinedRole).toBool()},
             {U("Добавить событие"), {}, false},
             {QStringLiteral("-"), {}},
             {node->text(0) + U(": Очистить"), [this] { ClrTimeEvent(); }},
             {node->text(0) + U(": Удалить событие"), {}, false}};
  }
  ShowPopupMenu(*TimeMenu, items, EvSelect->viewport()->mapToGlobal(pos));
}

// A daily 00:00 time for the selected event (or the event of the selected time), selected.
void TForm4::AddEventTime() {
  QTreeWidgetItem* node = EvSelect->currentItem();
  // On a time node the time is added to its parent's event.
  QTreeWidgetItem* eventNode = IsTimeNode(node) ? node->parent() : node;
  if (!eventNode || !eventNode->data(0, kDefinedRole).toBool()) return;
  const TimeEventRec time = NewTimeEvent(eventNode->data(0, kEventRole).toInt());
  // Appended at the list's end, matching the node appended as last child, so positions and records
  // stay aligned.
  context_.Config.TimeEventList.push_back(time);
  auto* added = new QTreeWidgetItem(eventNode, {U(TimeEventText(time))});
  eventNode->setExpanded(true);
  // Making it current runs EvSelectChange, which fills the pickers and remembers it.
  EvSelect->setCurrentItem(added);
  emit TimeEventsChanged();
}

void TForm4::DelEventTime() {
  QTreeWidgetItem* node = EvSelect->currentItem();
  TimeEventRec* time = TimeOf(node);
  if (!time) return;
  auto& times = context_.Config.TimeEventList;
  // The record's index is its distance from the vector's start.
  times.erase(times.begin() + (time - times.data()));
  // Forgotten before its node is deleted.
  if (remembered_ == node) remembered_ = nullptr;
  delete node;
  // Called explicitly so the pickers follow whichever node is now current, or disable when none is
  // a time node.
  EvSelectChange(EvSelect->currentItem());
  emit TimeEventsChanged();
}

void TForm4::ClrTimeEvent() {
  QTreeWidgetItem* node = EvSelect->currentItem();
  if (!node || IsTimeNode(node)) return;
  // Works on error nodes too, since they keep their event number.
  ClearTimesOf(context_.Config.TimeEventList, node->data(0, kEventRole).toInt());
  // The whole tree is rebuilt rather than removing the children one by one.
  Prepare();
}

}  // namespace zv
