/*
 * Builds the programming tab in three columns: the device settings and buttons, the terminal
 * switch with its line lamp, and the terminal memo. Each device button holds a DeviceRunGuard on
 * context_.DeviceRuns while it calls a link command with the port state, the password from Edit10
 * and the configuration. The page never opens the port for the terminal itself. It emits
 * TerminalSwitched, TerminalKeyTyped and TerminalMenuRequested, and the terminal calls back
 * through the Show…, Append… and Enable… methods. Shown and Hidden share terminalWasOpen_ to close
 * an open terminal when the page is left and reopen it on return, and the two ticks are kept in
 * settings_.
 */
#include "app/programming_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QSettings>
#include <QTextBlock>
#include <QTextCursor>
#include <ctime>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_paths.h"
#include "app/compare_dialog.h"
#include "app/file_chooser.h"
#include "editor/device_run.h"
#include "editor/qt_text.h"
#include "link/com_port.h"
#include "link/device_commands.h"
#include "link/compare_device.h"
#include "link/device_protocol.h"
#include "model/file_menu.h"
#include "model/page_texts.h"
#include "model/device_backups.h"
#include "model/difference_rows.h"
#include "model/text_1251.h"

namespace zv {

namespace {

// Makes a named line edit that holds a decimal default but is never shown. It is in no layout, so
// hiding it also keeps it from being drawn at its group's top-left corner. Gains() reads these
// fields.
QLineEdit* HiddenNumber(QWidget* parent, const char* name, const char* value) {
  auto* edit = Named(new QLineEdit(QString::fromLatin1(value), parent), name);
  edit->setVisible(false);
  return edit;
}

// The device byte of a hidden number field: its low 8 bits.
uint8_t GainByte(const QLineEdit* edit) { return uint8_t(edit->text().toUInt()); }

// On the role the widget paints its background from: Window for the lamp, Button for the
// check box.
void SetBackground(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(widget->backgroundRole(), colour);
  widget->setPalette(palette);
  // Without auto-fill the widget does not paint its background role, so the new palette colour
  // would not show.
  widget->setAutoFillBackground(true);
}

// The lamp's "off" colour and the switch's normal colour come from the system palette.
QColor LampOff() { return QApplication::palette().color(QPalette::Active, QPalette::Window); }
QColor ButtonFace() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }
// Grey marks the switch while the terminal holds the port (ShowTerminalHeld), and red lights the
// lamp while CTS is on (ShowLineLamp).
const QColor kSwitchHeld(128, 128, 128);
const QColor kCtsOn(255, 0, 0);

}  // namespace

// settings_ is made in the initialiser list because the BindRememberedTick calls in the body read
// it. listFolder_ is the start folder handed to the compare dialog.
ProgrammingPage::ProgrammingPage(EditorContext& context, const AppPaths& paths,
                                 std::function<FileChooser&()> chooser, QWidget* parent)
    : EditorPage(context, "TabSheet7", "Программирование", parent),
      backupFolder_(LocalPath(BackupsFolder(paths))),
      settings_(std::make_unique<QSettings>(paths.SettingsPath, QSettings::IniFormat)),
      chooser_(std::move(chooser)),
      listFolder_(paths.DataDir) {

  // Left: port, speed, password and the device operations.
  GroupBox5 = Named(new QGroupBox(U("Настройки"), this), "GroupBox5");
  ComboBox22 = Named(new QComboBox(GroupBox5), "ComboBox22");
  // Item i is named Com(i+1), and ComboBox22Change stores the index, so choosing "Com3" sets
  // PortIndex to 2.
  for (int i = 1; i <= 8; ++i) ComboBox22->addItem(QStringLiteral("Com%1").arg(i));
  ComboBox24 = Named(new QComboBox(GroupBox5), "ComboBox24");
  // The eighth item, index 7, is kDefaultSpeedItem ("115200"). ComboBox24Change stores the index,
  // not the number, in BaudIndex.
  ComboBox24->addItems({"2400", "4800", "9600", "19200", "28800", "38400", "57600", "115200"});
  Edit10 = Named(new QLineEdit(GroupBox5), "Edit10");
  // At most six characters; Password() converts what is typed to Windows-1251 for each device
  // command.
  Edit10->setMaxLength(6);
  Edit10->setEchoMode(QLineEdit::Password);
  Button13 = Named(new QPushButton(U("Синхр. время"), GroupBox5), "Button13");
  Button13->setEnabled(false);
  Button1 = Named(new QPushButton(U("Загрузить"), GroupBox5), "Button1");
  Button3 = Named(new QPushButton(U("Считать"), GroupBox5), "Button3");
  CompareButton = Named(new QPushButton(U("Сравнить"), GroupBox5), "CompareButton");
  VerifyBox = Named(new QCheckBox(U("Проверять запись"), GroupBox5), "VerifyBox");
  BackupBox = Named(new QCheckBox(U("Сохранять копию устройства"), GroupBox5), "BackupBox");
  // Both ticks start from settings_, ticked when the key is absent, and each click is saved.
  BindRememberedTick(VerifyBox, "Programming/VerifyWrite");
  BindRememberedTick(BackupBox, "Programming/KeepDeviceCopy");
  pBar = Named(new QProgressBar(GroupBox5), "pBar");
  // 0 to 100 is only the starting range; the window's feedback drives this bar through
  // ProgressBar() during device operations.
  pBar->setRange(0, 100);
  pBar->setValue(0);
  pBar->setTextVisible(false);
  // An empty bar is a trough a shade darker than the page; in the colour of the input fields
  // it would pass for one.
  QPalette groove = pBar->palette();
  // darker(112) divides the brightness by 1.12, so a Window colour of value 240 gives a trough of
  // about 214.
  groove.setColor(QPalette::Base, groove.color(QPalette::Window).darker(112));
  pBar->setPalette(groove);
  Button9 = Named(new QPushButton(U("Перезапуск"), GroupBox5), "Button9");
  Label27 = Named(new QLabel(U("Версия ПО:"), GroupBox5), "Label27");

  auto* left = new QVBoxLayout(GroupBox5);
  left->addWidget(new QLabel(U("Номер Com порта:"), GroupBox5));
  left->addWidget(ComboBox22);
  left->addWidget(new QLabel(U("Скорость порта:"), GroupBox5));
  left->addWidget(ComboBox24);
  left->addWidget(new QLabel(U(programming_text::kEngineerPassword), GroupBox5));
  left->addWidget(Edit10);
  left->addSpacing(8);
  left->addWidget(Button13);
  left->addWidget(Button1);
  left->addWidget(Button3);
  left->addWidget(CompareButton);
  left->addWidget(VerifyBox);
  left->addWidget(BackupBox);
  left->addWidget(pBar);
  left->addWidget(Button9);
  left->addWidget(Label27);
  left->addStretch();

  // Middle: the terminal switch with the line-state lamp, and the controls never shown.
  GroupBox6 = Named(new QGroupBox(this), "GroupBox6");
  CheckBox48 = Named(new QCheckBox(U("Открыть Com порт"), GroupBox6), "CheckBox48");
  Panel7 = Named(new QFrame(GroupBox6), "Panel7");
  Panel7->setFrameShape(QFrame::Panel);
  Panel7->setFrameShadow(QFrame::Sunken);
  // A 16×16 sunken square that ShowLineLamp colours; it starts in the off colour set further down.
  Panel7->setFixedSize(16, 16);
  Panel7->setAutoFillBackground(true);

  auto* phoneLabel = new QLabel(U("Телефон"), GroupBox6);
  Edit23 = Named(new QLineEdit(GroupBox6), "Edit23");
  ConnectButton = Named(new QPushButton(QStringLiteral("Connect"), GroupBox6), "ConnectButton");
  DisconnectButton =
      Named(new QPushButton(QStringLiteral("Disconnect"), GroupBox6), "DisconnectButton");
  ControlButton = Named(new QPushButton(U("Управление"), GroupBox6), "ControlButton");
  // The defaults 0, 30, 64 and 128 go to the device on programming; a successful read replaces
  // only the first two (ShowGains).
  Edit21 = HiddenNumber(GroupBox6, "Edit21", "0");
  Edit24 = HiddenNumber(GroupBox6, "Edit24", "30");
  Edit28 = HiddenNumber(GroupBox6, "Edit28", "64");
  Edit29 = HiddenNumber(GroupBox6, "Edit29", "128");
  // Like the hidden numbers, these are in no layout and stay hidden.
  for (QWidget* w : std::initializer_list<QWidget*>{phoneLabel, Edit23, ConnectButton,
                                                    DisconnectButton, ControlButton})
    w->setVisible(false);

  auto* middle = new QVBoxLayout(GroupBox6);
  auto* terminalRow = new QHBoxLayout;
  terminalRow->addWidget(CheckBox48);
  terminalRow->addWidget(Panel7);
  terminalRow->addStretch();
  middle->addLayout(terminalRow);
  middle->addStretch();

  // Right: the terminal memo.
  Memo2 = Named(new QPlainTextEdit(this), "Memo2");
  // The style hint and fixed pitch make a fallback font monospaced where "Courier New" is missing,
  // so terminal columns line up.
  QFont courier(QStringLiteral("Courier New"));
  courier.setStyleHint(QFont::TypeWriter);
  courier.setFixedPitch(true);
  Memo2->setFont(courier);
  Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The memo shows only what the port sends; typed keys go to the port (eventFilter). Nothing
  // is typed into it, so it needs no undo history (which would keep a copy of every insert),
  // and its oldest lines go once it holds kMemo2MaxLines.
  Memo2->setReadOnly(true);
  Memo2->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Memo2->setUndoRedoEnabled(false);
  Memo2->setMaximumBlockCount(kMemo2MaxLines);
  // Key presses reach eventFilter before the memo sees them.
  Memo2->installEventFilter(this);
  Memo2->setContextMenuPolicy(Qt::CustomContextMenu);  // the terminal's menu, not Qt's own
  // The menu position arrives in memo coordinates and leaves as a global point.
  connect(Memo2, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { emit TerminalMenuRequested(Memo2->mapToGlobal(pos)); });
  SetBackground(Panel7, LampOff());
  // toggled, unlike clicked, also fires on setChecked when the state changes. That is how
  // SwitchTerminal, Shown, Hidden and CloseTerminal reach the terminal.
  connect(CheckBox48, &QCheckBox::toggled, this, &ProgrammingPage::TerminalSwitched);

  auto* page = new QHBoxLayout(this);
  page->addWidget(GroupBox5);
  page->addWidget(GroupBox6);
  // Stretch 1 gives the memo all spare width, while the two group boxes keep their natural width.
  page->addWidget(Memo2, 1);

  // currentIndexChanged fires only on a real change and carries -1 when a list is emptied, which
  // the handlers ignore.
  connect(ComboBox22, &QComboBox::currentIndexChanged, this, &ProgrammingPage::ComboBox22Change);
  connect(ComboBox24, &QComboBox::currentIndexChanged, this, &ProgrammingPage::ComboBox24Change);
  connect(Button1, &QPushButton::clicked, this, &ProgrammingPage::Button1Click);
  connect(Button3, &QPushButton::clicked, this, &ProgrammingPage::Button3Click);
  connect(CompareButton, &QPushButton::clicked, this, &ProgrammingPage::CompareClick);
  connect(Button9, &QPushButton::clicked, this, &ProgrammingPage::Button9Click);
}

ProgrammingPage::~ProgrammingPage() = default;

void ProgrammingPage::BindRememberedTick(QCheckBox* box, const char* key) {
  box->setChecked(settings_->value(QLatin1String(key), true).toBool());
  // The handler follows clicked, not toggled, so only the user's clicks are saved and the
  // setChecked above writes nothing back. key is kept as a pointer, so callers pass string
  // literals.
  connect(box, &QCheckBox::clicked, this, [this, key](bool checked) {
    settings_->setValue(QLatin1String(key), checked);
    // sync writes the file at once rather than whenever QSettings next flushes.
    settings_->sync();
  });
}

void ProgrammingPage::FillPortLists() {
  // Each setCurrentIndex that changes the index runs the matching Change handler. After
  // construction the speed list sits on item 0, so selecting item 7 sets BaudIndex to 7, while a
  // port list already on PortIndex emits nothing.
  ComboBox22->setCurrentIndex(context_.Port->PortIndex);
  ComboBox24->setCurrentIndex(kDefaultSpeedItem);
}

void ProgrammingPage::Shown() {
  // The flag is cleared first; ticking the box then emits toggled(true), which the terminal
  // follows to reopen its port.
  if (terminalWasOpen_) {
    terminalWasOpen_ = false;
    CheckBox48->setChecked(true);
  }
  ShowDeviceVersion();
}

void ProgrammingPage::Hidden() {
  // Only an open terminal is remembered. Unticking emits toggled(false), so the port is released
  // while another page is in view.
  if (CheckBox48->isChecked()) {
    terminalWasOpen_ = true;
    CheckBox48->setChecked(false);
  }
}

void ProgrammingPage::SetTerminalCaption(const QString& caption) { GroupBox6->setTitle(caption); }

void ProgrammingPage::SwitchTerminal(bool on) { CheckBox48->setChecked(on); }

void ProgrammingPage::ShowTerminalHeld(bool held) { SetBackground(CheckBox48, held ? kSwitchHeld : ButtonFace()); }

void ProgrammingPage::ShowLineLamp(bool cts) { SetBackground(Panel7, cts ? kCtsOn : LampOff()); }

void ProgrammingPage::EnableDeviceControls(bool enabled) {
  // Edit10, the speed list and the ticks stay usable while the terminal holds the port.
  for (QWidget* w : std::initializer_list<QWidget*>{ComboBox22, Button1, Button3, CompareButton, Button9})
    w->setEnabled(enabled);
}

void ProgrammingPage::AppendTerminalText(const QString& text) {
  // Works on a copy of the cursor moved to the end, so text goes after the last line even when the
  // user has clicked elsewhere. Setting it back drops any selection, and ensureCursorVisible
  // scrolls to the new end. Each "\n" in text starts a new block, and blocks beyond kMemo2MaxLines
  // drop off the top.
  QTextCursor cursor = Memo2->textCursor();
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text);
  Memo2->setTextCursor(cursor);
  Memo2->ensureCursorVisible();
}

void ProgrammingPage::ClearTerminalText() { Memo2->clear(); }

QStringList ProgrammingPage::TerminalLines() const {
  // One string per block; an empty memo still has one block, so it yields a single empty string.
  QStringList lines;
  for (QTextBlock block = Memo2->document()->begin(); block.isValid(); block = block.next())
    lines << block.text();
  return lines;
}

bool ProgrammingPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Memo2 && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Copying out of the memo stays possible; every other typed character is the port's.
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) return false;
    // Keys with text are sent and consumed, Enter arriving as "\r". Keys without text, such as
    // arrows and Shift, fall through, so keyboard navigation still works.
    if (!key->text().isEmpty()) {
      emit TerminalKeyTyped(key->text());
      return true;
    }
  }
  return EditorPage::eventFilter(watched, event);
}

void ProgrammingPage::CloseTerminal() { CheckBox48->setChecked(false); }

void ProgrammingPage::ShowDeviceVersion() {
  const std::string version = SoftwareVersionText(Config());
  Label27->setText(U(version));
  Label27->setVisible(!version.empty());
}

void ProgrammingPage::ComboBox22Change(int index) {
  // -1, from an emptied list, would not be a port, so it is ignored.
  if (index >= 0) context_.Port->PortIndex = index;
}

void ProgrammingPage::ComboBox24Change(int index) {
  if (index >= 0) context_.Port->BaudIndex = index;
}

void ProgrammingPage::Button1Click() {
  // The four hidden numbers go with every programming. The backup folder and defaults go only when
  // "Сохранять копию устройства" is ticked; otherwise the options keep their own defaults.
  ProgramOptions options;
  options.Gains = Gains();
  options.UpdateTitle = [this] { emit TitleChanged(); };
  options.Verify = VerifyBox->isChecked();
  if (BackupBox->isChecked()) {
    options.BackupFolder = backupFolder_;
    options.Defaults = &context_.Defaults;
  }
  // The guard is held until the method returns, across the whole command.
  DeviceRunGuard run(context_.DeviceRuns);
  ProgramDeviceCommand(*context_.Port, Password(), context_.Config, options);
}

void ProgrammingPage::Button3Click() {
  LineGains gains = Gains();
  ReadOptions options;
  // The read fills gains through this pointer; they are shown only after it succeeds.
  options.Gains = &gains;
  options.UpdateTitle = [this] { emit TitleChanged(); };
  // The guard lasts to the end of the method, so the optional backup copy is also made inside the
  // run.
  DeviceRunGuard run(context_.DeviceRuns);
  // A failed read has left the configuration, the pages and the caption as they were.
  if (ReadDeviceCommand(*context_.Port, Password(), context_.Config, context_.Defaults,
                        options) != 0)
    return;
  ShowGains(gains);
  emit ConfigurationReplaced();
  if (BackupBox->isChecked()) KeepReadCopy();
}

void ProgrammingPage::KeepReadCopy() {
  std::string error;
  // An empty returned path is taken as failure. The read itself still stands and only a warning is
  // shown; the current time stamps the copy.
  if (SaveDeviceBackup(Config(), backupFolder_, std::time(nullptr), error).empty())
    context_.Messages.Warning("Копия считанных настроек не сохранена: " + error);
}

void ProgrammingPage::CompareClick() {
  ComparedSides sides;
  {
    // The guard lives in the inner block, so the device run ends before the list is built and the
    // dialog opens.
    DeviceRunGuard run(context_.DeviceRuns);
    // A failed read has said why; no list is shown.
    if (ReadForComparison(*context_.Port, Password(), Config(), context_.Defaults, sides) != 0) return;
  }
  // Made on first use as a child of the page and reused, each time with fresh rows.
  if (!compareDialog_) compareDialog_ = new CompareDialog(chooser_, listFolder_, context_.Messages, this);
  compareDialog_->ShowRows(DifferenceRows(sides.Editor, sides.Device));
  // open() returns at once, and the dialog stays up after this method ends.
  compareDialog_->open();
}

void ProgrammingPage::Button9Click() {
  DeviceRunGuard run(context_.DeviceRuns);
  RestartDevice(*context_.Port, Password());
}

std::string ProgrammingPage::Password() const {
  // toStdString gives UTF-8, which Utf8ToCp1251 turns into Windows-1251 bytes.
  return Utf8ToCp1251(Edit10->text().toStdString());
}

// Each field keeps its low byte: "300" gives 44, and text that is not a number gives 0.
LineGains ProgrammingPage::Gains() const {
  LineGains gains;
  gains.Edit21 = GainByte(Edit21);
  gains.Edit24 = GainByte(Edit24);
  gains.Edit28 = GainByte(Edit28);
  gains.Edit29 = GainByte(Edit29);
  return gains;
}

// Reading brings back the two numbers of bytes 20 and 21 only.
void ProgrammingPage::ShowGains(const LineGains& gains) {
  Edit21->setText(QString::number(gains.Edit21));
  Edit24->setText(QString::number(gains.Edit24));
}

}  // namespace zv
