/*
 * Builds the general page's controls and lays them out: a numbers frame, a periods frame and two
 * columns of option boxes. It then binds each control to the configuration. Period and count
 * combos go through EditableCombo with Show/Commit pairs that are also registered as fillers in
 * bind_, so ShowGeneralPage's bind_.FillAll redraws them. Number edits go through NumberEdit, and
 * flag boxes go through the shared bit binders with follow-up rules. Changes chain into
 * NumbersChanged, LineOffRule, UpdateTestBoxes and SaveOperatorProfile, which keep dependent boxes
 * enabled and flags consistent. Refresh and Shown both refill everything from the configuration.
 */
#include "editor/general_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/dialog_set.h"
#include "editor/editable_combo.h"
#include "editor/flag_boxes.h"
#include "editor/number_edit.h"
#include "editor/qt_text.h"
#include "editor/time_events_dialog.h"
#include "model/general_rules.h"
#include "model/page_texts.h"
#include "model/phone_rules.h"

namespace zv {
namespace {

// Bit 6 of LineFlags; while it is set the line dial delay combo (ComboBox23) is enabled.
constexpr uint8_t kNo425HzBit = 1 << 6;
// Bit 7 of ServiceFlags; LineOffRule clears it when the line-off box is unticked by a click.
constexpr uint8_t kEmulationBit = 1 << 7;
// Both tags are taken from the caption table, the same entries that caption CheckBox7 and
// CheckBox8.
constexpr int kOwnTimeTag = general_text::kServiceFlags[0].Bit;
constexpr int kBalanceTimeTag = general_text::kServiceFlags[1].Bit;

QString PeriodText(uint8_t code) { return U(FormatPeriodCode(code)); }

QCheckBox* Box(QWidget* parent, const char* name, const char* caption) {
  return Named(new QCheckBox(U(caption), parent), name);
}

QComboBox* Combo(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
  auto* box = Named(new QComboBox(parent), name);
  for (const char* item : items) box->addItem(U(item));
  // Keeps each combo at least twelve characters wide, whatever its items.
  box->setMinimumContentsLength(12);
  return box;
}

QLineEdit* Edit(QWidget* parent, const char* name) { return Named(new QLineEdit(parent), name); }

// A frame of labelled controls, one a row.
QGroupBox* LabelledRows(QWidget* parent, std::initializer_list<std::pair<const char*, QWidget*>> rows) {
  // Each pair takes the next row of the grid: the label goes in column 0, the control in column 1.
  auto* frame = new QGroupBox(parent);
  auto* grid = new QGridLayout(frame);
  for (const auto& [label, control] : rows) {
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(U(label)), row, 0);
    grid->addWidget(control, row, 1);
  }
  return frame;
}

}  // namespace

GeneralPage::GeneralPage(EditorContext& context, QWidget* parent)
    : EditorPage(context, "TabSheet1", "Общие", parent) {
  // The order matters: the Bind* steps capture and connect the widget pointers that BuildControls
  // creates.
  BuildControls();
  BindPeriodCombos();
  BindNumbers();
  BindFlags();
  connect(Button11, &QPushButton::clicked, this, &GeneralPage::Button11Click);
}

void GeneralPage::BuildControls() {
  Edit8 = Edit(this, "Edit8");
  Edit8->setEchoMode(QLineEdit::Password);
  MaskEdit4 = Edit(this, "MaskEdit4");
  Edit1 = Edit(this, "Edit1");
  Edit2 = Edit(this, "Edit2");
  Edit3 = Edit(this, "Edit3");
  Edit4 = Edit(this, "Edit4");
  ComboBox4 = Named(new QComboBox(this), "ComboBox4");
  // One item list is shared by both test period combos.
  const std::initializer_list<const char*> tests = {"нет", "10 минут", "30 минут",
                                                    "1 час", "2 часа", "5 часов"};
  ComboBox1 = Combo(this, "ComboBox1", tests);
  ComboBox2 = Combo(this, "ComboBox2", tests);
  ComboBox3 = Combo(this, "ComboBox3", {"нет", "1 мин", "5 мин", "10 минут", "30 минут", "1 час"});
  // ShowGeneralPage later calls LineOffRule, which enables this combo only while the line is not
  // switched off.
  ComboBox3->setEnabled(false);
  ComboBox9 = Combo(this, "ComboBox9", {"1 минута", "2 минуты", "4 минуты", "8 минут", "16 минут",
                                        "30 минут", "60 минут"});
  ComboBox23 = Combo(this, "ComboBox23", {"1 секунда", "2 секунды", "4 секунды", "8 секунда",
                                          "20 секунд", "30 секунд", "60 секунд"});
  using namespace general_text;
  const auto lineBox = [this](const char* name, int index) { return Box(this, name, kLineFlags[index].Caption); };
  CheckBox1 = lineBox("CheckBox1", 0);
  CheckBox2 = lineBox("CheckBox2", 1);
  CheckBox3 = lineBox("CheckBox3", 2);
  CheckBox4 = lineBox("CheckBox4", 3);
  CheckBox42 = lineBox("CheckBox42", 4);
  // The emulation boxes stay hidden, but they are still laid out, bound, enabled and unticked by
  // LineOffRule.
  CheckBox5 = Box(this, "CheckBox5", "Эмулировать телефонную линию");
  CheckBox6 = Box(this, "CheckBox6", "Высокий приоритет при  эмуляции");
  CheckBox5->setVisible(false);
  CheckBox6->setVisible(false);
  CheckBox7 = Box(this, "CheckBox7", kServiceFlags[0].Caption);
  CheckBox8 = Box(this, "CheckBox8", kServiceFlags[1].Caption);
  CheckBox9 = Box(this, "CheckBox9", kServiceFlags[2].Caption);
  CheckBox10 = Box(this, "CheckBox10", kServiceFlags[3].Caption);
  Button11 = Named(new QPushButton(U("Дополнительные настройки"), this), "Button11");

  // Left: the SIM and the numbers; right: periods and dialling; below: the option boxes.
  QGroupBox* numbers = LabelledRows(this, {{kPinCode, Edit8},
                                           {kDeviceAddress, MaskEdit4},
                                           {kProfile, ComboBox4},
                                           {kOwnNumber, Edit1},
                                           {kSmsCenter, Edit2},
                                           {kBalanceOut, Edit3},
                                           {kBalanceIn, Edit4}});
  QGroupBox* periods = LabelledRows(this, {{kTest1Period, ComboBox1},
                                           {kTest2Period, ComboBox2},
                                           {kLineCheckPeriod, ComboBox3},
                                           {kPriorityDialTime, ComboBox9},
                                           {kLineDialDelay, ComboBox23}});
  auto* options = new QGroupBox(this);
  auto* optionGrid = new QGridLayout(options);
  int row = 0;
  // Line flags fill the left column and service flags the right one, both starting at row 0.
  for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox42})
    optionGrid->addWidget(box, row++, 0);
  row = 0;
  for (QCheckBox* box : {CheckBox7, CheckBox8, CheckBox9, CheckBox10, CheckBox5, CheckBox6})
    optionGrid->addWidget(box, row++, 1);

  auto* top = new QHBoxLayout;
  top->addWidget(numbers, 1);
  top->addWidget(periods, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button11);
  auto* page = new QVBoxLayout(this);
  page->addLayout(top);
  page->addWidget(options);
  page->addLayout(buttons);
  page->addStretch();
}

// The test and line-check periods: an item or typed text such as "2 ч" over the field's code.
void GeneralPage::BindPeriodCombos() {
  // Each combo is paired with the accessor of its period code, called through the
  // pointer-to-member on the current Config().General.
  const std::pair<QComboBox*, uint8_t& (GeneralSettings::*)()> combos[] = {
      {ComboBox1, &GeneralSettings::Test1Period},
      {ComboBox2, &GeneralSettings::Test2Period},
      {ComboBox3, &GeneralSettings::LineCheckPeriod}};
  for (const auto& [box, field] : combos) {
    EditableCombo::Behaviour b;
    b.Show = [this, box, field] { ShowText(box, PeriodText((Config().General.*field)())); };
    b.Commit = [this, box, field, show = b.Show](const QString& text) {
      uint8_t& code = (Config().General.*field)();
      // Text that cannot convert to CP1251 leaves the code as it was; otherwise ApplyPeriodText
      // gets both the text and the current code. Show then redraws from the stored code, replacing
      // what was typed.
      if (const std::optional<std::string> bytes = ToCp1251(text)) code = ApplyPeriodText(*bytes, code);
      show();
      // A new period can change whether a test is sent, and so whether its delivery box is
      // enabled.
      UpdateTestBoxes();
    };
    // Registering Show as a filler lets bind_.FillAll redraw this combo along with the flag boxes.
    bind_.Filler(b.Show);
    EditableCombo::Attach(box, context_.ComboEditing, std::move(b));
  }
  BindCountCombo(ComboBox9, &GeneralSettings::PriorityDialTime, PeriodUnit::Minutes);
  BindCountCombo(ComboBox23, &GeneralSettings::LineDialDelay, PeriodUnit::Seconds);
}

// Minutes or seconds below 255, typed as digits or chosen.
void GeneralPage::BindCountCombo(QComboBox* box, uint8_t& (GeneralSettings::*field)(),
                                 PeriodUnit unit) {
  EditableCombo::Behaviour b;
  b.Show = [this, box, field, unit] {
    ShowText(box, U(FormatPeriod((Config().General.*field)(), unit)));
  };
  b.Commit = [this, field, show = b.Show](const QString& text) {
    // Both the conversion and ReadCountBelow255 must succeed; otherwise the field keeps its value
    // and show() puts its text back.
    if (const std::optional<std::string> bytes = ToCp1251(text))
      if (const std::optional<uint8_t> count = ReadCountBelow255(*bytes))
        (Config().General.*field)() = *count;
    show();
  };
  // Only digit keys are accepted while typing in the combo.
  b.AcceptsKey = EditableCombo::DigitKey;
  bind_.Filler(b.Show);
  EditableCombo::Attach(box, context_.ComboEditing, std::move(b));
}

void GeneralPage::BindNumbers() {
  // PIN: four digits are the code; anything shorter stores none and is cleared on leaving.
  LimitTyping(Edit8, 4, [](char ch) { return ch >= '0' && ch <= '9'; });
  connect(Edit8, &QLineEdit::textEdited, this, [this](const QString& text) {
    // The PIN is stored on every edit; text that does not convert counts as empty.
    Config().PinCode = PinCodeOf(ToCp1251(text).value_or(std::string()));
  });
  OnLeaving(Edit8, [this] {
    // Only the shown text is cleared here; the stored PinCode is whatever the last edit produced.
    if (Edit8->text().size() < 4) ShowText(Edit8, QString());
  });
  LimitTyping(MaskEdit4, 4, [](char ch) { return ch >= '0' && ch <= '9'; });
  connect(MaskEdit4, &QLineEdit::textEdited, this, [this](const QString& text) {
    Config().DeviceAddress = DeviceAddressOf(ToCp1251(text).value_or(std::string()));
  });
  OnLeaving(MaskEdit4, [this] {
    // A changed address is redrawn from what DeviceAddressOf stored, so the edit ends up showing
    // the stored value.
    if (MaskEdit4->isModified()) ShowText(MaskEdit4, FromCp1251(Config().DeviceAddress));
  });

  const std::array<std::string Configuration::*, 3> fields = {
      &Configuration::OwnNumber, &Configuration::SmsCenterNumber, &Configuration::BalanceOutNumber};
  const std::array<QLineEdit*, 3> edits = {Edit1, Edit2, Edit3};
  // Edit1..Edit3 share one NumberEdit setup: a getter of their string field, NumbersChanged, and
  // SaveOperatorProfile. numbers_ keeps them in this order, so index 1 is the SMS centre and index
  // 2 the outgoing balance number, as ProfileChosen relies on.
  for (size_t i = 0; i < edits.size(); ++i)
    numbers_[i] = NumberEdit::Attach(edits[i], {[this, f = fields[i]] { return &(Config().*f); },
                                                [this] { NumbersChanged(); },
                                                [this] { SaveOperatorProfile(); }});
  // The incoming balance number is free text.
  LimitTyping(Edit4, kNumberEditLimit);
  connect(Edit4, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Text that cannot convert is not stored, but the time sources are still rechecked.
    if (const std::optional<std::string> bytes = ToCp1251(text)) Config().BalanceInNumber = *bytes;
    NumbersChanged();
  });
  OnLeaving(Edit4, [this] {
    // The modified flag marks an unsaved edit; clearing it keeps the next leave from saving the
    // profile again.
    if (!Edit4->isModified()) return;
    Edit4->setModified(false);
    SaveOperatorProfile();
  });
  // activated fires only on the user's choice, so refilling the list in ShowProfiles does not pick
  // a profile.
  connect(ComboBox4, &QComboBox::activated, this, &GeneralPage::ProfileChosen);
}

void GeneralPage::BindFlags() {
  Configuration& c = Config();
  const auto no425Hz = [this] {
    // Any line-flag click re-derives this combo's enabled state from bit 6.
    ComboBox23->setEnabled(Config().General.LineFlags() & kNo425HzBit);
  };
  using general_text::kLineFlags;
  BindLineFlag(bind_, CheckBox1, c, kLineFlags[0].Bit, no425Hz);
  BindLineFlag(bind_, CheckBox2, c, kLineFlags[1].Bit, no425Hz);
  BindLineFlag(bind_, CheckBox3, c, kLineFlags[2].Bit, no425Hz);
  // The line-off box also runs LineOffRule as a click, which can switch off phones or end the
  // emulation.
  BindLineFlag(bind_, CheckBox4, c, kLineFlags[3].Bit, [this, no425Hz] {
    no425Hz();
    LineOffRule(true);
  });
  BindLineFlag(bind_, CheckBox42, c, kLineFlags[4].Bit, no425Hz);
  BindServiceFlag(bind_, CheckBox5, c, 7);
  BindServiceFlag(bind_, CheckBox6, c, 6);
  // The two time sources exclude each other.
  const auto exclusive = [this](QCheckBox* clicked, QCheckBox* other, int otherTag) {
    // Only ticking acts; unticking a source leaves the other one as it is.
    if (!clicked->isChecked()) return;
    ShowChecked(other, false);
    // Besides unticking the other box, its bit is cleared in ServiceFlags.
    Config().General.ServiceFlags() &= uint8_t(~(1 << otherTag));
  };
  BindServiceFlag(bind_, CheckBox7, c, kOwnTimeTag,
                  [=, this] { exclusive(CheckBox7, CheckBox8, kBalanceTimeTag); });
  BindServiceFlag(bind_, CheckBox8, c, kBalanceTimeTag,
                  [=, this] { exclusive(CheckBox8, CheckBox7, kOwnTimeTag); });
  BindServiceFlag(bind_, CheckBox9, c, general_text::kServiceFlags[2].Bit);
  BindServiceFlag(bind_, CheckBox10, c, general_text::kServiceFlags[3].Bit);
}

void GeneralPage::Refresh() { ShowGeneralPage(); }

void GeneralPage::Shown() { ShowGeneralPage(); }

// Fills every control from the configuration and applies the enabling rules; stores nothing.
void GeneralPage::ShowGeneralPage() {
  ShowText(Edit8, FromCp1251(Config().PinCode));
  ShowText(MaskEdit4, FromCp1251(Config().DeviceAddress));
  for (NumberEdit* number : numbers_) number->Show();
  ShowText(Edit4, FromCp1251(Config().BalanceInNumber));
  // Filling the edit is not a user change; resetting the flag keeps the leave handler from saving
  // the profile.
  Edit4->setModified(false);
  ShowProfiles();
  // Redraws every bound flag box and the period and count combos.
  bind_.FillAll();
  // A time source box is enabled only while its number makes that source usable.
  CheckBox7->setEnabled(OwnNumberTimeUsable(Config()));
  CheckBox8->setEnabled(BalanceTimeUsable(Config()));
  UpdateTestBoxes();
  // With false, only the enabling is applied; no phone is rechecked and no emulation bit is
  // cleared.
  LineOffRule(false);
  ComboBox23->setEnabled(Config().General.LineFlags() & kNo425HzBit);
}

void GeneralPage::ShowProfiles() {
  // Signals are blocked so that clearing and refilling the combo triggers no handler.
  const QSignalBlocker block(ComboBox4);
  ComboBox4->clear();
  int selected = -1;
  for (const NamedEntry& profile : Config().OperatorProfiles) {
    // The entry whose Number matches the stored profile is selected, and with duplicates the last
    // one wins. When nothing matches, the index stays -1 and no entry is shown selected.
    if (profile.Number == Config().General.OperatorProfile()) selected = ComboBox4->count();
    ComboBox4->addItem(FromCp1251(profile.Name));
  }
  ShowIndex(ComboBox4, selected);
}

void GeneralPage::UpdateTestBoxes() {
  GeneralSettings& g = Config().General;
  // Tests 1 and 2 are each judged from their period and the time event list.
  CheckBox9->setEnabled(TestDeliveryUsable(g.Test1Period(), Config().TimeEventList, 1));
  CheckBox10->setEnabled(TestDeliveryUsable(g.Test2Period(), Config().TimeEventList, 2));
}

// A number changed: a time source whose number is gone is switched off.
void GeneralPage::NumbersChanged() {
  const std::pair<QCheckBox*, bool> sources[] = {{CheckBox7, OwnNumberTimeUsable(Config())},
                                                 {CheckBox8, BalanceTimeUsable(Config())}};
  const int tags[] = {kOwnTimeTag, kBalanceTimeTag};
  for (int i = 0; i < 2; ++i) {
    const auto& [box, usable] = sources[i];
    box->setEnabled(usable);
    // A usable source, or an unticked one, needs nothing; a ticked source whose number is gone
    // loses both its tick and its bit.
    if (usable || !box->isChecked()) continue;
    ShowChecked(box, false);
    Config().General.ServiceFlags() &= uint8_t(~(1 << tags[i]));
  }
}

// "Телефонная линия отключена": the line's own options give way to the emulation options.
// Ticking it (a click) switches off every phone left without a channel; unticking it ends the
// emulation, while the emulation priority bit, the indication page's indicator variant as
// well, stays.
void GeneralPage::LineOffRule(bool clicked) {
  const bool lineOff = Config().General.LineFlags() & kLineSwitchedOffBit;
  // For example, with the line-off bit set, CheckBox1..3 and ComboBox3 grey out and the two
  // emulation boxes become enabled.
  for (QWidget* w : std::initializer_list<QWidget*>{CheckBox1, CheckBox2, CheckBox3, ComboBox3})
    w->setEnabled(!lineOff);
  CheckBox5->setEnabled(lineOff);
  CheckBox6->setEnabled(lineOff);
  if (!clicked) return;
  if (lineOff) {  // phones reached over the line only can no longer be reached
    RecheckAllPhones(Config());
    return;
  }
  // Both emulation boxes are unticked, though only bit 7 is cleared in ServiceFlags.
  Config().General.ServiceFlags() &= uint8_t(~kEmulationBit);
  ShowChecked(CheckBox5, false);
  ShowChecked(CheckBox6, false);
}

void GeneralPage::ProfileChosen(int index) {
  const auto& profiles = Config().OperatorProfiles;
  // An index out of range does nothing, for example -1 from an empty list.
  if (index < 0 || size_t(index) >= profiles.size()) return;
  Config().General.SetOperatorProfile(profiles[size_t(index)].Number);
  // The chosen profile's numbers are read from the defaults file by the profile's Number.
  const DefaultsFile::OperatorNumbers n = context_.Defaults.ReadOperatorProfile(profiles[size_t(index)].Number);
  // The numbers go in as if typed: the edits' own checks store them.
  Edit2->setText(FromCp1251(n.ServNum));
  // Passing Edit2->text() back stores exactly what the edit now shows.
  numbers_[1]->Store(Edit2->text());
  Edit3->setText(FromCp1251(n.OutNum));
  numbers_[2]->Store(Edit3->text());
  // The incoming number goes around any edit checks: it is shown and stored as read.
  ShowText(Edit4, FromCp1251(n.InbNum));
  Config().BalanceInNumber = n.InbNum;
  // The time sources are rechecked against the numbers just set.
  NumbersChanged();
}

// Writes the numbers back into the defaults-file section of the profile chosen in ComboBox4;
// nothing when no entry there is the configuration's profile (a file from another
// workstation): no section is ever made up. A failed write is not reported.
void GeneralPage::SaveOperatorProfile() {
  const int index = ComboBox4->currentIndex();
  const auto& profiles = Config().OperatorProfiles;
  if (index < 0 || size_t(index) >= profiles.size()) return;
  const NamedEntry& profile = profiles[size_t(index)];
  // ShowProfiles leaves the index at -1 when no entry matches, which the range check already
  // stops. This check also covers a different entry being current.
  if (profile.Number != Config().General.OperatorProfile()) return;
  context_.Defaults.SaveOperatorProfile(
      profile.Number, profile.Name,
      {Config().SmsCenterNumber, Config().BalanceOutNumber, Config().BalanceInNumber});
}

void GeneralPage::Button11Click() {
  // Opens the extra settings dialog modally; without the dialog set or Form4 the button does
  // nothing.
  if (context_.Dialogs && context_.Dialogs->Form4) context_.Dialogs->Form4->exec();
}

}  // namespace zv
