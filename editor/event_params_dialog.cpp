/*
 * A non-modal dialog that edits one event of the configuration's EventList in place, picked by its
 * index current_. Build lays out the controls, and BindControls ties them to the event through
 * Bindings fillers and index bindings plus direct signal handlers. Every binding reaches the event
 * through Current(), so a changed index or a shrunk list leaves the controls writing nowhere. Each
 * user edit ends in Edited(), which marks the event and emits EventEdited for the events list.
 * hideEvent resets current_ to -1 on a real close, which FollowEvent and CurrentEvent read as
 * closed.
 */
#include "editor/event_params_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QValidator>
#include <QScreen>
#include <algorithm>
#include <utility>

#include "editor/dialog_set.h"
#include "editor/qt_text.h"
#include "editor/sms_editor_dialog.h"
#include "model/event_routing.h"
#include "model/event_table.h"
#include "model/page_texts.h"
#include "model/sms_template.h"

namespace zv {
namespace {

constexpr int kNewEvent = 0;     // template variant of a new event
constexpr int kRestoration = 1;  // and of its restoration
constexpr int kSmsChoiceWidth = 36;

// Typing in a digit field of a fixed count of digits: digits only, and the typed digits are
// the number's last ones. A digit typed into a full field pushes out a leading zero, so "1"
// then "2" in "000" give "001" and "012"; a nonzero digit is never pushed out.
class DigitFieldValidator : public QValidator {
 public:
  DigitFieldValidator(int digits, QObject* parent) : QValidator(parent), digits_(digits) {}

  // Rejects any non-digit, then strips leading zeros while the text is longer than the field. With
  // 3 digits, typing "2" at the end of "001" gives "0012" with pos 4, which becomes "012" with pos
  // 3. Typing into "123" gives "1234", which has no leading zero to drop, so it stays too long and
  // is refused. An empty text is Acceptable.
  State validate(QString& input, int& pos) const override {
    for (const QChar ch : input)
      if (!ch.isDigit() || ch.unicode() > '9') return Invalid;
    while (input.size() > digits_ && input.startsWith(QLatin1Char('0'))) {
      input.remove(0, 1);
      pos = std::max(0, pos - 1);
    }
    return input.size() <= digits_ ? Acceptable : Invalid;
  }

 private:
  int digits_;
};

// Only typing is checked: a longer number from a file is shown as it is.
QLineEdit* DigitField(QWidget* parent, const char* name, int digits) {
  auto* edit = Named(new QLineEdit(parent), name);
  edit->setAlignment(Qt::AlignRight);
  edit->setValidator(new DigitFieldValidator(digits, edit));
  // Wide enough for seven digits plus a margin, whatever the field's digit count.
  edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
  return edit;
}

QComboBox* DropDown(QWidget* parent, const char* name) {
  auto* box = Named(new QComboBox(parent), name);
  box->setEditable(false);
  return box;
}

// Item 0 is the "no voice" text and items 1..kVoiceMessages are their numbers, so an item's index
// equals the message number.
void AddVoiceChoices(QComboBox* box) {
  box->addItem(U(event_text::kNoVoice));
  for (int i = 1; i <= kVoiceMessages; ++i) box->addItem(QString::number(i));
}

QLabel* Caption(const char* text, QWidget* parent) { return new QLabel(U(text), parent); }

// Controls side by side, each under its caption.
QGridLayout* UnderCaptions(QWidget* parent, std::initializer_list<std::pair<const char*, QWidget*>> controls) {
  auto* grid = new QGridLayout;
  int column = 0;
  for (const auto& [caption, control] : controls) {
    grid->addWidget(Caption(caption, parent), 0, column);
    grid->addWidget(control, 1, column++);
  }
  // An empty stretching column after the last control keeps the controls packed to the left.
  grid->setColumnStretch(column, 1);
  return grid;
}

}  // namespace

TForm2::TForm2(EditorContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(U("Параметры события: "));
  setModal(false);
  Build();
  // BindControls connects to the controls that Build creates, so Build must run first.
  BindControls();
}

void TForm2::Build() {
  ComboBox1 = DropDown(this, "ComboBox1");
  ComboBox1->addItems({U("Есть"), U("Нет")});
  MaskEdit4 = DigitField(this, "MaskEdit4", kCodeDigits);
  MaskEdit1 = DigitField(this, "MaskEdit1", kSectionDigits);
  MaskEdit2 = DigitField(this, "MaskEdit2", kZoneDigits);

  QGridLayout* numbers = UnderCaptions(this, {{"Восстановление:", ComboBox1},
                                               {"Код события:", MaskEdit4},
                                               {"Раздел:", MaskEdit1},
                                               {"Зона:", MaskEdit2}});

  auto* voice = new QGroupBox(U("Голосовые сообщения:"), this);
  ComboBox4 = DropDown(voice, "ComboBox4");
  ComboBox3 = DropDown(voice, "ComboBox3");
  AddVoiceChoices(ComboBox4);
  AddVoiceChoices(ComboBox3);
  voice->setLayout(
      UnderCaptions(voice, {{"Новое событие:", ComboBox4}, {"Восстановление:", ComboBox3}}));

  auto* sms = new QGroupBox(U("SMS сообщения:"), this);
  ComboBox5 = DropDown(sms, "ComboBox5");
  ComboBox6 = DropDown(sms, "ComboBox6");
  for (QComboBox* box : {ComboBox5, ComboBox6}) {
    // Long message texts do not widen the dialog; the open list shows them whole.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(kSmsChoiceWidth);
  }
  Button1 = Named(new QPushButton(U("Изменить Sms сообщение"), sms), "Button1");
  Button2 = Named(new QPushButton(U("Изменить Sms сообщения"), sms), "Button2");
  // Enter finishes a digit field; it must not open the SMS editor.
  Button1->setAutoDefault(false);
  Button2->setAutoDefault(false);
  auto* smsGrid = new QGridLayout(sms);
  smsGrid->addWidget(Caption("Новое событие:", sms), 0, 0);
  smsGrid->addWidget(ComboBox5, 1, 0);
  smsGrid->addWidget(Button1, 1, 1);
  smsGrid->addWidget(Caption("Восстановление:", sms), 2, 0);
  smsGrid->addWidget(ComboBox6, 3, 0);
  smsGrid->addWidget(Button2, 3, 1);
  smsGrid->setColumnStretch(0, 1);

  auto* left = new QVBoxLayout;
  left->addLayout(numbers);
  left->addWidget(voice);
  left->addWidget(sms);
  left->addStretch(1);

  evDestList = Named(new QListWidget(this), "evDestList");
  evDestList->setFixedWidth(180);

  auto* all = new QHBoxLayout(this);
  all->addLayout(left, 1);
  all->addWidget(evDestList);
}

void TForm2::BindControls() {
  // The message choices come first: the SMS fields are shown as indexes into them.
  bind_.Filler([this] { FillMessageChoices(); });
  bind_.Filler([this] {
    const EventRec* e = Current();
    setWindowTitle(U("Параметры события: ") + (e ? FromCp1251(e->Name) : QString()));
    // "Есть" (index 0) when the restoration flag is set, "Нет" (index 1) when not, and no
    // selection when no event is shown.
    ShowIndex(ComboBox1, !e ? -1 : (e->Flags() & kEventHasRestore) ? 0 : 1);
    ShowText(MaskEdit4, e ? U(PaddedNumber(e->Code(), kCodeDigits)) : QString());
    ShowText(MaskEdit1, e ? U(PaddedNumber(e->Section(), kSectionDigits)) : QString());
    ShowText(MaskEdit2, e ? U(PaddedNumber(e->Zone(), kZoneDigits)) : QString());
    FillDestinations();
  });
  // Turns an EventRec accessor into a getter that yields a pointer into the current event, or null
  // when none is shown. A bound box therefore writes into whichever event is current at the moment
  // of the edit.
  auto field = [this](int32_t& (EventRec::*word)()) {
    return [this, word]() -> int32_t* {
      EventRec* e = Current();
      return e ? &(e->*word)() : nullptr;
    };
  };
  auto edited = [this] { Edited(); };
  bind_.Index(ComboBox4, field(&EventRec::VoiceNew), edited);
  bind_.Index(ComboBox3, field(&EventRec::VoiceRestore), edited);
  bind_.Index(ComboBox5, field(&EventRec::SmsNew), edited);
  bind_.Index(ComboBox6, field(&EventRec::SmsRestore), edited);

  connect(ComboBox1, &QComboBox::activated, this, &TForm2::ComboBox1Change);
  MaskEdit4Change(MaskEdit4, &EventRec::Code, kCodeDigits);
  MaskEdit4Change(MaskEdit1, &EventRec::Section, kSectionDigits);
  MaskEdit4Change(MaskEdit2, &EventRec::Zone, kZoneDigits);
  connect(evDestList, &QListWidget::itemChanged, this, &TForm2::evDestListClickCheck);
  connect(Button1, &QPushButton::clicked, this, [this] { OpenSmsEditor(&EventRec::SmsNew); });
  connect(Button2, &QPushButton::clicked, this, [this] { OpenSmsEditor(&EventRec::SmsRestore); });
}

// Connects one digit field: each typed change stores the number, leaving shows it padded.
void TForm2::MaskEdit4Change(QLineEdit* edit, int32_t& (EventRec::*field)(), int digits) {
  // textEdited fires only on user typing, not when ShowText sets the text, so filling the dialog
  // neither stores nor marks anything.
  connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
    EventRec* e = Current();
    if (!e) return;
    (e->*field)() = DigitFieldValue(text.toStdString());
    Edited();
  });
  // On Enter or leaving the field, the stored number is shown again through PaddedNumber with this
  // field's digit count.
  connect(edit, &QLineEdit::editingFinished, this, [this, edit, field, digits] {
    if (EventRec* e = Current()) ShowText(edit, U(PaddedNumber((e->*field)(), digits)));
  });
}

EventRec* TForm2::Current() {
  auto& events = context_.Config.EventList;
  // Null while closed (-1) and also when the list has shrunk below current_.
  return current_ >= 0 && size_t(current_) < events.size() ? &events[size_t(current_)] : nullptr;
}

void TForm2::Fill() { bind_.FillAll(); }

void TForm2::FillMessageChoices() {
  const Configuration& c = context_.Config;
  // Item 0 is "no message" and item i the i-th message's template expanded for the new-event or
  // restoration variant. The blocker keeps clear() and the refill from raising signals to the
  // bound handlers.
  for (auto [box, variant] : {std::pair{ComboBox5, kNewEvent}, std::pair{ComboBox6, kRestoration}}) {
    const QSignalBlocker block(box);
    box->clear();
    box->addItem(U(event_text::kNo));
    for (const SmsStringRec& message : c.SmsMessageList)
      box->addItem(FromCp1251(ExpandTemplate(message.Name, variant, c)));
  }
}

void TForm2::FillDestinations() {
  const QSignalBlocker block(evDestList);
  evDestList->clear();
  const EventRec* e = Current();
  if (!e) return;
  const Configuration& c = context_.Config;
  // Row d stands for destination d and its DestinationBit(d). evDestListClickCheck relies on this,
  // because it passes the row as the destination position. The blocker keeps setCheckState from
  // firing itemChanged while filling.
  for (int d = 0; d < RoutableDestinations(c); ++d) {
    auto* item = new QListWidgetItem(FromCp1251(c.DestinationList[size_t(d)].Name), evDestList);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState((e->DestMask() & DestinationBit(d)) ? Qt::Checked : Qt::Unchecked);
  }
}

void TForm2::OpenOnEvent(int event) {
  if (event < 0 || size_t(event) >= context_.Config.EventList.size()) return;
  // Taken before Fill: the new event is shown in either case, but only a closed dialog is shown
  // and centred, so an open one keeps its place.
  const bool opening = !isVisible();
  current_ = event;
  Fill();
  if (!opening) return;
  show();
  if (const QScreen* screen = this->screen())
    move(screen->availableGeometry().center() - rect().center());
}

void TForm2::FollowEvent(int event) {
  // current_ is -1 only while closed (see hideEvent), so an open dialog follows the list and a
  // closed one stays closed.
  if (current_ >= 0 && isVisible()) OpenOnEvent(event);
}

void TForm2::RefreshIfOpen() {
  if (Current() && isVisible()) Fill();
}

void TForm2::hideEvent(QHideEvent* event) {
  // Closed, not merely hidden with a minimised main window.
  if (!event->spontaneous()) current_ = -1;
  QDialog::hideEvent(event);
}

void TForm2::Edited() {
  MarkEventEdited(context_.Config, current_);
  emit EventEdited(current_);
}

void TForm2::ComboBox1Change(int index) {
  EventRec* e = Current();
  if (!e || index < 0) return;
  // Index 0 sets the restoration bit and any other index clears it; a negative index (no
  // selection) changes nothing.
  e->Flags() = index == 0 ? e->Flags() | kEventHasRestore : e->Flags() & ~kEventHasRestore;
  Edited();
}

void TForm2::evDestListClickCheck(QListWidgetItem* item) {
  if (!Current()) return;
  SetDestination(context_.Config, current_, evDestList->row(item), item->checkState() == Qt::Checked);
  // Routing changed, so the reports table must be rebuilt when it is next shown.
  context_.Config.Marks.ReportsStale = true;
  Edited();
}

void TForm2::OpenSmsEditor(int32_t (EventRec::*message)() const) {
  const EventRec* e = Current();
  if (!e || !context_.Dialogs || !context_.Dialogs->Form7) return;
  const int32_t index = (e->*message)();
  // Message numbers 1..size name list entries. Any other number, such as 5 with three messages,
  // opens the editor on 0 instead.
  const bool exists = index >= 1 && size_t(index) <= context_.Config.SmsMessageList.size();
  context_.Dialogs->Form7->OpenOnMessage(exists ? index : 0);
}

}  // namespace zv
