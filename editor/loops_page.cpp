/*
 * Builds the loops page: a fixed-width tree with one item per loop, and a panel showing the
 * settings of the loop selected there. Selecting an item sets CurrentLoop, and every accessor
 * (Param, LoopFlags, LoopGroups, the latch option lookup) uses it to address that loop's bytes in
 * the configuration; while it is -1 they return nullptr and combo commits do nothing. ShowLoop
 * fills every control from the configuration and shows only the group box for the loop's kind.
 * Check boxes are tied to bits through bind_; combo boxes get EditableCombo behaviours that parse
 * typed text and write it back. The tree's context menu changes the kind and the interval area's
 * menu picks an interval table; both ask ConfirmLoopReset first and then refill the panel.
 */
#include "editor/loops_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/editable_combo.h"
#include "editor/popup_menu.h"
#include "editor/qt_text.h"
#include "model/loop_events.h"
#include "model/loop_reset.h"
#include "model/loop_values.h"
#include "model/page_texts.h"

namespace zv {
namespace {

// IntervalContextPopup tests this with a plain AND, so a table with either bit set passes.
constexpr int kFlagsChoosable = 0x30;  // bit 4: offered to the user, bit 5: the built-in table
// A table with this bit gets a check-mark icon in the interval menu and a tooltip-coloured
// background on Label21.
constexpr int kFlagsHighlighted = 0x40;

// The kind mask of the interval menu: tables with names for this kind.
int KindMask(LoopKind kind) {
  // Fire gives 1, Control gives 4, and Guard, like any other value, falls through to 2; a guard
  // loop is offered only tables whose Flags have the value-2 bit set.
  switch (kind) {
    case LoopKind::Fire:
      return 1;
    case LoopKind::Control:
      return 4;
    case LoopKind::Guard:
      break;
  }
  return 2;
}

// A check box with a UTF-8 caption, owned by `parent` and passed through Named with `name`.
QCheckBox* Box(QWidget* parent, const char* name, const char* text) {
  return Named(new QCheckBox(U(text), parent), name);
}

// Items are appended in the order given, so an item's index is its position in `items`.
QComboBox* Combo(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
  auto* box = Named(new QComboBox(parent), name);
  for (const char* item : items) box->addItem(U(item));
  return box;
}

// Check boxes one per row across `span` columns, then label and field pairs; the rest stretches.
void Rows(QGridLayout* grid, std::initializer_list<QCheckBox*> boxes,
          std::initializer_list<std::pair<QLabel*, QWidget*>> fields, int span, int row = 0) {
  // Each box spans all `span` columns; each field takes columns 1 to span-1. With span 2, six
  // boxes and two pairs from row 0, the boxes fill rows 0 to 5, the pairs rows 6 and 7, and row 8
  // gets the stretch.
  for (QCheckBox* box : boxes) grid->addWidget(box, row++, 0, 1, span);
  for (auto [label, field] : fields) {
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row++, 1, 1, span - 1);
  }
  // The stretch goes to the row after the last one used, which keeps the controls packed at the
  // top.
  grid->setRowStretch(row, 1);
}

// Shared by the guard latch combo (ComboBox29) and the button latch combo (ComboBox27), which edit
// the same option byte.
const std::initializer_list<const char*> kLatchItems = {
    "нет", "на 30 cек", "на 60 сек", "на 2 мин", "на 4 мин", "на 8 мин",
    "на 15 мин", "на 30 мин", "на 60 мин", "до снятия"};

}  // namespace

// The three kind group boxes sit side by side above the reaction-time row and the interval panel;
// Memo1 is created hidden and read-only and nothing here shows it.
LoopsPage::LoopsPage(EditorContext& context, QWidget* parent)
    : EditorPage(context, "TabSheet3", "Шлейфы", parent) {
  BuildTree();
  HsPanel = Named(new QWidget(this), "HsPanel");
  auto* stubs = new QHBoxLayout;
  stubs->addWidget(BuildGuardStub());
  stubs->addWidget(BuildFireStub());
  stubs->addWidget(BuildButtonStub());
  auto* panel = new QVBoxLayout(HsPanel);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->addLayout(stubs);
  panel->addWidget(BuildPanel4());
  // Stretch 1 gives the interval list all the spare height.
  panel->addWidget(BuildPanel3(), 1);

  Memo1 = Named(new QPlainTextEdit(this), "Memo1");
  Memo1->setReadOnly(true);
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->hide();

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(HsTree);
  layout->addWidget(HsPanel, 1);
  layout->addWidget(Memo1);
  // Stays hidden until ShowLoop runs for a selected loop.
  HsPanel->hide();
}

// The tree shows one root item per loop with text from RootText; nothing is edited in place.
void LoopsPage::BuildTree() {
  HsTree = Named(new QTreeWidget(this), "HsTree");
  HsTree->setHeaderHidden(true);
  HsTree->setRootIsDecorated(false);
  HsTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The fixed width leaves every other pixel of the page to the panel.
  HsTree->setFixedWidth(190);
  // With a custom policy Qt emits customContextMenuRequested with a position in viewport
  // coordinates, which HsTreeContextPopup maps through the viewport.
  HsTree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(HsTree, &QTreeWidget::currentItemChanged, this, &LoopsPage::HsTreeChange);
  connect(HsTree, &QWidget::customContextMenuRequested, this, &LoopsPage::HsTreeContextPopup);
}

// Builds the guard group: flag boxes, the "own loop" box, arm and disarm delays, the common-loop
// boxes and the two latch times.
QGroupBox* LoopsPage::BuildGuardStub() {
  using namespace loop_text;
  GuardStub = Named(new QGroupBox(U(kGuardStub), this), "GuardStub");
  CheckBox20 = Box(GuardStub, "CheckBox20", kGuardFlags[0].Caption);
  CheckBox28 = Box(GuardStub, "CheckBox28", kGuardFlags[1].Caption);
  CheckBox29 = Box(GuardStub, "CheckBox29", kDisarmDelayOn);
  CheckBox22 = Box(GuardStub, "CheckBox22", kGuardFlags[2].Caption);
  CheckBox23 = Box(GuardStub, "CheckBox23", kGuardFlags[3].Caption);
  CheckBox24 = Box(GuardStub, "CheckBox24", kGuardFlags[4].Caption);
  // The order matches kGuardFlags indices 0 to 4, so flags[i] takes kGuardFlags[i].Bit; CheckBox29
  // is left out and handled by hand below.
  QCheckBox* const flags[] = {CheckBox20, CheckBox28, CheckBox22, CheckBox23, CheckBox24};
  for (size_t i = 0; i < std::size(flags); ++i)
    bind_.Flag(flags[i], [this] { return LoopFlags(); }, kGuardFlags[i].Bit);
  connect(CheckBox29, &QCheckBox::clicked, this, [this](bool checked) {
    uint8_t* groups = LoopGroups();
    if (!groups) return;
    // Loop k's own bit is 3 - k: loop 0 gives mask 0x08, loop 3 gives 0x01. FillGuardStub
    // afterwards makes the disabled common box for that bit show the same state.
    const uint8_t own = uint8_t(1u << (3 - CurrentLoop));
    *groups = checked ? uint8_t(*groups | own) : uint8_t(*groups & ~own);
    FillGuardStub();
  });

  Label14 = Named(new QLabel(U(kArmDelay), GuardStub), "Label14");
  Label15 = Named(new QLabel(U(kDisarmDelay), GuardStub), "Label15");
  // The same six texts serve both combos; AttachDelayCombo writes the parsed seconds to the
  // parameter of the current loop.
  const std::initializer_list<const char*> delays = {"1 секунда",  "30 секунд",  "60 секунд",
                                                     "90 секунд",  "120 секунд", "240 секунд"};
  ComboBox11 = Combo(GuardStub, "ComboBox11", delays);
  ComboBox12 = Combo(GuardStub, "ComboBox12", delays);
  AttachDelayCombo(ComboBox11, param::LoopArmDelay);
  AttachDelayCombo(ComboBox12, param::LoopDisarmDelay);

  Label24 = Named(new QLabel(U(kCommonLoops), GuardStub), "Label24");
  CheckBox21 = Box(GuardStub, "CheckBox21", "1");
  CheckBox25 = Box(GuardStub, "CheckBox25", "2");
  CheckBox26 = Box(GuardStub, "CheckBox26", "3");
  CheckBox27 = Box(GuardStub, "CheckBox27", "4");
  // Box "1" is bit 3 and box "4" is bit 0, mirroring 3 - k, so loop 0's own box is "1".
  const std::pair<QCheckBox*, int> common[] = {
      {CheckBox21, 3}, {CheckBox25, 2}, {CheckBox26, 1}, {CheckBox27, 0}};
  for (auto [box, bit] : common) bind_.Flag(box, [this] { return LoopGroups(); }, bit);

  Label41 = Named(new QLabel(U(kRearm), GuardStub), "Label41");
  ComboBox28 = Combo(GuardStub, "ComboBox28",
                     {"отключено", "через 30 cек", "через 60 сек", "через 2 мин", "через 4 мин",
                      "через 8 мин", "через 15 мин", "через 30 мин", "через 60 мин"});
  // The option index picks LoopOptions[2k + option]; ShowLoop reads the latch from 2k and the
  // rearm from 2k + 1, so the two agree only while int(LatchKind::Latch) is 0 and
  // int(LatchKind::Rearm) is 1.
  AttachLatchCombo(ComboBox28, int(LatchKind::Rearm));
  Label42 = Named(new QLabel(U(kLatch), GuardStub), "Label42");
  ComboBox29 = Combo(GuardStub, "ComboBox29", kLatchItems);
  AttachLatchCombo(ComboBox29, int(LatchKind::Latch));

  auto* commonRow = new QHBoxLayout;
  for (QCheckBox* box : {CheckBox21, CheckBox25, CheckBox26, CheckBox27}) commonRow->addWidget(box);
  auto* grid = new QGridLayout(GuardStub);
  Rows(grid, {CheckBox20, CheckBox28, CheckBox29, CheckBox22, CheckBox23, CheckBox24},
       {{Label14, ComboBox11}, {Label15, ComboBox12}}, 2);
  // The first Rows call put its stretch on row 8, after six boxes and two pairs, so it is taken
  // back here.
  grid->setRowStretch(8, 0);  // the common loops and the times follow
  grid->addWidget(Label24, 8, 0);
  grid->addLayout(commonRow, 8, 1);
  // Starting at row 9 puts the two latch pairs on rows 9 and 10 and the stretch on row 11.
  Rows(grid, {}, {{Label41, ComboBox28}, {Label42, ComboBox29}}, 2, 9);
  return GuardStub;
}

// Builds the fire group; only its three flag boxes are ever shown.
QGroupBox* LoopsPage::BuildFireStub() {
  using loop_text::kFireFlags;
  FireStub = Named(new QGroupBox(U(loop_text::kFireStub), this), "FireStub");
  CheckBox31 = Box(FireStub, "CheckBox31", kFireFlags[0].Caption);
  CheckBox32 = Box(FireStub, "CheckBox32", kFireFlags[1].Caption);
  CheckBox34 = Box(FireStub, "CheckBox34", kFireFlags[2].Caption);
  CheckBox30 = Box(FireStub, "CheckBox30", "Требует постановку");
  // Though hidden, it is still bound to bit 7 of the loop flags below, so bind_ keeps it in step
  // with the byte.
  CheckBox30->hide();
  const std::pair<QCheckBox*, int> flags[] = {{CheckBox31, kFireFlags[0].Bit},
                                              {CheckBox32, kFireFlags[1].Bit},
                                              {CheckBox34, kFireFlags[2].Bit},
                                              {CheckBox30, 7}};
  for (auto [box, bit] : flags) bind_.Flag(box, [this] { return LoopFlags(); }, bit);

  Label25 = Named(new QLabel(U("Время сброса"), FireStub), "Label25");
  Label26 = Named(new QLabel(U("Время перезапроса"), FireStub), "Label26");
  const std::initializer_list<const char*> times = {"8 секунд", "16 секунд", "30 секунд", "60 секунд"};
  ComboBox15 = Combo(FireStub, "ComboBox15", times);
  ComboBox16 = Combo(FireStub, "ComboBox16", times);
  // These hidden combos edit the same arm and disarm delay bytes as ComboBox11 and ComboBox12, and
  // ShowLoop copies those combos' text into them.
  AttachDelayCombo(ComboBox15, param::LoopArmDelay);
  AttachDelayCombo(ComboBox16, param::LoopDisarmDelay);
  for (QWidget* w : std::initializer_list<QWidget*>{Label25, Label26, ComboBox15, ComboBox16}) w->hide();

  Rows(new QGridLayout(FireStub), {CheckBox31, CheckBox32, CheckBox34, CheckBox30},
       {{Label25, ComboBox15}, {Label26, ComboBox16}}, 2);
  return FireStub;
}

// Builds the group for control inputs: four flag boxes and one latch time.
QGroupBox* LoopsPage::BuildButtonStub() {
  using loop_text::kButtonFlags;
  ButtonStub = Named(new QGroupBox(U(loop_text::kButtonStub), this), "ButtonStub");
  CheckBox33 = Box(ButtonStub, "CheckBox33", kButtonFlags[0].Caption);
  CheckBox36 = Box(ButtonStub, "CheckBox36", kButtonFlags[1].Caption);
  CheckBox35 = Box(ButtonStub, "CheckBox35", kButtonFlags[2].Caption);
  CheckBox37 = Box(ButtonStub, "CheckBox37", kButtonFlags[3].Caption);
  // kButtonFlags[1] is skipped here because CheckBox36 needs the extra callback below.
  const std::pair<QCheckBox*, int> flags[] = {
      {CheckBox33, kButtonFlags[0].Bit}, {CheckBox35, kButtonFlags[2].Bit}, {CheckBox37, kButtonFlags[3].Bit}};
  for (auto [box, bit] : flags) bind_.Flag(box, [this] { return LoopFlags(); }, bit);
  // The separate "Норма" event changes which events the events filter shows.
  bind_.Flag(CheckBox36, [this] { return LoopFlags(); }, kButtonFlags[1].Bit,
             [this] { Config().Marks.MarkRoutingStale(); });
  Label44 = Named(new QLabel(U(loop_text::kLatch), ButtonStub), "Label44");
  ComboBox27 = Combo(ButtonStub, "ComboBox27", kLatchItems);
  // Uses the same latch option slot, LoopOptions[2k], as the guard group's ComboBox29.
  AttachLatchCombo(ComboBox27, int(LatchKind::Latch));

  Rows(new QGridLayout(ButtonStub), {CheckBox33, CheckBox36, CheckBox35, CheckBox37}, {{Label44, ComboBox27}}, 2);
  return ButtonStub;
}

// Builds the reaction-time row; the combo reads and writes the current loop's LoopReactionTime
// parameter.
QWidget* LoopsPage::BuildPanel4() {
  Panel4 = Named(new QWidget(this), "Panel4");
  Label23 = Named(new QLabel(U(loop_text::kReactionTime), Panel4), "Label23");
  ComboBox14 = Combo(Panel4, "ComboBox14", {"60 мс.", "400 мс.", "750 мс."});
  Label54 = Named(new QLabel(U("шлейфа"), Panel4), "Label54");
  auto show = [this] {
    if (uint8_t* units = Param(param::LoopReactionTime))
      ShowText(ComboBox14, U(ReactionTimeText(*units)));
  };
  EditableCombo::Behaviour behaviour;
  behaviour.Commit = [this, show](const QString& text) {
    uint8_t* units = Param(param::LoopReactionTime);
    if (!units) return;
    // Text that does not parse leaves the byte as it was, and show() then puts the stored value's
    // text back into the combo.
    if (auto value = ParseReactionTime(text.toStdString())) *units = *value;
    show();
  };
  behaviour.Show = show;
  // Only the keys DigitKey accepts reach the combo while typing.
  behaviour.AcceptsKey = &EditableCombo::DigitKey;
  EditableCombo::Attach(ComboBox14, context_.ComboEditing, std::move(behaviour));
  auto* row = new QHBoxLayout(Panel4);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(Label23);
  row->addWidget(ComboBox14);
  row->addWidget(Label54);
  row->addStretch();
  return Panel4;
}

// Builds the interval area: a caption label above a two-column list of the current table's
// intervals.
QWidget* LoopsPage::BuildPanel3() {
  Panel3 = Named(new QWidget(this), "Panel3");
  Label21 = Named(new QLabel(U(loop_text::kIntervals), Panel3), "Label21");
  // Without auto-fill the Window colour that ShowIntervalLabel sets would not be painted.
  Label21->setAutoFillBackground(true);
  IntList = Named(new QTreeWidget(Panel3), "IntList");
  IntList->setColumnCount(2);
  IntList->setHeaderLabels({U(loop_text::kIntervalKind), U(loop_text::kIntervalValue)});
  IntList->setHeaderHidden(true);
  IntList->setRootIsDecorated(false);
  IntList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  IntList->setSelectionBehavior(QAbstractItemView::SelectRows);
  IntList->header()->setStretchLastSection(false);
  IntList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  // Column 0 takes the spare width; column 1 fits the "low,high" text.
  IntList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  // A right click on the panel, the label or the list opens the same menu of interval tables.
  for (QWidget* w : std::initializer_list<QWidget*>{Panel3, Label21, IntList}) {
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this,
            [this, w](const QPoint& pos) { IntervalContextPopup(w->mapToGlobal(pos)); });
  }
  auto* column = new QVBoxLayout(Panel3);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(Label21);
  column->addWidget(IntList, 1);
  return Panel3;
}

// `base` is loop 0's parameter index; Param adds CurrentLoop, so one combo serves whichever loop
// is selected.
void LoopsPage::AttachDelayCombo(QComboBox* box, int base) {
  auto show = [this, box, base] {
    if (uint8_t* seconds = Param(base)) ShowText(box, U(DelayText(*seconds)));
  };
  EditableCombo::Behaviour behaviour;
  behaviour.Commit = [this, base, show](const QString& text) {
    uint8_t* seconds = Param(base);
    if (!seconds) return;
    // An unparsable text keeps the stored seconds, and show() restores their text.
    if (auto value = ParseDelay(text.toStdString())) *seconds = *value;
    show();
  };
  behaviour.Show = show;
  EditableCombo::Attach(box, context_.ComboEditing, std::move(behaviour));
}

void LoopsPage::AttachLatchCombo(QComboBox* box, int option) {
  const auto kind = LatchKind(option);
  // Two option bytes per loop: loop 2 with option 1 reads LoopOptions[5].
  auto code = [this, option]() -> uint8_t* {
    return CurrentLoop < 0 ? nullptr : &Config().LoopOptions[size_t(2 * CurrentLoop + option)];
  };
  auto show = [box, kind, code] {
    if (uint8_t* stored = code()) ShowText(box, U(LatchText(*stored, kind)));
  };
  EditableCombo::Behaviour behaviour;
  behaviour.Commit = [kind, code, show](const QString& text) {
    uint8_t* stored = code();
    if (!stored) return;
    if (auto value = ParseLatchText(text.toStdString(), kind)) *stored = *value;
    show();
  };
  behaviour.Show = show;
  behaviour.ClearOnFirstKey = false;  // typing goes on from the shown text
  EditableCombo::Attach(box, context_.ComboEditing, std::move(behaviour));
}

// Each parameter holds the loops consecutively: base LoopArmDelay on loop 2 is Params(LoopArmDelay
// + 2). Returns nullptr while no loop is selected.
uint8_t* LoopsPage::Param(int base) {
  return CurrentLoop < 0 ? nullptr : &Config().General.Params(base + CurrentLoop);
}

void LoopsPage::Refresh() { RebuildLoopTree(); }

// Prefix, the 1-based loop number, then the text of the loop's kind read from the configuration.
QString LoopsPage::RootText(int loop) const {
  return U(loop_text::kLoop) + QString::number(loop + 1) + U(LoopKindText(KindOfLoop(context_.Config, loop)));
}

void LoopsPage::RebuildLoopTree() {
  // The blocker keeps clear() and the new items from calling HsTreeChange on a half-built tree, so
  // the selection is reset by hand below.
  const QSignalBlocker block(HsTree);
  HsTree->clear();
  CurrentLoop = -1;
  for (int k = 0; k < kLoopCount; ++k) HsTree->addTopLevelItem(new QTreeWidgetItem({RootText(k)}));
  HsPanel->hide();
  Memo1->hide();
}

// Runs on each change of the tree's current item.
void LoopsPage::HsTreeChange() {
  QTreeWidgetItem* item = HsTree->currentItem();
  // No current item means no loop: the panel is hidden and the accessors return nullptr.
  if (!item) {
    CurrentLoop = -1;
    HsPanel->hide();
    return;
  }
  Memo1->hide();
  // The root items are added in loop order, so an item's index is its loop number.
  CurrentLoop = HsTree->indexOfTopLevelItem(item);
  ShowLoop();
}

void LoopsPage::HsTreeContextPopup(const QPoint& pos) {
  // setCurrentItem emits currentItemChanged, which runs HsTreeChange and sets CurrentLoop before
  // the check below.
  if (QTreeWidgetItem* item = HsTree->itemAt(pos)) HsTree->setCurrentItem(item);  // right click selects
  if (CurrentLoop < 0) {
    // Filling with no items only empties the shared menu, dropping another page's items; nothing
    // is shown.
    FillPopupMenu(context_.DestMenu, {});
    return;
  }
  // Each choice runs SetKind, which asks for confirmation before anything changes.
  ShowPopupMenu(context_.DestMenu,
                {{U("Контрольный вход"), [this] { SetKind(LoopKind::Control); }},
                 {U("Охранный шлейф"), [this] { SetKind(LoopKind::Guard); }},
                 {U("Пожарный шлейф"), [this] { SetKind(LoopKind::Fire); }}},
                HsTree->viewport()->mapToGlobal(pos));
}

// Lists the tables this loop's kind may use; a table with flags 0x51 on a fire loop passes (0x51 &
// 1 and 0x51 & 0x30 are set) and gets the icon, while 0x41 is skipped.
void LoopsPage::IntervalContextPopup(const QPoint& globalPos) {
  std::vector<PopupItem> items;
  if (CurrentLoop >= 0) {
    const Configuration& c = Config();
    const int mask = KindMask(KindOfLoop(c, CurrentLoop));
    // Only indices present in both lists are looked at, so a text without a table, or a table
    // without a text, is never offered.
    for (size_t t = 0; t < c.IntervalTextList.size() && t < c.IntervalTableList.size(); ++t) {
      const int32_t flags = c.IntervalTextList[t].Flags;
      if (!(flags & mask) || !(flags & kFlagsChoosable)) continue;
      PopupItem item(FromCp1251(c.IntervalTextList[t].Description),
                     [this, t] { ChangeInterval(int(t)); });
      if (flags & kFlagsHighlighted) item.Icon = style()->standardIcon(QStyle::SP_DialogApplyButton);
      items.push_back(std::move(item));
    }
  }
  // With no loop selected the menu still opens, empty.
  ShowPopupMenu(context_.DestMenu, items, globalPos);
}

// Refills the whole panel for CurrentLoop; does nothing when no loop is selected.
void LoopsPage::ShowLoop() {
  const int k = CurrentLoop;
  if (k < 0) return;
  Configuration& c = Config();
  ShowText(ComboBox14, U(ReactionTimeText(c.General.Params(param::LoopReactionTime + k))));
  ShowIntervalLabel(c.General.Params(param::LoopIntervalTable + k));
  ShowIntervals();

  const LoopKind kind = KindOfLoop(c, k);
  // Exactly one group box matches each of the three kinds; the others are hidden.
  GuardStub->setVisible(kind == LoopKind::Guard);
  FireStub->setVisible(kind == LoopKind::Fire);
  ButtonStub->setVisible(kind == LoopKind::Control);
  bind_.FillAll();
  // After bind_ fills the bound boxes, this sets CheckBox29, which bind_ does not cover, and
  // disables the loop's own common box.
  FillGuardStub();
  ShowText(ComboBox11, U(DelayText(c.General.Params(param::LoopArmDelay + k))));
  ShowText(ComboBox12, U(DelayText(c.General.Params(param::LoopDisarmDelay + k))));
  // The fire combos hold the same delay bytes, so they mirror the guard combos' text.
  ShowText(ComboBox15, ComboBox11->currentText());
  ShowText(ComboBox16, ComboBox12->currentText());
  ShowText(ComboBox29, U(LatchText(c.LoopOptions[size_t(2 * k)], LatchKind::Latch)));
  // ComboBox27 edits the same latch byte as ComboBox29, so it shows the same text.
  ShowText(ComboBox27, ComboBox29->currentText());
  ShowText(ComboBox28, U(LatchText(c.LoopOptions[size_t(2 * k + 1)], LatchKind::Rearm)));
  HsPanel->show();
}

// "Задержка на снятие включена" and the loop's own box among the common loops show the same
// bit; the own box is not for the user.
void LoopsPage::FillGuardStub() {
  const uint8_t* groups = LoopGroups();
  if (!groups) return;
  // On loop 1 own is 2, so CheckBox26 ("3") is disabled and shows the bit that CheckBox29 edits.
  const int own = 3 - CurrentLoop;
  ShowChecked(CheckBox29, *groups & (1u << own));
  QCheckBox* common[] = {CheckBox27, CheckBox26, CheckBox25, CheckBox21};  // bits 0..3
  for (int bit = 0; bit < 4; ++bit) {
    ShowChecked(common[bit], *groups & (1u << bit));
    common[bit]->setEnabled(bit != own);
  }
}

// A missing table gives the "no table" text on the button colour; an existing one shows its
// description, on the tooltip colour when the table is highlighted.
void LoopsPage::ShowIntervalLabel(int table) {
  const Configuration& c = Config();
  QPalette palette = Label21->palette();
  if (!IntervalTableExists(c, table)) {
    Label21->setText(U(loop_text::kNoTable));
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  } else {
    const IntervalTextRec& text = c.IntervalTextList[size_t(table)];
    Label21->setText(U(loop_text::kIntervals) + U(" ") + FromCp1251(text.Description));
    palette.setColor(QPalette::Window, palette.color((text.Flags & kFlagsHighlighted)
                                                         ? QPalette::ToolTipBase
                                                         : QPalette::Button));
  }
  Label21->setPalette(palette);
}

void LoopsPage::ShowIntervals() {
  // Cleared first, so a loop without a valid table leaves the list empty.
  IntList->clear();
  const Configuration& c = Config();
  const int t = c.General.Params(param::LoopIntervalTable + CurrentLoop);
  if (!IntervalTableExists(c, t)) return;
  const IntervalTableRec& table = c.IntervalTableList[size_t(t)];
  const LoopKind kind = KindOfLoop(c, CurrentLoop);
  for (int n = 0; n < IntervalCount(c, t); ++n) {
    const int64_t low = table.Low(n);
    // Both bounds are 64-bit; Low 100 with Width 50 shows "100,150".
    const int64_t high = low + table.Width(n);
    auto* row = new QTreeWidgetItem(
        {FromCp1251(IntervalText(c, t, kind, n, false)), QString::number(low) + "," + QString::number(high)});
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    IntList->addTopLevelItem(row);
  }
}

// Needs a selected loop and the user's confirmation; then ShowLoop refills the panel for the new
// kind.
void LoopsPage::SetKind(LoopKind kind) {
  const int k = CurrentLoop;
  if (k < 0 || !ConfirmLoopReset(Config(), k, context_.Messages)) return;
  SetLoopKind(Config(), k, kind);
  ShowLoop();
  // The root text includes the kind, so only this loop's item is renamed.
  if (QTreeWidgetItem* root = HsTree->topLevelItem(k)) root->setText(0, RootText(k));
}

// Same confirmation as SetKind; the tree text is not touched here.
void LoopsPage::ChangeInterval(int table) {
  const int k = CurrentLoop;
  if (k < 0 || !ConfirmLoopReset(Config(), k, context_.Messages)) return;
  ChangeLoopInterval(Config(), k, table);
  ShowLoop();
}

}  // namespace zv
