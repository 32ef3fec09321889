/*
 * TForm5 edits a copy of one destination. AskNewDestination copies the record in, Load shows it
 * and exec runs the dialog, and only an accepted dialog copies record_ back. Controls write into
 * record_ from signals that only the user's action fires, some through Bindings and some through
 * direct connections. The confirm-wait combo is shown only in delivery mode 1. Whenever the dialog
 * closes, CheckBox3 sets context_.Config.ConfirmDestDialog.
 */
#include "editor/dest_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/bind.h"
#include "editor/editable_combo.h"
#include "editor/qt_text.h"
#include "model/destination_rules.h"

namespace zv {
namespace {

// A label with an object name and a bold version of its own font.
QLabel* BoldLabel(const char* text, const char* name, QWidget* parent) {
  auto* label = Named(new QLabel(U(text), parent), name);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

TForm5::TForm5(EditorContext& context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("Form5"));
  setWindowTitle(U("Настройки адресата"));
  setModal(true);

  Label1 = BoldLabel("Название адресата:", "Label1", this);
  Edit1 = Named(new QLineEdit(this), "Edit1");
  Edit1->setMaxLength(int(kMaxNameLength));  // one Windows-1251 byte per character
  RefuseOutsideCp1251(Edit1);
  Label2 = BoldLabel("Общие параметры адресата:", "Label2", this);
  CheckBox1 = Named(new QCheckBox(U("При новом событии возврат к доставке по первому телефону адресата"), this),
                    "CheckBox1");
  CheckBox2 = Named(new QCheckBox(U("Телефоны поддерживают EMS соообщения"), this), "CheckBox2");
  Label4 = Named(new QLabel(U("Режим доставки SMS"), this), "Label4");
  ComboBox1 = Named(new QComboBox(this), "ComboBox1");
  ComboBox1->addItems(Items(kDeliveryModeItems));
  Label5 = Named(new QLabel(U("Время ожидания  подтверждения:"), this), "Label5");
  ComboBox2 = Named(new QComboBox(this), "ComboBox2");
  ComboBox2->addItems(Items(kConfirmWaitItems));
  Label56 = Named(new QLabel(U("Ограничение времени доставки сообщений:"), this), "Label56");
  ComboBox31 = Named(new QComboBox(this), "ComboBox31");
  ComboBox31->addItems(Items(kDeliveryLimitItems));
  CheckBox3 = Named(new QCheckBox(U("больше не показывать окно настроек адресата"), this), "CheckBox3");
  Button1 = Named(new QPushButton(U("Добавить"), this), "Button1");
  Button2 = Named(new QPushButton(U("Отмена"), this), "Button2");
  Button1->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(Edit1);
  layout->addSpacing(6);
  layout->addWidget(Label2);
  layout->addWidget(CheckBox1);
  layout->addWidget(CheckBox2);
  layout->addWidget(Label4);
  layout->addWidget(ComboBox1);
  layout->addWidget(Label5);
  layout->addWidget(ComboBox2);
  layout->addWidget(Label56);
  layout->addWidget(ComboBox31);
  layout->addSpacing(6);
  layout->addWidget(CheckBox3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // A typed name with no Windows-1251 form leaves record_.Name at its last stored value.
  connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (const std::optional<std::string> name = ToCp1251(text)) record_.Name = *name;
  });
  Bindings bind;  // stores only; the dialog loads its controls itself
  // Bits 2 and 7 of the flags are the masks 0x04 and 0x80 that Load reads back. bind is local, so
  // its fillers are dropped, while the signal connections it made stay with the check boxes.
  auto flags = [this] { return &record_.DestFlags(); };
  bind.Flag(CheckBox1, flags, 2);
  bind.Flag(CheckBox2, flags, 7);
  // SetDeliveryMode changes the flags for the chosen mode, and then only mode 1 keeps the wait row
  // visible.
  connect(ComboBox1, &QComboBox::activated, this, [this](int mode) {
    SetDeliveryMode(record_.DestFlags(), mode);
    ShowDeliveryMode(mode);
  });
  connect(ComboBox31, &QComboBox::activated, this,
          [this](int index) { record_.SetDeliveryLimit(DeliveryLimitCode(index)); });
  // EditableCombo runs ComboBox2 with typing_. A commit parses the text into the wait, Show puts
  // the stored value back, and only digit keys are accepted.
  EditableCombo::Behaviour wait;
  wait.Commit = [this](const QString& text) { CommitConfirmWait(text); };
  wait.Show = [this] { ShowConfirmWait(); };
  wait.AcceptsKey = EditableCombo::DigitKey;
  EditableCombo::Attach(ComboBox2, typing_, std::move(wait));
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

bool TForm5::AskNewDestination(DestinationRec& destination) {
  record_ = destination;
  Load();
  // adjustSize follows Load because the wait row may have been shown or hidden.
  adjustSize();
  if (exec() != QDialog::Accepted) return false;
  // A rejected dialog leaves destination unchanged, even though record_ was edited.
  destination = record_;
  return true;
}

void TForm5::done(int result) {
  // This runs for accept and reject alike, so CheckBox3 takes effect even when the user cancels.
  context_.Config.ConfirmDestDialog = !CheckBox3->isChecked();
  QDialog::done(result);
}

void TForm5::Load() {
  ShowText(Edit1, FromCp1251(record_.Name));
  ShowChecked(CheckBox1, record_.DestFlags() & 0x04);
  ShowIndex(ComboBox31, DeliveryLimitIndex(record_));
  // CheckBox3 starts unchecked at every showing.
  ShowChecked(CheckBox3, false);
  const int mode = DeliveryModeIndex(record_.DestFlags());
  ShowIndex(ComboBox1, mode);
  ShowDeliveryMode(mode);
  ShowChecked(CheckBox2, record_.DestFlags() & 0x80);
  ShowConfirmWait();
  Edit1->setFocus();
}

void TForm5::ShowDeliveryMode(int mode) {
  Label5->setVisible(mode == 1);
  ComboBox2->setVisible(mode == 1);
}

void TForm5::ShowConfirmWait() { ShowText(ComboBox2, U(ConfirmWaitText(record_.ConfirmWait()))); }

void TForm5::CommitConfirmWait(const QString& text) {
  // A text that ConfirmWaitFromText rejects leaves the stored wait as it was, and the redisplay
  // then replaces the typed text with that stored value.
  if (const std::optional<int32_t> wait = ConfirmWaitFromText(text.toStdString())) record_.SetConfirmWait(*wait);
  ShowConfirmWait();
}

}  // namespace zv
