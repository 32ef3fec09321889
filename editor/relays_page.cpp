/*
 * Builds the relay page: a tree of outputs, each output's nodes and each node's relay items, with
 * three panels on the right that follow the tree's current item. RelayTreeChange turns the current
 * item into sel_ and shows GroupBox1 for an output, GroupBox1 with RelParam for a node, or
 * ReactPanel alone for an item. In RelParam, ticking an entry adds or removes that event's item,
 * and clicking an entry sets SelectedEventType so the reaction controls edit that item through
 * StorePreviewed. ReactPanel edits the tree's item through StoreSelected. A node's tree children
 * are kept in the same order as its vector of items.
 */
#include "editor/relays_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/popup_menu.h"
#include "editor/qt_text.h"
#include "model/event_layout.h"
#include "model/loop_events.h"
#include "model/page_texts.h"

namespace zv {
namespace {

// Bit numbers of the two reaction flags. RelParam's boxes show them inverted and ReactPanel's
// boxes show them as they are.
constexpr int kCyclicBit = relay_text::kCyclic.Bit, kNoStopCheckBit = relay_text::kNoStopCheck.Bit;
// Keeps bits 0..2 and bit 7 of a reaction, the parts ReactionPreviewRequested takes. For example,
// 0x8D & 0x87 gives 0x85.
constexpr int kPreviewMask = 0x87;

// Turns UTF-8 literals into check-list entries, keeping their order.
std::vector<QString> Texts(std::initializer_list<const char*> items) {
  std::vector<QString> texts;
  for (const char* item : items) texts.push_back(U(item));
  return texts;
}

// Adds entries 0..kMaxPriority, so an entry's index equals the priority it stands for and can be
// stored directly.
void FillPriorities(QComboBox* box) {
  for (int p = 0; p <= kMaxPriority; ++p) box->addItem(QString::number(p));
}

// Sets or clears one bit and keeps the rest. For example, 0b0101 with bit 1 on gives 0b0111, and
// turning it off again gives 0b0101.
void SetBit(int32_t& word, int bit, bool on) { word = on ? word | (1 << bit) : word & ~(1 << bit); }

}  // namespace

RelaysPage::RelaysPage(EditorContext& context, QWidget* parent)
    : EditorPage(context, "TabSheet4", "Реле", parent) {
  RelayTree = Named(new QTreeWidget(this), "RelayTree");
  RelayTree->setHeaderHidden(true);
  RelayTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  RelayTree->setFixedWidth(260);
  RelayTree->setContextMenuPolicy(Qt::CustomContextMenu);
  // The current item decides which panel is shown and what sel_ names. Right clicks open the
  // page's own popup.
  connect(RelayTree, &QTreeWidget::currentItemChanged, this, &RelaysPage::RelayTreeChange);
  connect(RelayTree, &QWidget::customContextMenuRequested, this, &RelaysPage::RelayTreeContextPopup);
  BuildGroupBox1();
  BuildRelParam();
  BuildReactPanel();

  auto* right = new QVBoxLayout;
  right->addWidget(GroupBox1);
  right->addWidget(RelParam);
  right->addWidget(ReactPanel);
  right->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(RelayTree);
  layout->addLayout(right, 1);
  // The three panels stay hidden until the tree gets a current item.
  GroupBox1->hide();
  RelParam->hide();
  ReactPanel->hide();
}

void RelaysPage::BuildGroupBox1() {
  GroupBox1 = Named(new QGroupBox(this), "GroupBox1");
  ComboBox10 = Named(new QComboBox(GroupBox1), "ComboBox10");
  ComboBox10->addItems(Items(relay_text::kContactItems));
  Label46 = Named(new QLabel(U(relay_text::kTimeLimit), GroupBox1), "Label46");
  ComboBox30 = Named(new QComboBox(GroupBox1), "ComboBox30");
  ComboBox30->addItems(Items(relay_text::kTimeLimitItems));
  // activated is emitted only for a user's choice, so ShowOutput filling the box writes nothing
  // back. Entry 0 stores 1 and any other entry stores 0, and ShowOutput maps the values back the
  // same way.
  connect(ComboBox10, &QComboBox::activated, this, [this](int index) {
    if (sel_.Relay < 0 || index < 0) return;
    Config().General.Params(param::RelayContact + sel_.Relay) = index == 0 ? 1 : 0;
  });
  connect(ComboBox30, &QComboBox::activated, this, [this](int index) {
    // Entries past the code table are refused. The stored option byte is the entry's code, not its
    // index.
    if (sel_.Relay < 0 || index < 0 || index >= int(std::size(kRelayTimeLimitCodes))) return;
    Config().RelayOptions[size_t(sel_.Relay)] = uint8_t(kRelayTimeLimitCodes[index]);
  });
  auto* grid = new QGridLayout(GroupBox1);
  grid->addWidget(ComboBox10, 0, 0, 1, 2);
  grid->addWidget(Label46, 1, 0);
  grid->addWidget(ComboBox30, 1, 1);
  grid->setColumnStretch(2, 1);
}

// Each RelParam list records its RelayList in the "Tag" property, which ListTag reads back. A
// click selects an event, a tick toggles its item, and a double click jumps to the item in the
// tree. The page also filters the list's events so that focusing one loop list clears the other.
QListWidget* RelaysPage::CheckList(const char* name, int tag, const std::vector<QString>& items) {
  auto* list = Named(new QListWidget(RelParam), name);
  list->setProperty("Tag", tag);
  for (const QString& text : items) {
    auto* entry = new QListWidgetItem(text, list);
    entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    entry->setCheckState(Qt::Unchecked);
  }
  connect(list, &QListWidget::itemClicked, this, [this, list] { RelayReactClick(list); });
  connect(list, &QListWidget::itemChanged, this, &RelaysPage::RelayReactClickCheck);
  connect(list, &QListWidget::itemDoubleClicked, this, &RelaysPage::RelayReactDblClick);
  list->installEventFilter(this);
  return list;
}

void RelaysPage::BuildRelParam() {
  RelParam = Named(new QGroupBox(U("Общие события реле:"), this), "RelParam");
  RelayHs1 = CheckList("RelayHs1", int(RelayList::Hs1),
                       Texts({"принуждение", "снятие", "взятие", "задержка на снятие",
                              "задержка на взятие", "пожарная тревога", "охранная тревога",
                              "ненорма сигнальных контактов", "неисправность ", "перевзятие"}));
  // Starts empty; ShowNode fills it with the intervals of the node being shown.
  RelayHs2 = CheckList("RelayHs2", int(RelayList::Hs2), {});
  Label39 = Named(new QLabel(U("события по интервалам"), RelParam), "Label39");
  RelayReact = CheckList(
      "RelayReact", int(RelayList::React),
      Texts({"ручной запуск", "тестовое извещение 1", "тестовое извещение 2", "Датчик вскрытия",
             "Touch memory (Поднесение)", "Touch memory (Отжатие)", "принуждение", "снятие",
             "взятие", "задержка на снятие", "задержка на взятие", "пожарная тревога",
             "охранная тревога", "ненорма сигнальных контактов", "неисправность", "перевзятие",
             "авария связи с пультом"}));

  Label29 = Named(new QLabel(U(relay_text::kReaction), RelParam), "Label29");
  ComboBox19 = Named(new QComboBox(RelParam), "ComboBox19");
  Label30 = Named(new QLabel(U(relay_text::kPriority), RelParam), "Label30");
  ComboBox20 = Named(new QComboBox(RelParam), "ComboBox20");
  FillPriorities(ComboBox20);
  CheckBox40 = Named(new QCheckBox(U("однократно"), RelParam), "CheckBox40");
  CheckBox41 = Named(new QCheckBox(U("отключать при восст."), RelParam), "CheckBox41");
  Button2 = Named(new QPushButton(U("Обновить"), RelParam), "Button2");

  // "однократно" and "отключать при восст." are the opposites of the bits they edit.
  const std::pair<QCheckBox*, int> inverse[] = {{CheckBox40, kCyclicBit}, {CheckBox41, kNoStopCheckBit}};
  // Each box writes the negation of its tick. A ticked "однократно" therefore clears the cyclic
  // bit.
  for (auto [box, bit] : inverse)
    connect(box, &QCheckBox::clicked, this, [this, bit](bool checked) {
      StorePreviewed([&](RelayItemRec& item) { SetBit(item.Reaction(), bit, !checked); });
    });
  connect(ComboBox19, &QComboBox::activated, this, [this](int index) {
    if (index < 0) return;
    // Replaces only bits 0..2 with the chosen entry. For example, reaction 0x85 with entry 2 gives
    // 0x82, and bit 7 is kept.
    StorePreviewed([&](RelayItemRec& item) { item.Reaction() = (item.Reaction() & ~7) | index; });
  });
  connect(ComboBox20, &QComboBox::activated, this, [this](int index) {
    if (index < 0) return;
    StorePreviewed([&](RelayItemRec& item) { item.Priority() = index; });
  });
  connect(Button2, &QPushButton::clicked, this, [this] {
    // Reloads the reactions from the defaults. RelayTreeChange then redraws the current selection
    // so the combo boxes show the new names.
    context_.Defaults.LoadReactions(Config());
    RelayTreeChange();
  });

  auto* lists = new QGridLayout;
  lists->addWidget(RelayHs1, 1, 0);
  lists->addWidget(Label39, 0, 1);
  lists->addWidget(RelayHs2, 1, 1);
  lists->addWidget(RelayReact, 1, 2);
  auto* options = new QGridLayout;
  options->addWidget(Label29, 0, 0);
  options->addWidget(ComboBox19, 0, 1);
  options->addWidget(Label30, 1, 0);
  options->addWidget(ComboBox20, 1, 1);
  options->addWidget(CheckBox40, 0, 2);
  options->addWidget(CheckBox41, 1, 2);
  options->addWidget(Button2, 0, 3);
  options->setColumnStretch(4, 1);
  auto* column = new QVBoxLayout(RelParam);
  column->addLayout(lists);
  column->addLayout(options);
}

void RelaysPage::BuildReactPanel() {
  ReactPanel = Named(new QGroupBox(U("Настроика реакции на событие"), this), "ReactPanel");
  Label22 = Named(new QLabel(U(relay_text::kReaction), ReactPanel), "Label22");
  ComboBox13 = Named(new QComboBox(ReactPanel), "ComboBox13");
  Label28 = Named(new QLabel(U(relay_text::kPriority), ReactPanel), "Label28");
  ComboBox18 = Named(new QComboBox(ReactPanel), "ComboBox18");
  FillPriorities(ComboBox18);
  CheckBox38 = Named(new QCheckBox(U(relay_text::kCyclic.Caption), ReactPanel), "CheckBox38");
  CheckBox39 = Named(new QCheckBox(U(relay_text::kNoStopCheck.Caption), ReactPanel), "CheckBox39");
  const std::pair<QCheckBox*, int> bits[] = {{CheckBox38, kCyclicBit}, {CheckBox39, kNoStopCheckBit}};
  for (auto [box, bit] : bits)
    connect(box, &QCheckBox::clicked, this, [this, bit](bool checked) {
      // Unlike RelParam's boxes, these write their tick as it is.
      StoreSelected([&](RelayItemRec& item) { SetBit(item.Reaction(), bit, checked); });
    });
  connect(ComboBox13, &QComboBox::activated, this, [this](int index) {
    if (index < 0) return;
    StoreSelected([&](RelayItemRec& item) { item.Reaction() = (item.Reaction() & ~7) | index; });
  });
  connect(ComboBox18, &QComboBox::activated, this, [this](int index) {
    if (index < 0) return;
    StoreSelected([&](RelayItemRec& item) { item.Priority() = index; });
  });
  auto* grid = new QGridLayout(ReactPanel);
  grid->addWidget(Label22, 0, 0);
  grid->addWidget(ComboBox13, 0, 1);
  grid->addWidget(Label28, 1, 0);
  grid->addWidget(ComboBox18, 1, 1);
  grid->addWidget(CheckBox38, 0, 2);
  grid->addWidget(CheckBox39, 1, 2);
  grid->setColumnStretch(3, 1);
}

// --- Page ---

void RelaysPage::Refresh() {
  // The remembered entries belong to the replaced configuration, so every node's entry is
  // forgotten.
  RelayListSelection.fill(0);
  RebuildRelayTree();
}

void RelaysPage::Shown() { RebuildRelayTree(); }

void RelaysPage::Hidden() { emit ReactionPreviewStopRequested(); }

void RelaysPage::ShowPreviewStep(bool relayOn) {
  // The label's underline toggles with each step of the preview.
  QFont font = Label29->font();
  font.setUnderline(relayOn);
  Label29->setFont(font);
}

bool RelaysPage::eventFilter(QObject* watched, QEvent* event) {
  // Entering one loop list clears the selection of the other.
  if (event->type() == QEvent::FocusIn) {
    // FocusIn is checked on both lists. A selection left in the hidden-by-focus list would
    // otherwise look current.
    if (watched == RelayHs1) RelayHs2->clearSelection();
    if (watched == RelayHs2) RelayHs1->clearSelection();
  }
  return EditorPage::eventFilter(watched, event);
}

// --- Tree ---

QString RelaysPage::NodeText(int node) const {
  return U(RelayNodeText(context_.Config, node));
}

QString RelaysPage::ItemText(int node, const RelayItemRec& item) const {
  return U(EventTypeText(context_.Config, node, item.EventType()));
}

void RelaysPage::RebuildRelayTree() {
  // Stops any preview, because the item it plays may not survive the rebuild.
  emit ReactionPreviewStopRequested();
  {
    // currentItemChanged is blocked while the tree is emptied and refilled. Without this,
    // RelayTreeChange would run on half-built items.
    const QSignalBlocker block(RelayTree);
    RelayTree->clear();
    for (int r = 0; r < kRelayCount; ++r) {
      auto* root = new QTreeWidgetItem(RelayTree, {U(relay_text::kOutputs[r])});
      for (int node = 0; node < kRelayNodes; ++node) {
        auto* child = new QTreeWidgetItem(root, {NodeText(node)});
        // Adds one child per record, in vector order, so a child's index is its record's index.
        // RelayReactClickCheck and ClearRelayItems rely on this.
        for (const RelayItemRec& item : Config().RelayItems(r, node))
          new QTreeWidgetItem(child, {ItemText(node, item)});
      }
      root->setExpanded(true);
    }
  }
  // sel_ is reset by hand because the blocked signal never reported the lost selection.
  sel_ = {};
  SelectedEventType = -1;
  GroupBox1->hide();
  RelParam->hide();
  ReactPanel->hide();
}

// The item's depth gives what it names. A top-level item is an output, its child is a node, and a
// grandchild is an item of that node. Fields deeper than the item stay -1, and a null item leaves
// all three at -1.
RelaysPage::Selection RelaysPage::Resolve(QTreeWidgetItem* item) const {
  Selection s;
  if (!item) return s;
  QTreeWidgetItem* parent = item->parent();
  if (!parent) {
    s.Relay = RelayTree->indexOfTopLevelItem(item);
  } else if (!parent->parent()) {
    s.Relay = RelayTree->indexOfTopLevelItem(parent);
    s.Node = parent->indexOfChild(item);
  } else {
    s.Relay = RelayTree->indexOfTopLevelItem(parent->parent());
    s.Node = parent->parent()->indexOfChild(parent);
    s.Item = parent->indexOfChild(item);
  }
  return s;
}

QTreeWidgetItem* RelaysPage::NodeTreeItem() const {
  // topLevelItem gives null for an index out of range, so with no output selected this returns
  // null.
  QTreeWidgetItem* root = RelayTree->topLevelItem(sel_.Relay);
  return root ? root->child(ListNode()) : nullptr;
}

std::vector<RelayItemRec>* RelaysPage::NodeItems() {
  if (sel_.Relay < 0) return nullptr;
  // ListNode maps "no node" to kCommonNode, so a selected output alone works on its common node's
  // items.
  return &Config().RelayItems(sel_.Relay, ListNode());
}

RelayItemRec* RelaysPage::SelectedTypeItem() {
  std::vector<RelayItemRec>* items = NodeItems();
  if (!items || SelectedEventType < 0) return nullptr;
  // RelayItemIndex gives a 1-based position, with 0 meaning the code is absent. For example, 2
  // picks the record at index 1.
  const int index = RelayItemIndex(*items, SelectedEventType);
  return index ? &(*items)[size_t(index - 1)] : nullptr;
}

RelayItemRec* RelaysPage::SelectedTreeItem() {
  std::vector<RelayItemRec>* items = NodeItems();
  // The tree's child index is checked against the vector before use.
  if (!items || sel_.Item < 0 || size_t(sel_.Item) >= items->size()) return nullptr;
  return &(*items)[size_t(sel_.Item)];
}

int RelaysPage::Intervals(int node) const { return LoopIntervalCount(context_.Config, node); }

// Routes the new selection. An item shows only ReactPanel, an output shows GroupBox1 and hides the
// other panels, and a node shows GroupBox1 and RelParam together.
void RelaysPage::RelayTreeChange() {
  emit ReactionPreviewStopRequested();
  sel_ = Resolve(RelayTree->currentItem());
  if (sel_.Relay < 0) return;
  if (sel_.Item >= 0) {
    ShowItem();
    return;
  }
  ShowOutput();
  if (sel_.Node < 0) {
    RelParam->hide();
    ReactPanel->hide();
    return;
  }
  ShowNode();
}

void RelaysPage::ShowOutput() {
  const int r = sel_.Relay;
  GroupBox1->setTitle(U(relay_text::kOutputType) + QString::number(r + 1));
  GroupBox1->show();
  const uint8_t contact = Config().General.Params(param::RelayContact + r);
  // Contact 1 shows entry 0 and contact 0 shows entry 1. Any other byte shows -1.
  ShowIndex(ComboBox10, contact == 1 ? 0 : contact == 0 ? 1 : -1);
  ShowIndex(ComboBox30, RelayTimeLimitIndex(Config().RelayOptions[size_t(r)]));
}

void RelaysPage::ShowNode() {
  const int node = sel_.Node;
  const bool common = node == kCommonNode;
  if (!common) {
    // The rebuild is blocked because setFlags on an entry already in the list emits itemChanged.
    // That signal would otherwise reach RelayReactClickCheck and toggle items in the model.
    const QSignalBlocker block(RelayHs2);
    RelayHs2->clear();
    const int t = Config().General.Params(param::LoopIntervalTable + node);
    const LoopKind kind = KindOfLoop(Config(), node);
    for (int n = 0; n < Intervals(node); ++n) {
      auto* entry = new QListWidgetItem(FromCp1251(IntervalText(Config(), t, kind, n, false)), RelayHs2);
      entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    }
  }
  // Entries are unticked with signals blocked for the same reason: itemChanged would otherwise
  // remove every item of the node.
  for (QListWidget* list : {RelayHs1, RelayHs2, RelayReact}) {
    const QSignalBlocker block(list);
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Unchecked);
    list->clearSelection();
    list->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
  }
  // A code no entry shows ticks nothing; it stays in the tree with its text.
  for (const RelayItemRec& item : *NodeItems()) {
    // The item's code is turned into a list and a row. The row depends on the node's interval
    // count, so RelayHs2's rows line up with the entries just built.
    const RelayList which = ListOfCode(node, item.EventType());
    const int index = EventToListIndex(item.EventType(), which, Intervals(node));
    if (index < 0) continue;
    QListWidget* list = ListOf(which);
    const QSignalBlocker block(list);
    list->item(index)->setCheckState(Qt::Checked);
  }
  // The common node shows only RelayReact; a loop node shows the two loop lists instead.
  RelayReact->setVisible(common);
  RelayHs1->setVisible(!common);
  RelayHs2->setVisible(!common);
  Label39->setVisible(!common);
  ReactPanel->hide();
  RelParam->show();

  // The entry last clicked for this node is shown again, when it is still there.
  const int remembered = RelayListSelection[size_t(kRelayNodes * sel_.Relay + node)];
  // Decodes the remembered entry. For example, a stored 131 gives tag (131 >> 6) - 1 = 1 and index
  // 131 & 0x1F = 3. A stored 0 gives tag -1, so nothing is restored.
  const int tag = (remembered >> 6) - 1;
  const int index = remembered & 0x1F;
  QListWidget* list = tag >= 0 ? ListOf(RelayList(tag)) : nullptr;
  // The entry is restored only if its list is shown for this node and still has that row, since
  // RelayHs2's length follows the loop's intervals.
  if (list && list->isVisibleTo(RelParam) && index < list->count()) {
    const QSignalBlocker block(list);
    list->setCurrentRow(index);
    RelayReactClick(list);
  } else {
    EnableCommonRelayControls(false);
  }
}

void RelaysPage::ShowItem() {
  const RelayItemRec* item = SelectedTreeItem();
  if (!item) return;
  const int32_t reaction = item->Reaction();
  // ReactPanel's boxes show the bits directly, unlike RelParam's inverted pair.
  ShowChecked(CheckBox38, reaction & (1 << kCyclicBit));
  ShowChecked(CheckBox39, reaction & (1 << kNoStopCheckBit));
  ShowReaction(ComboBox13, reaction);
  const int32_t priority = item->Priority();
  // A priority outside 0..kMaxPriority shows -1.
  ShowIndex(ComboBox18, priority >= 0 && priority <= kMaxPriority ? priority : -1);
  RelParam->hide();
  GroupBox1->hide();
  ReactPanel->show();
}

void RelaysPage::ShowReaction(QComboBox* box, int reaction) {
  const QSignalBlocker block(box);
  // Refilled on each call so the box follows ReactionList, with entry i standing for reaction code
  // i. Bits 0..2 pick the entry: reaction 0x85 picks entry 5 when at least six names are listed,
  // and otherwise shows -1.
  box->clear();
  const auto& reactions = Config().ReactionList;
  for (size_t i = 0; i < reactions.size() && i < size_t(kMaxReactions); ++i)
    box->addItem(FromCp1251(reactions[i].Name));
  ShowIndex(box, (reaction & 7) < box->count() ? reaction & 7 : -1);
}

QListWidget* RelaysPage::ListOf(RelayList list) const {
  switch (list) {
    case RelayList::Hs1:
      return RelayHs1;
    case RelayList::Hs2:
      return RelayHs2;
    case RelayList::React:
      break;
  }
  // Any value other than Hs1 and Hs2 gives RelayReact.
  return RelayReact;
}

RelayList RelaysPage::ListTag(const QListWidget* list) const {
  return RelayList(list->property("Tag").toInt());
}

// --- Check lists ---

void RelaysPage::RelayReactClick(QListWidget* list) {
  const int i = list->currentRow();
  if (sel_.Relay < 0 || i < 0) return;
  const RelayList tag = ListTag(list);
  // Remembers the row and its list for this node. For example, row 3 in the list tagged 1 stores 3
  // | (2 << 6) = 131, which ShowNode decodes later.
  RelayListSelection[size_t(kRelayNodes * sel_.Relay + ListNode())] = i | ((int(tag) + 1) << 6);
  // The clicked entry's code becomes SelectedEventType. It stays set even when the node has no
  // item of that code, until EnableCommonRelayControls(false) clears it.
  SelectedEventType = ListTypeToEvent(i, tag);
  emit ReactionPreviewStopRequested();
  const RelayItemRec* item = SelectedTypeItem();
  if (!item) {
    EnableCommonRelayControls(false);
    return;
  }
  const int32_t reaction = item->Reaction();
  // These boxes show the negation of each bit, matching what their handlers write.
  ShowChecked(CheckBox40, !(reaction & (1 << kCyclicBit)));
  ShowChecked(CheckBox41, !(reaction & (1 << kNoStopCheckBit)));
  ShowReaction(ComboBox19, reaction);
  const int32_t priority = item->Priority();
  ShowIndex(ComboBox20, priority >= 0 && priority <= kMaxPriority ? priority : -1);
  EnableCommonRelayControls(true);
  // The preview starts only once an existing item is shown.
  emit ReactionPreviewRequested(reaction & kPreviewMask);
}

void RelaysPage::RelayReactClickCheck(QListWidgetItem* entry) {
  std::vector<RelayItemRec>* items = NodeItems();
  QTreeWidgetItem* node = NodeTreeItem();
  if (!items || !node) return;
  // The entry's row and list tag give the event code. A negative code means the entry stands for
  // no event and is ignored.
  const int code = ListTypeToEvent(entry->listWidget()->row(entry), ListTag(entry->listWidget()));
  if (code < 0) return;
  // Looked up before the toggle, so a nonzero result means the toggle removes the item.
  const int existing = RelayItemIndex(*items, code);
  ToggleRelayItem(Config(), sel_.Relay, ListNode(), code);
  if (existing) {
    // The child index equals the record index because tree order mirrors vector order.
    delete node->child(existing - 1);
    EnableCommonRelayControls(false);
    return;
  }
  SelectedEventType = code;
  // The new tree child is built from the vector's last record, so it is appended after the
  // existing children.
  new QTreeWidgetItem(node, {ItemText(ListNode(), items->back())});
  EnableCommonRelayControls(true);
}

void RelaysPage::RelayReactDblClick(QListWidgetItem* entry) {
  std::vector<RelayItemRec>* items = NodeItems();
  QTreeWidgetItem* node = NodeTreeItem();
  if (!items || !node) return;
  const int code = ListTypeToEvent(entry->listWidget()->row(entry), ListTag(entry->listWidget()));
  // Moves the tree to the item of that entry's code. RelayTreeChange then shows it in ReactPanel.
  if (const int index = RelayItemIndex(*items, code)) RelayTree->setCurrentItem(node->child(index - 1));
}

void RelaysPage::EnableCommonRelayControls(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{CheckBox40, CheckBox41, Label29, ComboBox19,
                                                   Label30, ComboBox20})
    w->setEnabled(on);
  // Turning the controls off also forgets the event, so StorePreviewed does nothing. The controls
  // then show neutral values: ticked boxes (both bits clear), reaction entry 0 and priority 0.
  if (on) return;
  SelectedEventType = -1;
  ShowChecked(CheckBox40, true);
  ShowChecked(CheckBox41, true);
  ShowReaction(ComboBox19, 0);
  ShowIndex(ComboBox20, 0);
}

// Changes the item of SelectedEventType on ListNode's node, marks that node edited, and restarts
// the preview with the changed reaction.
void RelaysPage::StorePreviewed(const std::function<void(RelayItemRec&)>& change) {
  RelayItemRec* item = SelectedTypeItem();
  if (!item) return;
  change(*item);
  Config().Marks.SetRelayEdited(ListNode(), true);
  emit ReactionPreviewRequested(item->Reaction() & kPreviewMask);
}

// Changes the tree's selected item and marks its node edited. This path starts no preview.
void RelaysPage::StoreSelected(const std::function<void(RelayItemRec&)>& change) {
  RelayItemRec* item = SelectedTreeItem();
  if (!item) return;
  change(*item);
  Config().Marks.SetRelayEdited(sel_.Node, true);
}

// --- Popup ---

void RelaysPage::RelayTreeContextPopup(const QPoint& pos) {
  // Selecting the clicked item first lets currentItemChanged update sel_ before the menu is built.
  if (QTreeWidgetItem* item = RelayTree->itemAt(pos)) RelayTree->setCurrentItem(item);  // right click selects
  std::vector<PopupItem> items;
  // An output offers only clearing the whole relay. A node or an item offers the add submenus and
  // a clear or delete entry.
  if (sel_.Relay >= 0 && sel_.Node < 0) {
    const int r = sel_.Relay;
    items.push_back(PopupItem(U("Очистить реле"), [this, r] {
      ClearRelay(Config(), r);
      RebuildRelayTree();
    }));
  } else if (sel_.Relay >= 0) {
    const int node = sel_.Node;
    // A negative code becomes a separator "-". Any other code becomes an entry that adds that
    // event.
    auto entries = [&](const std::vector<int>& codes) {
      std::vector<PopupItem> sub;
      for (int code : codes)
        sub.push_back(code < 0 ? PopupItem(U("-"))
                               : PopupItem(U(EventTypeText(Config(), node, code)),
                                           [this, code] { AddRelayItemClick(code); }));
      return sub;
    };
    // The interval submenu is offered only for loop nodes, not the common node.
    if (node != kCommonNode)
      items.push_back(PopupItem::Sub(U("по интервалам"), entries(IntervalMenuCodes(Config(), sel_.Relay, node))));
    items.push_back(PopupItem::Sub(U("по событиям"), entries(EventMenuCodes(Config(), sel_.Relay, node))));
    items.push_back(PopupItem(U("-")));
    const QString text = RelayTree->currentItem()->text(0);
    items.push_back(PopupItem(text + (sel_.Item < 0 ? U(": очистить") : U(": удалить")),
                              [this] { ClearRelayItems(); }));
  }
  if (items.empty()) {
    // With no entries, the menu is filled with nothing and not shown.
    FillPopupMenu(context_.DestMenu, {});
    return;
  }
  ShowPopupMenu(context_.DestMenu, items, RelayTree->viewport()->mapToGlobal(pos));
}

void RelaysPage::AddRelayItemClick(int code) {
  QTreeWidgetItem* node = NodeTreeItem();
  if (!node || sel_.Node < 0) return;
  auto& items = Config().RelayItems(sel_.Relay, sel_.Node);
  // Comparing sizes shows whether AddRelayItem appended a record, so the tree gets a child only
  // then.
  const size_t before = items.size();
  AddRelayItem(Config(), sel_.Relay, sel_.Node, code);
  if (items.size() > before) new QTreeWidgetItem(node, {ItemText(sel_.Node, items.back())});
  // RelayTreeChange redraws the panels for the current selection.
  RelayTreeChange();
}

void RelaysPage::ClearRelayItems() {
  QTreeWidgetItem* node = NodeTreeItem();
  std::vector<RelayItemRec>* items = NodeItems();
  if (!node || !items || sel_.Node < 0) return;
  if (sel_.Item < 0) {
    // On a node, all its items are cleared. The tree children go with signals blocked, and
    // RelayTreeChange at the end redraws.
    items->clear();
    const QSignalBlocker block(RelayTree);
    qDeleteAll(node->takeChildren());
  } else if (size_t(sel_.Item) < items->size()) {
    // The record and the tree child at the same index are removed together, keeping both in step.
    items->erase(items->begin() + sel_.Item);
    delete node->child(sel_.Item);  // the selection moves on by itself
    return;
  }
  RelayTreeChange();
}

}  // namespace zv
