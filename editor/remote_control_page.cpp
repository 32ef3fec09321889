/*
 * Builds the remote control page. The tree has a commands root and a phone parameters root, whose
 * children are the records of RemoteCommandList and PhoneParamList. Selecting a child runs
 * RemCtrlChange, which fills Panel5 from the record: RemFhone's ticks from the record's PhoneMask,
 * the password for commands, and, on the call control item, the current phone's mode through
 * RefreshModeControls. The handlers write each change back to the record or to RemoteCtrlModes at
 * once. The right column holds nine NumberEdit-bound phone edits whose key presses pass through
 * Edit19KeyPress first, plus two service flags.
 */
#include "editor/remote_control_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/flag_boxes.h"
#include "editor/number_edit.h"
#include "editor/qt_text.h"
#include "model/general_rules.h"
#include "model/page_texts.h"
#include "model/remote_rules.h"

namespace zv {

namespace {

// Top-level indices, in the order BuildTree adds the roots.
constexpr int kCommandsRoot = 0, kPhoneParamsRoot = 1;
// ComboBox26 shows users 1..kUsers, so entry n-1 stands for user n.
constexpr int kUsers = 32;

// A record beyond the named entries gets the spare caption plus its 1-based number. For example,
// with two names, i = 3 gives spare + "4".
QString ChildName(const std::vector<NamedEntry>& entries, size_t i, const char* spare) {
  if (i < entries.size()) return FromCp1251(entries[i].Name);
  return U(spare) + QString::number(i + 1);  // a record the defaults file does not name
}

}  // namespace

RemoteControlPage::RemoteControlPage(EditorContext& context, QWidget* parent)
    : EditorPage(context, "TabSheet9", "Управление", parent) {
  RemCtrl = Named(new QTreeWidget(this), "RemCtrl");
  RemCtrl->setHeaderHidden(true);
  RemCtrl->setEditTriggers(QAbstractItemView::NoEditTriggers);
  RemCtrl->setSelectionMode(QAbstractItemView::SingleSelection);
  // A right click selects the item under the mouse, as a left click does.
  RemCtrl->viewport()->installEventFilter(this);

  Panel5 = Named(new QFrame(this), "Panel5");
  Panel5->setFrameShape(QFrame::StyledPanel);
  Label48 = Named(new QLabel(Panel5), "Label48");
  Label48->setWordWrap(true);
  RemFhone = Named(new QListWidget(Panel5), "RemFhone");
  for (int p = 1; p <= kWorkPhones; ++p) {
    auto* item = new QListWidgetItem(U(PhoneItemText(p)), RemFhone);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // The height fits exactly kWorkPhones rows plus both frames, so the list does not need to
  // scroll.
  RemFhone->setFixedHeight(RemFhone->sizeHintForRow(0) * kWorkPhones + 2 * RemFhone->frameWidth() + 4);
  Label47 = Named(new QLabel(U(remote_text::kPassword), Panel5), "Label47");
  Edit20 = Named(new QLineEdit(Panel5), "Edit20");
  LimitTyping(Edit20, kCommandPasswordMax, IsCommandPasswordChar);
  Label40 = Named(new QLabel(U(remote_text::kWorkPhone).trimmed(), Panel5), "Label40");
  ComboBox25 = Named(new QComboBox(Panel5), "ComboBox25");
  ComboBox25->addItems(Items(remote_text::kModeItems));
  Label38 = Named(new QLabel(U(remote_text::kUser), Panel5), "Label38");
  ComboBox26 = Named(new QComboBox(Panel5), "ComboBox26");
  for (int n = 1; n <= kUsers; ++n) ComboBox26->addItem(QString::number(n));

  auto* panel = new QGridLayout(Panel5);
  panel->addWidget(Label48, 0, 0, 1, 2);
  panel->addWidget(RemFhone, 1, 0, 1, 2);
  panel->addWidget(Label47, 2, 0, 1, 2);
  panel->addWidget(Edit20, 3, 0, 1, 2);
  panel->addWidget(Label40, 4, 0);
  panel->addWidget(ComboBox25, 4, 1);
  panel->addWidget(Label38, 5, 0);
  panel->addWidget(ComboBox26, 5, 1);
  panel->setRowStretch(6, 1);
  Panel5->setVisible(false);

  GroupBox3 = Named(new QGroupBox(U(remote_text::kWorkPhones), this), "GroupBox3");
  auto* phones = new QGridLayout(GroupBox3);
  const char* names[] = {"Edit12", "Edit13", "Edit14", "Edit15", "Edit16",
                         "Edit17", "Edit18", "Edit19", "Edit27"};
  // The first kWorkPhones edits are work phones, labelled in the left column. The rest take the
  // USSD forward caption spanning both columns, with the edit on the row below.
  for (int i = 0; i < 9; ++i) {
    QLineEdit* edit = Named(new QLineEdit(GroupBox3), names[i]);
    phoneEdits_[size_t(i)] = edit;
    const QString label =
        i < kWorkPhones ? U(remote_text::kWorkPhone) + QString::number(i + 1) : U(remote_text::kUssdForward);
    if (i < kWorkPhones) {
      phones->addWidget(new QLabel(label, GroupBox3), i, 0);
      phones->addWidget(edit, i, 1);
    } else {
      phones->addWidget(new QLabel(label, GroupBox3), i, 0, 1, 2);
      phones->addWidget(edit, i + 1, 0, 1, 2);
    }
    // Config() is called each time the field is needed, so the edit follows a replaced
    // configuration instead of keeping an old address.
    auto field = [this, i]() -> std::string* {
      return i < kWorkPhones ? &Config().WorkPhones[size_t(i)] : &Config().UssdForwardNumber;
    };
    NumberEdit* number = NumberEdit::Attach(edit, {field, {}, {}}, false);
    numbers_[size_t(i)] = number;
    // Key presses in every phone edit go to eventFilter and then to Edit19KeyPress.
    edit->installEventFilter(this);
  }
  Edit12 = phoneEdits_[0], Edit13 = phoneEdits_[1], Edit14 = phoneEdits_[2];
  Edit15 = phoneEdits_[3], Edit16 = phoneEdits_[4], Edit17 = phoneEdits_[5];
  Edit18 = phoneEdits_[6], Edit19 = phoneEdits_[7], Edit27 = phoneEdits_[8];

  using remote_text::kServiceFlags;
  CheckBox44 = Named(new QCheckBox(U(kServiceFlags[0].Caption), this), "CheckBox44");
  CheckBox45 = Named(new QCheckBox(U(kServiceFlags[1].Caption), this), "CheckBox45");
  // The two boxes are bound through bind_, which FillAll redraws on every show.
  BindServiceFlag(bind_, CheckBox44, Config(), kServiceFlags[0].Bit);
  BindServiceFlag(bind_, CheckBox45, Config(), kServiceFlags[1].Bit);

  auto* left = new QVBoxLayout;
  left->addWidget(RemCtrl, 1);
  auto* middle = new QVBoxLayout;
  middle->addWidget(Panel5);
  middle->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(GroupBox3);
  right->addWidget(CheckBox44);
  right->addWidget(CheckBox45);
  right->addStretch();
  auto* page = new QHBoxLayout(this);
  page->addLayout(left, 3);
  page->addLayout(middle, 2);
  page->addLayout(right, 2);

  connect(RemCtrl, &QTreeWidget::itemSelectionChanged, this, &RemoteControlPage::RemCtrlChange);
  connect(RemFhone, &QListWidget::itemChanged, this, &RemoteControlPage::RemFhoneClickCheck);
  connect(RemFhone, &QListWidget::currentRowChanged, this, &RemoteControlPage::RemFhoneClick);
  connect(Edit20, &QLineEdit::textEdited, this, &RemoteControlPage::Edit20Change);
  connect(ComboBox25, &QComboBox::activated, this, &RemoteControlPage::ComboBox25Change);
  connect(ComboBox26, &QComboBox::activated, this, &RemoteControlPage::ComboBox26Change);
}

// The tree follows the defaults file's entries (rebuilt with every replaced configuration);
// lists longer than the entries (older files) show their extra records as extra children.
void RemoteControlPage::BuildTree() {
  // The old selection is kept as indices so the same position can be reselected in the new tree.
  // The blocker lasts to the end, reselection included, so RemCtrlChange does not run here;
  // Refresh calls it afterwards.
  const Selection was = Selected();
  QSignalBlocker blocker(RemCtrl);
  RemCtrl->clear();
  auto root = [this](const char* caption, const std::vector<NamedEntry>& entries, size_t records,
                     const char* spare) {
    auto* item = new QTreeWidgetItem(RemCtrl, {U(caption)});
    // Uses the larger of the name count and the record count. Every record gets a child, and names
    // beyond the records still show, though SelectedRecord gives null for them.
    for (size_t i = 0; i < std::max(entries.size(), records); ++i)
      new QTreeWidgetItem(item, {ChildName(entries, i, spare)});
    item->setExpanded(true);
    return item;
  };
  QTreeWidgetItem* roots[] = {
      root(remote_text::kCommands, Config().RemoteCommandEntries, Config().RemoteCommandList.size(),
           remote_text::kSpareCommand),
      root(remote_text::kPhoneParams, Config().PhoneParamEntries, Config().PhoneParamList.size(),
           remote_text::kSpareParam)};
  QTreeWidgetItem* reselect = nullptr;
  if (was.Root >= 0)
    reselect = was.Child < 0 ? roots[was.Root] : roots[was.Root]->child(was.Child);
  if (reselect) RemCtrl->setCurrentItem(reselect);
}

void RemoteControlPage::Refresh() {
  BuildTree();
  RemCtrlChange();  // the panel shows the reselected item of the new configuration, or hides
  TabSheet9Show();
}

void RemoteControlPage::Shown() { TabSheet9Show(); }

void RemoteControlPage::TabSheet9Show() {
  // Redraws the nine numbers and the two flags from the configuration.
  for (NumberEdit* number : numbers_) number->Show();
  bind_.FillAll();
}

RemoteControlPage::Selection RemoteControlPage::Selected() const {
  const QList<QTreeWidgetItem*> items = RemCtrl->selectedItems();
  if (items.isEmpty()) return {};
  QTreeWidgetItem* item = items.front();
  // A root yields Child -1; a child yields its root's index and its own position.
  if (!item->parent()) return {RemCtrl->indexOfTopLevelItem(item), -1};
  return {RemCtrl->indexOfTopLevelItem(item->parent()), item->parent()->indexOfChild(item)};
}

RemoteCtrlRec* RemoteControlPage::SelectedRecord() {
  const Selection s = Selected();
  if (s.Child < 0) return nullptr;
  // The root picks the list and the child index is the record index. A child past the list gives
  // null.
  auto& list = s.Root == kCommandsRoot ? Config().RemoteCommandList : Config().PhoneParamList;
  return size_t(s.Child) < list.size() ? &list[size_t(s.Child)] : nullptr;
}

bool RemoteControlPage::OnCallControlItem() const {
  const Selection s = Selected();
  return s.Root == kPhoneParamsRoot && s.Child == kCallControlItem;
}

void RemoteControlPage::RemCtrlChange() {
  const Selection s = Selected();
  RemoteCtrlRec* record = SelectedRecord();
  if (!record) {  // a root, nothing selected, or an item without a record
    Panel5->setVisible(false);
    return;
  }
  {
    QSignalBlocker blocker(RemFhone);
    for (int p = 0; p < kWorkPhones; ++p) {
      QListWidgetItem* item = RemFhone->item(p);
      // Phone p (counting from 0) is bit 0x80 >> p of the mask. For example, p = 2 tests 0x20.
      const bool checked = record->PhoneMask() & (0x80 >> p);
      item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
      // The phone's mode is added to its text only for ticked phones on the call control item.
      item->setText(checked && OnCallControlItem()
                        ? U(PhoneItemText(p + 1, Config().RemoteCtrlModes[size_t(p)]))
                        : U(PhoneItemText(p + 1)));
    }
  }
  const QString name = RemCtrl->selectedItems().front()->text(0);
  const bool command = s.Root == kCommandsRoot;
  if (command) {
    Label48->setText(U(remote_text::kBindingOf) + name + U(remote_text::kBindingTo));
    Label47->setText(U(remote_text::kPasswordFor) + name);
  } else {
    Label48->setText(name);
  }
  RefreshModeControls();
  // Commands show their password in Edit20; the edit is hidden for phone parameters.
  ShowText(Edit20, FromCp1251(record->Name));
  Label47->setVisible(command);
  Edit20->setVisible(command);
  Panel5->setVisible(true);
}

void RemoteControlPage::RefreshModeControls() {
  const bool modes = OnCallControlItem();
  Label40->setVisible(modes);
  ComboBox25->setVisible(modes);
  // The user controls are hidden first and shown below only for a phone whose mode is not manual
  // start.
  Label38->setVisible(false);
  ComboBox26->setVisible(false);
  if (!modes) return;
  const int p = RemFhone->currentRow();
  RemoteCtrlRec* record = SelectedRecord();
  // With no current phone or no record, the mode controls are disabled and show no entry.
  if (p < 0 || p >= kWorkPhones || !record) {
    ComboBox25->setEnabled(false);
    ComboBox26->setEnabled(false);
    ShowIndex(ComboBox25, -1);
    return;
  }
  const uint8_t mode = Config().RemoteCtrlModes[size_t(p)];
  Label40->setText(U(remote_text::kWorkPhone) + QString::number(p + 1));
  // The user bits of the mode select ComboBox26's entry directly.
  ShowIndex(ComboBox26, mode & kModeUserMask);
  ShowIndex(ComboBox25, RunsManualStart(mode) ? 0 : 1);
  Label38->setVisible(!RunsManualStart(mode));
  ComboBox26->setVisible(!RunsManualStart(mode));
  const bool checked = record->PhoneMask() & (0x80 >> p);
  // Modes can be changed only for phones ticked for this record.
  ComboBox25->setEnabled(checked);
  ComboBox26->setEnabled(checked);
}

void RemoteControlPage::RemFhoneClickCheck(QListWidgetItem* item) {
  RemoteCtrlRec* record = SelectedRecord();
  const int p = RemFhone->row(item);
  if (!record || p < 0 || p >= kWorkPhones) return;
  // For example, ticking p = 0 on mask 0x20 gives 0xA0, and unticking it gives 0x20 again.
  const int bit = 0x80 >> p;
  record->PhoneMask() = item->checkState() == Qt::Checked ? (record->PhoneMask() | bit)
                                                          : (record->PhoneMask() & ~bit);
  RefreshModeControls();
}

void RemoteControlPage::RemFhoneClick() { RefreshModeControls(); }

void RemoteControlPage::Edit20Change(const QString& text) {
  const Selection s = Selected();
  RemoteCtrlRec* record = SelectedRecord();
  const std::optional<std::string> bytes = ToCp1251(text);
  // Text that Windows-1251 cannot hold is not stored, so the record keeps its old name. Only
  // command records take a password.
  if (s.Root != kCommandsRoot || !record || !bytes) return;
  record->Name = *bytes;
}

void RemoteControlPage::ComboBox25Change(int index) {
  const int p = RemFhone->currentRow();
  if (!OnCallControlItem() || p < 0 || p >= kWorkPhones || index < 0) return;
  uint8_t& mode = Config().RemoteCtrlModes[size_t(p)];
  // Entry 0 means manual start; any other entry turns it off.
  mode = WithManualStart(mode, index == 0);
  {
    // Blocked so that the text change does not reach RemFhoneClickCheck through itemChanged.
    QSignalBlocker blocker(RemFhone);
    RemFhone->item(p)->setText(U(PhoneItemText(p + 1, mode)));
  }
  RefreshModeControls();
}

void RemoteControlPage::ComboBox26Change(int index) {
  const int p = RemFhone->currentRow();
  if (!OnCallControlItem() || p < 0 || p >= kWorkPhones || index < 0) return;
  uint8_t& mode = Config().RemoteCtrlModes[size_t(p)];
  // The entry's index is stored as the user index.
  mode = WithUserIndex(mode, index);
}

// Edit19KeyPress, for all nine phone edits: "?" makes "???", a number key typed over "???"
// starts a new number.
bool RemoteControlPage::Edit19KeyPress(QLineEdit* edit, NumberEdit* number, const QString& key) {
  // Returning true swallows the key. A character that Windows-1251 cannot hold, or that is not a
  // single byte, is refused.
  const std::optional<std::string> bytes = ToCp1251(key);
  if (!bytes || bytes->size() != 1) return true;
  QString kept = edit->text();  // what stays besides the typed character
  // The selected text is removed because the typed character replaces it.
  if (edit->hasSelectedText()) kept.remove(edit->selectionStart(), edit->selectedText().size());
  // Text already in the edit that cannot be converted is classified as empty.
  const std::string keptBytes = ToCp1251(kept).value_or("");
  switch (ClassifyWorkPhoneKey(keptBytes, bytes->front(), kNumberEditLimit)) {
    case WorkPhoneKey::Accept:
      return false;
    case WorkPhoneKey::ClearThenAccept:
      edit->clear();
      return false;
    case WorkPhoneKey::AnyNumber:
      edit->setText(QStringLiteral("???"));
      edit->setModified(true);
      number->Store(edit->text());
      return true;
    case WorkPhoneKey::Refuse:
      return true;
  }
  return true;
}

bool RemoteControlPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    for (size_t i = 0; i < phoneEdits_.size(); ++i) {
      if (watched != phoneEdits_[i]) continue;
      auto* key = static_cast<QKeyEvent*>(event);
      const QString text = key->text();
      // Returning false lets the edit handle empty, non-printing and Ctrl keys itself.
      if (text.isEmpty() || !text.at(0).isPrint() || (key->modifiers() & Qt::ControlModifier))
        return false;  // editing and shortcut keys
      return Edit19KeyPress(phoneEdits_[i], numbers_[i], text);
    }
  }
  if (watched == RemCtrl->viewport() && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    // Selects the item under a right click. The event still goes on to the base filter.
    if (QTreeWidgetItem* item =
            RemCtrl->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
      RemCtrl->setCurrentItem(item);
  }
  return EditorPage::eventFilter(watched, event);
}

}  // namespace zv
