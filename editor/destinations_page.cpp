/*
 * Edits the configuration's destination list: a DestTree shows each destination as a root with its
 * phones as children, in the same order as the records, so a node's position is its index in
 * DestinationList or Phones. Selecting a node calls DestChange, which fills DestGroup and, for a
 * phone, FhoneGroup lying over it. Every editor handler finds its record again through Selected()
 * at the moment it runs, and does nothing when no valid node is current. Adding, deleting and
 * dragging change the record list and the tree together, so the two orders keep matching. When the
 * list is empty, one hint node stands in the tree and maps to no selection.
 */
#include "editor/destinations_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/dest_settings_dialog.h"
#include "editor/dest_tree.h"
#include "editor/dialog_set.h"
#include "editor/editable_combo.h"
#include "editor/popup_menu.h"
#include "editor/qt_text.h"
#include "model/destination_removal.h"
#include "model/destination_rules.h"
#include "model/page_texts.h"
#include "model/phone_rules.h"

namespace zv {
namespace {

// Text of the hint node shown only while the list is empty; NodeOf never yields a selection for
// it, because it returns nothing whenever the list is empty.
constexpr const char* kHintNode = "Правый клик";
// Applied to CheckBox19 only while the phone is usable and also switched off.
constexpr const char* kDisabledPhoneStyle = "QCheckBox { background-color: rgb(160, 160, 164); }";

// Flag checkboxes take their captions from the same rule tables that give their bits in
// BindHandlers, so each caption and its bit stay paired.
QCheckBox* FlagBox(const char* name, const char* caption, QWidget* parent) {
  return Named(new QCheckBox(U(caption), parent), name);
}

// The length limit and the refusal of characters outside Windows-1251 keep typed names
// convertible, though the handlers still check the result of ToCp1251.
QLineEdit* NameEdit(const char* name, QWidget* parent) {
  auto* edit = Named(new QLineEdit(parent), name);
  edit->setMaxLength(int(kMaxNameLength));  // one Windows-1251 byte per character
  RefuseOutsideCp1251(edit);
  return edit;
}

// A phone's number or prefix: at most 10 characters of the device's phone alphabet.
QLineEdit* DialEdit(const char* name, QWidget* parent) {
  // The predicate refuses any text that DialText cannot turn into a stored dial string, so an edit
  // is rejected rather than stored in part.
  auto* edit = Named(new QLineEdit(parent), name);
  edit->setMaxLength(int(kMaxDialLength));
  RefuseOutsideCp1251(edit, [](const QString& text) { return DialText(text.toStdU32String()).has_value(); });
  return edit;
}

// Items are added in table order, so an activated index is the position in that table, which the
// handlers pass to the rule functions.
QComboBox* DropDown(const char* name, QWidget* parent, std::span<const char* const> items) {
  auto* box = Named(new QComboBox(parent), name);
  box->addItems(Items(items));
  return box;
}

}  // namespace

// Both groups are built before the layout places them and before BindHandlers connects their
// widgets; they stay hidden until a node is selected.
DestinationsPage::DestinationsPage(EditorContext& context, QWidget* parent)
    : EditorPage(context, "TabSheet2", "Адресаты", parent) {
  Dest = Named(new DestTree(this), "Dest");
  BuildDestGroup();
  BuildFhoneGroup();

  auto* options = new QWidget(this);
  auto* stack = new QGridLayout(options);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->addWidget(DestGroup, 0, 0);
  stack->addWidget(FhoneGroup, 0, 0);  // lies over DestGroup while a phone is selected
  // The stretch row below keeps the groups at the top of the column.
  stack->setRowStretch(1, 1);
  auto* layout = new QHBoxLayout(this);
  // The tree takes two parts of the width and the options three.
  layout->addWidget(Dest, 2);
  layout->addWidget(options, 3);

  BindHandlers();
  DestGroup->hide();
  FhoneGroup->hide();
}

// Builds the destination editors; CheckBox15 gets the sixth flag but is laid out beside the
// delivery mode, since ShowDeliveryMode enables it only for mode 1.
void DestinationsPage::BuildDestGroup() {
  using namespace destination_text;
  DestGroup = Named(new QGroupBox(U("Настройки адресата:"), this), "DestGroup");
  Edit26 = NameEdit("Edit26", DestGroup);
  CheckBox11 = FlagBox("CheckBox11", kDestFlags[0].Caption, DestGroup);
  CheckBox12 = FlagBox("CheckBox12", kDestFlags[1].Caption, DestGroup);
  CheckBox13 = FlagBox("CheckBox13", kDestFlags[2].Caption, DestGroup);
  CheckBox14 = FlagBox("CheckBox14", kDestFlags[3].Caption, DestGroup);
  CheckBox16 = FlagBox("CheckBox16", kDestFlags[4].Caption, DestGroup);
  CheckBox15 = FlagBox("CheckBox15", kDestFlags[5].Caption, DestGroup);
  ComboBox7 = DropDown("ComboBox7", DestGroup, kDeliveryModeItems);
  Label31 = Named(new QLabel(U(kConfirmWait), DestGroup), "Label31");
  ComboBox21 = DropDown("ComboBox21", DestGroup, kConfirmWaitItems);
  ComboBox31 = DropDown("ComboBox31", DestGroup, kDeliveryLimitItems);

  auto* layout = new QVBoxLayout(DestGroup);
  layout->addWidget(new QLabel(U(kDestName), DestGroup));
  layout->addWidget(Edit26);
  // The first five flag boxes, in kDestFlags order except that CheckBox16 carries entry 4.
  for (QCheckBox* box : {CheckBox11, CheckBox12, CheckBox13, CheckBox14, CheckBox16}) layout->addWidget(box);
  layout->addWidget(new QLabel(U(kDeliveryMode), DestGroup));
  layout->addWidget(ComboBox7);
  layout->addWidget(CheckBox15);
  // Label and box share a row because ShowDeliveryMode hides or shows them together.
  auto* wait = new QHBoxLayout;
  wait->addWidget(Label31);
  wait->addWidget(ComboBox21);
  wait->addStretch();
  layout->addLayout(wait);
  layout->addWidget(new QLabel(U(kDeliveryLimit), DestGroup));
  layout->addWidget(ComboBox31);
  layout->addStretch();
}

// Builds the phone editors; the group fills its own background so that, raised in the shared grid
// cell, it covers DestGroup.
void DestinationsPage::BuildFhoneGroup() {
  using namespace destination_text;
  FhoneGroup = Named(new QGroupBox(U("Настройки телефона адресата:"), this), "FhoneGroup");
  FhoneGroup->setAutoFillBackground(true);
  Edit25 = NameEdit("Edit25", FhoneGroup);
  Edit5 = DialEdit("Edit5", FhoneGroup);
  Edit6 = DialEdit("Edit6", FhoneGroup);
  Edit7 = DialEdit("Edit7", FhoneGroup);
  ComboBox5 = DropDown("ComboBox5", FhoneGroup, kGsmFormatItems);
  ComboBox6 = DropDown("ComboBox6", FhoneGroup, destination_text::kLineFormatItems);
  auto* channel = new QGroupBox(U(kChannel), FhoneGroup);
  // RadioButton2 stands for the cellular bit and RadioButton1 for its absence.
  RadioButton2 = Named(new QRadioButton(U(kCellular), channel), "RadioButton2");
  RadioButton1 = Named(new QRadioButton(U(kWired), channel), "RadioButton1");
  auto* channelLayout = new QHBoxLayout(channel);
  channelLayout->addWidget(RadioButton2);
  channelLayout->addWidget(RadioButton1);
  channelLayout->addStretch();
  CheckBox17 = FlagBox("CheckBox17", kBusyDetection.Caption, FhoneGroup);
  CheckBox18 = FlagBox("CheckBox18", kOffHookWait.Caption, FhoneGroup);
  CheckBox19 = FlagBox("CheckBox19", kPhoneOff.Caption, FhoneGroup);
  // The phone-off box is shown bold.
  QFont bold = CheckBox19->font();
  bold.setBold(true);
  CheckBox19->setFont(bold);
  // Left empty here; FillVoiceRepeatList fills it from the general parameters.
  ComboBox8 = Named(new QComboBox(FhoneGroup), "ComboBox8");

  auto* layout = new QVBoxLayout(FhoneGroup);
  auto* fields = new QFormLayout;
  fields->addRow(U(kPhoneName), Edit25);
  fields->addRow(U(kDial), Edit5);
  fields->addRow(U(kGsmPrefix), Edit6);
  fields->addRow(U(kLinePrefix), Edit7);
  layout->addLayout(fields);
  layout->addWidget(channel);
  auto* formats = new QFormLayout;
  formats->addRow(U(kGsmFormat), ComboBox5);
  formats->addRow(U(kLineFormat), ComboBox6);
  layout->addLayout(formats);
  layout->addWidget(CheckBox17);
  layout->addWidget(CheckBox18);
  layout->addWidget(CheckBox19);
  layout->addWidget(new QLabel(U(kVoiceRepeats), FhoneGroup));
  layout->addWidget(ComboBox8, 0, Qt::AlignLeft);
  layout->addStretch();
}

// Routes the tree's questions and reports to the page's decisions and connects every editor.
// Handlers use textEdited and activated, which Qt emits only for user actions, so redisplaying a
// record with ShowText or ShowIndex does not write it back.
void DestinationsPage::BindHandlers() {
  Dest->AcceptsDrop = [this](QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
    return DestDragOver(dragged, target);
  };
  Dest->Dropped = [this](QTreeWidgetItem* dragged, QTreeWidgetItem* target) { DestEndDrag(dragged, target); };
  Dest->DragEnded = [this] { DragEnded(); };
  Dest->Edited = [this](QTreeWidgetItem* item, const QString& text) { DestEdited(item, text); };
  // Rebuilds and moves block the tree's signals, so this runs only for a selection the user or the
  // page makes outside those blocks.
  connect(Dest, &QTreeWidget::currentItemChanged, this, [this] { DestChange(); });
  connect(Dest, &QWidget::customContextMenuRequested, this, &DestinationsPage::DestContextPopup);

  // Destination options.
  connect(Edit26, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Text that cannot be converted leaves both the record and the tree node unchanged.
    const Selection s = Selected();
    const std::optional<std::string> name = ToCp1251(text);
    if (!s.Valid() || !name) return;
    Config().DestinationList[size_t(s.Dest)].Name = *name;
    // Keeps the node text the same as the stored name while typing.
    Dest->topLevelItem(s.Dest)->setText(0, text);
  });
  // Evaluated on each toggle, so the flags pointer belongs to whatever is selected then and may be
  // null.
  auto destFlags = [this] { return SelectedDestFlags(); };
  using destination_text::kDestFlags;
  bind_.Flag(CheckBox11, destFlags, kDestFlags[0].Bit);
  bind_.Flag(CheckBox12, destFlags, kDestFlags[1].Bit);
  bind_.Flag(CheckBox13, destFlags, kDestFlags[2].Bit);
  bind_.Flag(CheckBox14, destFlags, kDestFlags[3].Bit);
  bind_.Flag(CheckBox16, destFlags, kDestFlags[4].Bit);
  bind_.Flag(CheckBox15, destFlags, kDestFlags[5].Bit);
  // Stores the mode in the destination flags, then updates which controls the mode allows.
  connect(ComboBox7, &QComboBox::activated, this, [this](int mode) {
    uint8_t* flags = SelectedDestFlags();
    if (!flags || mode < 0) return;
    SetDeliveryMode(*flags, mode);
    ShowDeliveryMode(mode);
  });
  connect(ComboBox31, &QComboBox::activated, this, [this](int index) {
    // The list index is turned into the stored code by DeliveryLimitCode.
    if (DestinationRec* d = SelectedDestination(); d && index >= 0) d->SetDeliveryLimit(DeliveryLimitCode(index));
  });
  // ComboBox21 takes digits only; a finished entry is parsed by CommitConfirmWait, and Show
  // redisplays the stored value. context_.ComboEditing is shared with the other editable boxes and
  // reset by DragEnded and StoreDialText.
  EditableCombo::Behaviour wait;
  wait.Commit = [this](const QString& text) { CommitConfirmWait(text); };
  wait.Show = [this] { ShowConfirmWait(); };
  wait.AcceptsKey = EditableCombo::DigitKey;
  EditableCombo::Attach(ComboBox21, context_.ComboEditing, std::move(wait));

  // Phone options.
  connect(Edit25, &QLineEdit::textEdited, this, [this](const QString& text) {
    const Selection s = Selected();
    const std::optional<std::string> name = ToCp1251(text);
    // A non-negative Phone comes only from NodeOf's last return, after both bounds checks, so the
    // two indexes below are in range.
    if (s.Phone < 0 || !name) return;
    Config().DestinationList[size_t(s.Dest)].Phones[size_t(s.Phone)].Name = *name;
    Dest->topLevelItem(s.Dest)->child(s.Phone)->setText(0, text);
  });
  // Each dial field stores into its own PhoneRec member through a member pointer.
  connect(Edit5, &QLineEdit::textEdited, this, [this] { StoreDialText(Edit5, &PhoneRec::Dial); });
  connect(Edit6, &QLineEdit::textEdited, this, [this] { StoreDialText(Edit6, &PhoneRec::GsmPrefix); });
  connect(Edit7, &QLineEdit::textEdited, this, [this] { StoreDialText(Edit7, &PhoneRec::LinePrefix); });
  // Availability depends on these flags, so each toggle is followed by a recheck.
  auto phoneFlags = [this] { return SelectedPhoneFlags(); };
  auto recheck = [this] { CheckPhoneAvailability(); };
  bind_.Flag(CheckBox17, phoneFlags, destination_text::kBusyDetection.Bit, recheck);
  bind_.Flag(CheckBox18, phoneFlags, destination_text::kOffHookWait.Bit, recheck);
  bind_.Flag(CheckBox19, phoneFlags, destination_text::kPhoneOff.Bit, recheck);
  auto* channel = new QButtonGroup(this);
  channel->addButton(RadioButton2);
  channel->addButton(RadioButton1);
  // Only the cellular bit changes: set when RadioButton2 is checked, cleared otherwise.
  connect(channel, &QButtonGroup::buttonClicked, this, [this] {
    if (uint8_t* flags = SelectedPhoneFlags())
      *flags = RadioButton2->isChecked() ? uint8_t(*flags | destination_text::kCellularBit) : uint8_t(*flags & ~destination_text::kCellularBit);
  });
  connect(ComboBox5, &QComboBox::activated, this, [this](int index) {
    PhoneRec* phone = SelectedPhone();
    if (!phone || index < 0) return;
    // GSM formats go through GsmFormatCodeOf, while line formats below pass the index as it is.
    SetGsmFormat(*phone, GsmFormatCodeOf(index));
    ShowFormats(*phone);
    // Redisplays the formats, then recomputes availability, which depends on them.
    CheckPhoneAvailability();
  });
  connect(ComboBox6, &QComboBox::activated, this, [this](int index) {
    PhoneRec* phone = SelectedPhone();
    if (!phone || index < 0) return;
    SetLineFormat(*phone, index);
    ShowFormats(*phone);
    CheckPhoneAvailability();
  });
  // ComboBox8 offers the repeat counts; typing a number replaces the count of the entry that
  // was selected (a value shared by every phone choosing it).
  EditableCombo::Behaviour repeat;
  repeat.Commit = [this](const QString& text) { CommitVoiceRepeat(text); };
  // Showing the stored value ends any typing, so voiceEntry_ returns to 0.
  repeat.Show = [this] {
    voiceEntry_ = 0;
    ShowVoiceRepeat();
  };
  // Digits are accepted once typing has begun or while some entry is selected.
  repeat.AcceptsKey = [this](QChar key) { return key.isDigit() && (voiceEntry_ || ComboBox8->currentIndex() >= 0); };
  // Records the selected entry as index plus one, so 0 means no typing: index 2 gives voiceEntry_
  // 3 and returns 3; no selection (index -1) gives 0 and returns 1.
  repeat.StartValue = [this] {
    voiceEntry_ = ComboBox8->currentIndex() + 1;
    return std::max(voiceEntry_, 1);
  };
  EditableCombo::Attach(ComboBox8, context_.ComboEditing, std::move(repeat));
}

// --- Selection ---

DestinationsPage::Selection DestinationsPage::NodeOf(QTreeWidgetItem* item) const {
  // Turns a tree item into destination and phone indexes, checked against the record list; a
  // destination has Phone -1.
  const auto& list = context_.Config.DestinationList;
  if (!item || list.empty()) return {};  // nothing, or the hint node
  QTreeWidgetItem* parent = item->parent();
  // A root is its own destination; a phone uses its parent's position.
  const int dest = Dest->indexOfTopLevelItem(parent ? parent : item);
  if (dest < 0 || size_t(dest) >= list.size()) return {};
  // A root means the destination itself, with no phone.
  if (!parent) return {dest, -1};
  const int phone = parent->indexOfChild(item);
  if (phone < 0 || size_t(phone) >= list[size_t(dest)].Phones.size()) return {};
  return {dest, phone};
}

// The current tree item as indexes; everything that edits a record goes through this.
DestinationsPage::Selection DestinationsPage::Selected() const { return NodeOf(Dest->currentItem()); }

// The pointer is into the vector and is not kept, since adding a destination can reallocate the
// list.
DestinationRec* DestinationsPage::SelectedDestination() {
  const Selection s = Selected();
  return s.Valid() ? &Config().DestinationList[size_t(s.Dest)] : nullptr;
}

// Relies on a non-negative Phone only coming with both indexes in range.
PhoneRec* DestinationsPage::SelectedPhone() {
  const Selection s = Selected();
  return s.Phone >= 0 ? &Config().DestinationList[size_t(s.Dest)].Phones[size_t(s.Phone)] : nullptr;
}

// Points into the selected record's flags, or null when no destination is selected.
uint8_t* DestinationsPage::SelectedDestFlags() {
  DestinationRec* d = SelectedDestination();
  return d ? &d->DestFlags() : nullptr;
}

uint8_t* DestinationsPage::SelectedPhoneFlags() {
  PhoneRec* p = SelectedPhone();
  return p ? &p->PhoneFlags() : nullptr;
}

// --- Tree ---

void DestinationsPage::Refresh() {
  // Rebuilds the tree from the configuration and selects entry 0 in the repeat list.
  RebuildDestTree();
  FillVoiceRepeatList(0);
}

// Refills the editors for the current node without rebuilding the tree.
void DestinationsPage::Shown() {
  if (const Selection s = Selected(); s.Valid()) ShowDestSettings(s.Dest, s.Phone);
}

// Signals are blocked, so clearing and refilling do not call DestChange for each item; the groups
// are hidden here for that reason.
void DestinationsPage::RebuildDestTree() {
  DestGroup->hide();
  FhoneGroup->hide();
  const QSignalBlocker block(Dest);
  Dest->clear();
  for (const DestinationRec& d : Config().DestinationList) AddDestNode(d);
  if (Config().DestinationList.empty()) {
    // Selectable but neither editable nor draggable; with it current, the context menu offers only
    // adding a destination.
    auto* hint = new QTreeWidgetItem(Dest, {U(kHintNode)});
    hint->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  }
  // Still inside the blocker, so DestChange is not called and nothing shows.
  Dest->setCurrentItem(nullptr);
}

namespace {
// Destinations and phones alike: renamed in place, dragged, and dropped on.
constexpr Qt::ItemFlags kNodeFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable |
                                     Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;

// Appends at the end, matching a push_back onto Phones.
QTreeWidgetItem* AddPhoneNode(QTreeWidgetItem* root, const PhoneRec& phone) {
  auto* node = new QTreeWidgetItem(root, {FromCp1251(phone.Name)});
  node->setFlags(kNodeFlags);
  return node;
}
}  // namespace

// Adds children in record order, so each child's index is its index in Phones.
QTreeWidgetItem* DestinationsPage::AddDestNode(const DestinationRec& destination) {
  auto* root = new QTreeWidgetItem(Dest, {FromCp1251(destination.Name)});
  root->setFlags(kNodeFlags);
  for (const PhoneRec& phone : destination.Phones) AddPhoneNode(root, phone);
  root->setExpanded(true);
  return root;
}

// Shows the editors for a valid node; for none, or the hint node, both groups are hidden.
void DestinationsPage::DestChange() {
  const Selection s = Selected();
  if (s.Valid()) {
    ShowDestSettings(s.Dest, s.Phone);
  } else {
    DestGroup->hide();
    FhoneGroup->hide();
  }
}

// Three menus: the hint node (empty list) offers only adding; a destination offers add, delete,
// delete all, rename and add phone; a phone offers delete (when more phones remain), rename and
// add phone.
void DestinationsPage::DestContextPopup(const QPoint& pos) {
  const Selection s = Selected();
  std::vector<PopupItem> items;
  // With an empty list the only possible current item is the hint node.
  if (Dest->currentItem() && Config().DestinationList.empty()) {
    items = {{U("Добавить адресат"), [this] { AddDestClick(); }}};
  } else if (s.Valid()) {
    const DestinationRec& d = Config().DestinationList[size_t(s.Dest)];
    const PopupItem addPhone{FromCp1251(d.Name) + U(" : добавить телефон."), [this] { AddFhoneClick(); }};
    if (s.Phone < 0) {
      items = {{U("Добавить адресат"), [this] { AddDestClick(); }},
               {U("Удалить адресат"), [this] { DelDestClick(); }},
               {U("Удалить все адресаты"), [this] { DelAllDestClick(); }},
               {U("Переименовать адресат"), [this] { EditClick(); }},
               {"-", {}},
               addPhone};
    } else {
      // A destination keeps at least one phone: programming leaves out a destination without
      // phones, which would shift the routing of every destination after it.
      if (d.Phones.size() > 1)
        items.push_back({FromCp1251(d.Phones[size_t(s.Phone)].Name) + U(" : удалить телефон."),
                         [this] { DelFhoneClick(); }});
      items.push_back({U("Переименовать телефон"), [this] { EditClick(); }});
      items.push_back({"-", {}});
      items.push_back(addPhone);
    }
  }
  // Nothing selected: the menu gets no items and is not shown.
  if (items.empty()) {
    FillPopupMenu(context_.DestMenu, {});
    return;
  }
  ShowPopupMenu(context_.DestMenu, items, Dest->viewport()->mapToGlobal(pos));
}

// Stores a name finished in the tree; text that does not convert is not stored. Each stored rename
// also calls SetAutoNo(0) on that record.
void DestinationsPage::DestEdited(QTreeWidgetItem* item, const QString& text) {
  const Selection s = NodeOf(item);
  const std::optional<std::string> name = ToCp1251(text);
  if (!s.Valid() || !name) return;
  DestinationRec& d = Config().DestinationList[size_t(s.Dest)];
  if (s.Phone < 0) {
    d.Name = *name;
    d.SetAutoNo(0);
  } else {
    d.Phones[size_t(s.Phone)].Name = *name;
    d.Phones[size_t(s.Phone)].SetAutoNo(0);
  }
  // Refreshes the editors when the renamed node belongs to the selected destination, so Edit26 or
  // Edit25 show the new name.
  if (s.Dest == Selected().Dest) ShowDestSettings(Selected().Dest, Selected().Phone);
}

// A destination may drop only on a destination, and a phone only on another phone of its own
// destination; e.g. a phone of destination 1 over destination 2's phone is refused.
bool DestinationsPage::DestDragOver(QTreeWidgetItem* dragged, QTreeWidgetItem* target) const {
  const Selection from = NodeOf(dragged), to = NodeOf(target);
  if (!from.Valid() || !to.Valid()) return false;
  if (from.Phone < 0) return to.Phone < 0;
  return to.Phone >= 0 && to.Dest == from.Dest;
}

// Moves the record and the node to the same index. Each stored order matches the tree: dragging
// index 0 onto index 3 gives b = 2; index 3 onto 1 gives b = 1; index 2 onto index 3 gives b = 2
// and nothing moves.
void DestinationsPage::DestEndDrag(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
  if (DestDragOver(dragged, target)) {
    const Selection from = NodeOf(dragged), to = NodeOf(target);
    const bool destination = from.Phone < 0;
    const int a = destination ? from.Dest : from.Phone;
    const int t = destination ? to.Dest : to.Phone;
    const int b = a < t ? t - 1 : t;  // the place before the target once the node is out
    if (a != b) {
      QTreeWidgetItem* node = nullptr;
      {
        const QSignalBlocker block(Dest);  // the tree and the list disagree until both moved
        if (destination) {
          // The tree is moved with the same take and insert indexes as the records.
          MoveDestination(Config(), a, b);
          node = Dest->takeTopLevelItem(a);
          Dest->insertTopLevelItem(b, node);
          // Expanded again after reinsertion, as AddDestNode leaves roots.
          node->setExpanded(true);
        } else {
          QTreeWidgetItem* root = dragged->parent();
          MoveRecord(Config().DestinationList[size_t(from.Dest)].Phones, size_t(a), size_t(b));
          node = root->takeChild(a);
          root->insertChild(b, node);
        }
        // Made current inside the blocker, so DestChange is called once below, after both orders
        // agree.
        Dest->setCurrentItem(node);
      }
      DestChange();
    }
  }
  // Runs whether the drop happened or not; the tree also reports the drag's end, and both calls
  // set the same values.
  DragEnded();
}

// Any drag marks the reports stale and ends editing in the editable boxes.
void DestinationsPage::DragEnded() {
  Config().Marks.ReportsStale = true;
  context_.ComboEditing = 0;
}

// --- Menu actions ---

void DestinationsPage::AddDestClick() {
  // The stale mark is set before the dialog, so it stays set even when the user cancels.
  Configuration& c = Config();
  // kMaxDestinations caps the list; at the cap an error is shown and nothing is added.
  if (c.DestinationList.size() >= size_t(kMaxDestinations)) {
    context_.Messages.Error("Адресатов может быть не больше 8");
    return;
  }
  c.Marks.ReportsStale = true;
  DestinationRec added = NewDestination(c);
  // The dialog is asked only when enabled and present; a cancel adds nothing.
  if (c.ConfirmDestDialog && context_.Dialogs && context_.Dialogs->Form5 &&
      !context_.Dialogs->Form5->AskNewDestination(added))
    return;
  // The phone is added after the dialog, so every new destination starts with one phone.
  added.Phones.push_back(NewPhone(added));
  // The hint node is removed only when it is the one item in the tree.
  if (c.DestinationList.empty()) {
    const QSignalBlocker block(Dest);
    Dest->clear();  // the hint node
  }
  c.DestinationList.push_back(std::move(added));
  // Not blocked, so selecting the new node calls DestChange and fills the editors.
  Dest->setCurrentItem(AddDestNode(c.DestinationList.back()));
}

// Works with a destination or one of its phones selected, since only s.Dest is used.
void DestinationsPage::AddFhoneClick() {
  const Selection s = Selected();
  if (!s.Valid()) return;
  DestinationRec& d = Config().DestinationList[size_t(s.Dest)];
  d.Phones.push_back(NewPhone(d));
  QTreeWidgetItem* node = AddPhoneNode(Dest->topLevelItem(s.Dest), d.Phones.back());
  Dest->topLevelItem(s.Dest)->setExpanded(true);
  Dest->setCurrentItem(node);
}

// Removes the record and its root at the same index; an emptied list is rebuilt to show the hint
// node.
void DestinationsPage::DelDestClick() {
  const Selection s = Selected();
  if (!s.Valid() || s.Phone >= 0) return;
  RemoveDestination(Config(), s.Dest);
  delete Dest->topLevelItem(s.Dest);
  if (Config().DestinationList.empty()) RebuildDestTree();
}

void DestinationsPage::DelFhoneClick() {
  const Selection s = Selected();
  if (s.Phone < 0) return;
  auto& phones = Config().DestinationList[size_t(s.Dest)].Phones;
  // Mirrors the menu, which offers deletion only when another phone remains.
  if (phones.size() < 2) return;  // the only phone goes with its destination
  phones.erase(phones.begin() + s.Phone);
  delete Dest->topLevelItem(s.Dest)->child(s.Phone);
}

// Frees every destination, then rebuilds to show the hint node.
void DestinationsPage::DelAllDestClick() {
  FreeAllDestinations(Config());
  RebuildDestTree();
}

// Starts in-place editing; the delegate's finished text reaches DestEdited through the tree.
void DestinationsPage::EditClick() {
  if (QTreeWidgetItem* item = Dest->currentItem(); item && NodeOf(item).Valid()) Dest->editItem(item, 0);
}

// --- Options ---

void DestinationsPage::ShowDestSettings(int dest, int phone) {
  auto& list = Config().DestinationList;
  if (dest < 0 || size_t(dest) >= list.size()) return;
  DestinationRec& d = list[size_t(dest)];
  DestGroup->show();
  ShowText(Edit26, FromCp1251(d.Name));
  ShowConfirmWait();
  ShowIndex(ComboBox31, DeliveryLimitIndex(d));
  const int mode = DeliveryModeIndex(d.DestFlags());
  ShowIndex(ComboBox7, mode);
  ShowDeliveryMode(mode);
  if (phone < 0 || size_t(phone) >= d.Phones.size()) {
    FhoneGroup->hide();
    bind_.FillAll();
    return;
  }
  const PhoneRec& p = d.Phones[size_t(phone)];
  ShowText(Edit25, FromCp1251(p.Name));
  // Keeps the node's text in step with the stored phone name.
  if (QTreeWidgetItem* node = Dest->topLevelItem(dest)->child(phone)) node->setText(0, FromCp1251(p.Name));
  ShowVoiceRepeat();
  ShowChecked(RadioButton2, p.PhoneFlags() & destination_text::kCellularBit);
  ShowChecked(RadioButton1, !(p.PhoneFlags() & destination_text::kCellularBit));
  // The wired choice is disabled while the general line flags have kLineSwitchedOffBit set.
  RadioButton1->setEnabled(!(Config().General.LineFlags() & kLineSwitchedOffBit));
  ShowText(Edit5, FromCp1251(p.Dial));
  ShowText(Edit6, FromCp1251(p.GsmPrefix));
  ShowText(Edit7, FromCp1251(p.LinePrefix));
  ShowFormats(p);
  FhoneGroup->show();
  FhoneGroup->raise();
  CheckPhoneAvailability();
  bind_.FillAll();
}

// Only mode 1 shows the wait field and enables CheckBox15.
void DestinationsPage::ShowDeliveryMode(int mode) {
  Label31->setVisible(mode == 1);
  ComboBox21->setVisible(mode == 1);
  CheckBox15->setEnabled(mode == 1);
}

void DestinationsPage::ShowConfirmWait() {
  if (const DestinationRec* d = SelectedDestination()) ShowText(ComboBox21, U(ConfirmWaitText(d->ConfirmWait())));
}

// Unparseable text leaves the stored wait unchanged; the field is always redisplayed from the
// record.
void DestinationsPage::CommitConfirmWait(const QString& text) {
  DestinationRec* d = SelectedDestination();
  if (!d) return;
  if (const std::optional<int32_t> wait = ConfirmWaitFromText(text.toStdString())) d->SetConfirmWait(*wait);
  ShowConfirmWait();
}

// When a stored code has no dropdown entry, its index is negative and the code's text is shown as
// the placeholder instead.
void DestinationsPage::ShowFormats(const PhoneRec& phone) {
  const int gsm = GsmFormatCode(phone), gsmIndex = GsmFormatIndex(gsm);
  ShowIndex(ComboBox5, gsmIndex);
  ComboBox5->setPlaceholderText(gsmIndex >= 0 ? QString() : U(GsmFormatText(gsm)));
  const int lineIndex = LineFormatIndex(LineFormatCode(phone));
  ShowIndex(ComboBox6, lineIndex);
  ComboBox6->setPlaceholderText(lineIndex >= 0 ? QString() : U(LineFormatText(LineFormatCode(phone))));
}

void DestinationsPage::ShowVoiceRepeat() {
  const PhoneRec* p = SelectedPhone();
  // The low four bits of the phone flags hold the chosen entry; -1 when no phone is selected.
  ShowIndex(ComboBox8, p ? p->PhoneFlags() & 0x0F : -1);
}

void DestinationsPage::CommitVoiceRepeat(const QString& text) {
  // Read and cleared first, so every commit ends the typing.
  const int entry = voiceEntry_;
  voiceEntry_ = 0;
  // Choosing an item ("2: 30") selects that entry for the phone; typed digits replace the
  // count of the entry that was selected when typing began.
  if (entry == 0 || text.contains(QLatin1Char(':'))) {
    const int index = ComboBox8->currentIndex();
    // Keeps the high four bits and puts the index in the low four: flags 0xA3 with index 5 become
    // 0xA5.
    if (uint8_t* flags = SelectedPhoneFlags(); flags && index >= 0) *flags = uint8_t((*flags & 0xF0) | index);
    return;
  }
  // Typing "45" with voiceEntry_ 3 sets parameter VoiceRepeatTable + 2 to 45, then the list is
  // refilled with entry 2 selected; unparseable text leaves the parameter unchanged.
  if (const std::optional<uint32_t> count = ByteNumber(text.toStdString()))
    Config().General.Params(param::VoiceRepeatTable + entry - 1) = uint8_t(*count);
  FillVoiceRepeatList(entry - 1);
}

// Typing in a dial field ends combo editing; text DialText rejects stores an empty string and
// clears the field.
void DestinationsPage::StoreDialText(QLineEdit* edit, std::string PhoneRec::*field) {
  context_.ComboEditing = 0;
  PhoneRec* phone = SelectedPhone();
  if (!phone) return;
  const std::optional<std::string> stored = DialText(edit->text().toStdU32String());
  phone->*field = stored.value_or(std::string());
  if (!stored) ShowText(edit, QString());
  CheckPhoneAvailability();
}

void DestinationsPage::CheckPhoneAvailability() {
  PhoneRec* phone = SelectedPhone();
  if (!phone) return;
  // Qualified because this page method has the same name as the free function it calls.
  const bool usable = zv::CheckPhoneAvailability(*phone, Config());
  const bool off = phone->PhoneFlags() & kPhoneDisabledBit;
  // The phone-off box can be changed only while the phone is usable, and is grey when usable and
  // off.
  CheckBox19->setEnabled(usable);
  ShowChecked(CheckBox19, off);
  CheckBox19->setStyleSheet(usable && off ? U(kDisabledPhoneStyle) : QString());
}

// Items read "entry: count", which lets CommitVoiceRepeat tell a chosen item, with its colon, from
// typed digits; the blocker keeps clearing and refilling from emitting the box's signals.
void DestinationsPage::FillVoiceRepeatList(int index) {
  const QSignalBlocker block(ComboBox8);
  ComboBox8->clear();
  for (int i = 0; i < destination_text::kVoiceRepeatChoices; ++i) {
    const int repeats = Config().General.Params(param::VoiceRepeatTable + i);
    ComboBox8->addItem(QStringLiteral("%1: %2").arg(i).arg(repeats));
  }
  ShowIndex(ComboBox8, index);
}

}  // namespace zv
