/*
 * A non-modal editor for the SMS templates held in the configuration's lists. The tree shows three
 * sections: substrings, the header and messages. Each is a bold section row followed by template
 * rows whose item data carry the section and a 1-based index. section_ and index_ remember the
 * selection, with index 0 meaning the section row. RebuildSmsList refills the tree from the
 * configuration and reselects the remembered row. SmsSelectItem reads the selection back and loads
 * Edit1 and the two previews, and Edit1Change writes each typed text straight into the selected
 * record. Adding and deleting change the lists, rebuild the tree and refresh an open event
 * parameters dialog.
 */
#include "editor/sms_editor_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/bind.h"
#include "editor/dialog_set.h"
#include "editor/event_params_dialog.h"
#include "editor/qt_text.h"
#include "model/sms_editing.h"
#include "model/sms_template.h"

namespace zv {
namespace {

// Both roles are stored on column 0 of every row.
constexpr int kSectionRole = Qt::UserRole;
constexpr int kIndexRole = Qt::UserRole + 1;
constexpr int kRowOffsetFromTop = 140;  // a reselected row sits about this far below the top
constexpr int kMaxTemplateInput = int(kMaxTemplateLength) - 1;

// relative 0 gives the text for a new event and 1 the text for its restoration, matching the two
// preview columns.
QString Expansion(const std::string& text, int relative, const Configuration& c) {
  return FromCp1251(ExpandTemplate(text, relative, c));
}

}  // namespace

TForm7::TForm7(EditorContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("Form7"));
  setWindowTitle(U("Sms"));
  setModal(false);

  Sms = Named(new QTreeWidget(this), "Sms");
  Sms->setColumnCount(3);
  Sms->setHeaderLabels({U("Строки"), U("Новое событие"), U("Восстановление")});
  Sms->setRootIsDecorated(false);
  Sms->setSelectionBehavior(QAbstractItemView::SelectRows);
  Sms->setSelectionMode(QAbstractItemView::SingleSelection);
  Sms->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Per-pixel scrolling lets RebuildSmsList move the view by kRowOffsetFromTop pixels and not by
  // whole rows.
  Sms->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  Sms->header()->resizeSection(0, 260);
  Sms->header()->resizeSection(1, 230);

  Edit1 = Named(new QLineEdit(this), "Edit1");
  Edit1->setMaxLength(kMaxTemplateInput);  // longer templates are not compiled by the device
  RefuseOutsideCp1251(Edit1);
  Edit2 = Named(new QLineEdit(this), "Edit2");
  Edit3 = Named(new QLineEdit(this), "Edit3");
  // The previews only show expansions and are never edited.
  Edit2->setEnabled(false);
  Edit3->setEnabled(false);
  Label1 = Named(new QLabel(QStringLiteral("0:160"), this), "Label1");
  Label2 = Named(new QLabel(QStringLiteral("0:160"), this), "Label2");
  for (QLabel* counter : {Label1, Label2}) counter->setMinimumWidth(60);

  Button1 = Named(new QPushButton(U("Добавить Sms"), this), "Button1");
  Button3 = Named(new QPushButton(U("Добавить подстроку"), this), "Button3");
  Button2 = Named(new QPushButton(U("Удалить строку"), this), "Button2");
  Button4 = Named(new QPushButton(U("Обновить"), this), "Button4");
  Button2->setEnabled(false);
  // With auto-default off, Enter typed in Edit1 does not press one of these buttons.
  for (QPushButton* button : {Button1, Button2, Button3, Button4}) button->setAutoDefault(false);

  auto* previews = new QGridLayout;
  previews->addWidget(Edit2, 0, 0);
  previews->addWidget(Label1, 0, 1);
  previews->addWidget(Edit3, 1, 0);
  previews->addWidget(Label2, 1, 1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {Button1, Button3, Button2, Button4}) buttons->addWidget(button);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Sms, 1);
  layout->addWidget(Edit1);
  layout->addLayout(previews);
  layout->addLayout(buttons);
  resize(760, 520);

  connect(Sms, &QTreeWidget::itemSelectionChanged, this, &TForm7::SmsSelectItem);
  // textEdited fires only on user edits, so the ShowText calls that load a record do not write it
  // back.
  connect(Edit1, &QLineEdit::textEdited, this, &TForm7::Edit1Change);
  connect(Button1, &QPushButton::clicked, this, &TForm7::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm7::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm7::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TForm7::Button4Click);
}

void TForm7::ShowEditor() {
  RebuildSmsList();
  show();
  raise();
  activateWindow();
}

void TForm7::OpenOnMessage(int index) {
  // The selection is set first, so the rebuild clamps it and reselects that message.
  section_ = kMessages;
  index_ = index;
  ShowEditor();
}

void TForm7::ListsReplaced() {
  // The selection is clamped even while hidden, so later Record calls stay within the new lists.
  ClampSelection();
  if (isVisible()) RebuildSmsList();
  RefreshEventDialog();
}

std::vector<SmsStringRec>* TForm7::ListOf(int section) const {
  Configuration& c = context_.Config;
  switch (section) {
    case kSubstrings: return &c.SmsSubstringList;
    case kHeader: return &c.SmsProfileList;
    case kMessages: return &c.SmsMessageList;
    default: return nullptr;
  }
}

SmsStringRec* TForm7::Record(int section, int index) const {
  std::vector<SmsStringRec>* list = ListOf(section);
  if (!list || index < 1) return nullptr;
  // The header section has one row: entry 6 of the profile list, when the list holds it.
  const size_t position = section == kHeader ? (index == 1 ? kSmsHeaderProfile : list->size())
                                             : size_t(index - 1);
  return position < list->size() ? &(*list)[position] : nullptr;
}

void TForm7::ClampSelection() {
  // An out-of-range section falls back to substrings.
  if (section_ < kSubstrings || section_ > kMessages) section_ = kSubstrings;
  // The header has 0 or 1 rows. With 5 messages, index_ is clamped to 0..5.
  const int rows = section_ == kHeader ? (Record(kHeader, 1) ? 1 : 0) : int(ListOf(section_)->size());
  index_ = std::clamp(index_, 0, rows);
}

QTreeWidgetItem* TForm7::AddSectionRow(int section, const char* caption) {
  auto* row = new QTreeWidgetItem(Sms, {U(caption)});
  QFont bold = row->font(0);
  bold.setBold(true);
  row->setFont(0, bold);
  row->setData(0, kSectionRole, section);
  // Index 0 marks a section row, which Record turns into nullptr.
  row->setData(0, kIndexRole, 0);
  return row;
}

QTreeWidgetItem* TForm7::AddTemplateRow(int section, int index, const SmsStringRec& rec) {
  auto* row = new QTreeWidgetItem(Sms);
  SetRowTexts(row, section, index, rec.Name);
  return row;
}

void TForm7::SetRowTexts(QTreeWidgetItem* row, int section, int index, const std::string& text) {
  const Configuration& c = context_.Config;
  QString caption = FromCp1251(text);
  // Substring rows carry their number: substring 3 reads "3: " followed by its text.
  if (section == kSubstrings) caption = QStringLiteral("%1: ").arg(index) + caption;
  row->setText(0, caption);
  row->setText(1, Expansion(text, 0, c));
  row->setText(2, Expansion(text, 1, c));
  row->setData(0, kSectionRole, section);
  row->setData(0, kIndexRole, index);
}

void TForm7::RebuildSmsList() {
  ClampSelection();
  const Configuration& c = context_.Config;
  QTreeWidgetItem* selected = nullptr;
  // This records the row that matches the remembered selection while the tree is built.
  auto remember = [&](QTreeWidgetItem* row, int section, int index) {
    if (section == section_ && index == index_) selected = row;
  };
  {
    // Without blocking, clear() would emit a selection change, and SmsSelectItem would reset
    // index_ to 0 before the old row could be found.
    const QSignalBlocker block(Sms);
    Sms->clear();
    remember(AddSectionRow(kSubstrings, "Подстроки Sms сообщений"), kSubstrings, 0);
    for (size_t i = 0; i < c.SmsSubstringList.size(); ++i)
      remember(AddTemplateRow(kSubstrings, int(i + 1), c.SmsSubstringList[i]), kSubstrings, int(i + 1));
    remember(AddSectionRow(kHeader, "Заголовок Sms сообщения"), kHeader, 0);
    if (const SmsStringRec* header = Record(kHeader, 1))
      remember(AddTemplateRow(kHeader, 1, *header), kHeader, 1);
    remember(AddSectionRow(kMessages, "Sms сообщения"), kMessages, 0);
    for (size_t i = 0; i < c.SmsMessageList.size(); ++i)
      remember(AddTemplateRow(kMessages, int(i + 1), c.SmsMessageList[i]), kMessages, int(i + 1));
    if (index_ == 0) selected = nullptr;  // a section row is not reselected
    if (selected) {
      Sms->setCurrentItem(selected);
      selected->setSelected(true);
    }
  }
  // Scrolling happens after the blocker is gone. The selected row is put at the top, then the view
  // moves back up so the row sits lower; the scroll bar stops at 0 near the start of the list.
  if (selected) {
    Sms->scrollToItem(selected, QAbstractItemView::PositionAtTop);
    QScrollBar* bar = Sms->verticalScrollBar();
    bar->setValue(bar->value() - kRowOffsetFromTop);
  }
  // Called by hand, because the selection signals were blocked during the rebuild.
  SmsSelectItem();
}

void TForm7::SmsSelectItem() {
  const QList<QTreeWidgetItem*> rows = Sms->selectedItems();
  if (!rows.isEmpty()) {
    section_ = rows.first()->data(0, kSectionRole).toInt();
    index_ = rows.first()->data(0, kIndexRole).toInt();
  } else {
    // With nothing selected, the section is kept but the index points at its section row.
    index_ = 0;
  }
  const SmsStringRec* rec = Record(section_, index_);
  // Section rows and indexes past a list's end clear the edits and disable deletion.
  if (!rec) {
    ClearEdits();
    return;
  }
  ShowText(Edit1, FromCp1251(rec->Name));
  ShowPreviews(rec->Name);
  // The header row can be edited but never deleted.
  Button2->setEnabled(section_ != kHeader);
}

void TForm7::ClearEdits() {
  ShowText(Edit1, QString());
  Edit2->clear();
  Edit3->clear();
  ShowCounter(Label1, {});
  ShowCounter(Label2, {});
  Button2->setEnabled(false);
}

void TForm7::ShowPreviews(const std::string& text) {
  const Configuration& c = context_.Config;
  const std::string newEvent = ExpandTemplate(text, 0, c), restore = ExpandTemplate(text, 1, c);
  Edit2->setText(FromCp1251(newEvent));
  Edit3->setText(FromCp1251(restore));
  ShowCounter(Label1, newEvent);
  ShowCounter(Label2, restore);
}

// A text over its limit is not sent whole: its counter turns red.
void TForm7::ShowCounter(QLabel* counter, const std::string& expansion) {
  counter->setText(U(SmsLengthCounter(expansion)));
  QPalette palette = counter->palette();
  // A text within the limit gets the normal text colour of the application palette, which undoes
  // an earlier red.
  palette.setColor(QPalette::WindowText, SmsTooLong(expansion)
                                             ? QColor(Qt::red)
                                             : QApplication::palette(counter).color(QPalette::WindowText));
  counter->setPalette(palette);
}

void TForm7::ShowRefused() { ShowPreviews(kTemplateErrorText); }

void TForm7::Edit1Change(const QString& typed) {
  SmsStringRec* rec = Record(section_, index_);
  const std::optional<std::string> text = ToCp1251(typed);
  // Text that has no cp1251 form is not stored.
  if (!rec || !text) return;
  // A substring may not refer to itself or close a cycle of references. On refusal, Edit1 keeps
  // what was typed, but the previews show the error.
  if (section_ == kSubstrings && (SubstringRefersToItself(*text, index_, context_.Config) ||
                                  SubstringReferenceCycle(*text, index_, context_.Config))) {
    ShowRefused();  // the stored text stays as it was
    return;
  }
  rec->Name = *text;
  ShowPreviews(rec->Name);
  const QList<QTreeWidgetItem*> rows = Sms->selectedItems();
  // Only the selected row is rewritten; the tree is not rebuilt.
  if (!rows.isEmpty()) SetRowTexts(rows.first(), section_, index_, rec->Name);
}

bool TForm7::RoomForOneMore(int section) {
  const Configuration& c = context_.Config;
  std::string message;
  // At most one of the two limits applies, depending on the section.
  if (section == kMessages && c.SmsMessageList.size() >= kMaxSmsMessages)
    message = "Sms сообщений может быть не больше " + std::to_string(kMaxSmsMessages);
  if (section == kSubstrings && c.SmsSubstringList.size() >= kMaxSmsSubstrings)
    message = "Подстрок может быть не больше " + std::to_string(kMaxSmsSubstrings);
  if (message.empty()) return true;
  context_.Messages.Warning(message);
  return false;
}

void TForm7::Button1Click() {
  if (!RoomForOneMore(kMessages)) return;
  SmsStringRec rec;
  // The new message starts with Edit1's current text, or empty when it has no cp1251 form.
  rec.Name = ToCp1251(Edit1->text()).value_or(std::string());
  context_.Config.SmsMessageList.push_back(rec);
  section_ = kMessages;
  // The new message's 1-based index equals the new list size, so the rebuild selects it.
  index_ = int(context_.Config.SmsMessageList.size());
  RebuildSmsList();
  RefreshEventDialog();
}

void TForm7::Button3Click() {
  if (!RoomForOneMore(kSubstrings)) return;
  Configuration& c = context_.Config;
  SmsStringRec rec;
  rec.Name = ToCp1251(Edit1->text()).value_or(std::string());
  // The new substring's number is checked for cycles before it is appended, using the number it
  // will get.
  const int position = int(c.SmsSubstringList.size()) + 1;
  if (SubstringRefersToItself(rec.Name, position, c) ||
      SubstringReferenceCycle(rec.Name, position, c)) {
    ShowRefused();
    return;
  }
  c.SmsSubstringList.push_back(rec);
  section_ = kSubstrings;
  index_ = position;
  RebuildSmsList();
}

void TForm7::Button2Click() {
  // Section rows, past-end indexes and the header are never deleted.
  if (!Record(section_, index_) || section_ == kHeader) return;
  Configuration& c = context_.Config;
  if (section_ == kMessages) {
    DeleteSmsMessage(c, index_);
    c.Marks.EventsStale = true;  // the events' SMS column follows the renumbering
  } else {
    DeleteSmsSubstring(c, index_);
  }
  // The selection moves to the row that took the deleted one's place. Deleting message 5 of 5
  // selects message 4; deleting the only one selects the section row.
  index_ = std::min<int>(index_, int(ListOf(section_)->size()));
  RebuildSmsList();
  RefreshEventDialog();  // its message choices must never offer numbers of the old list
}

void TForm7::Button4Click() { RebuildSmsList(); }

void TForm7::RefreshEventDialog() {
  // Both the dialog set and its event dialog may be absent.
  if (context_.Dialogs && context_.Dialogs->Form2) context_.Dialogs->Form2->RefreshIfOpen();
}

void TForm7::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // An open event dialog shows the edited texts at once.
  if (!event->spontaneous()) RefreshEventDialog();
}

}  // namespace zv
