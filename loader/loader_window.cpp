/*
 * Builds the loader dialog and runs a firmware run synchronously from the "Запрограммировать"
 * click, acting as the run's LoaderView through its private base. Showing the window turns the
 * port's LoaderFastBaud on, and closing it turns it off. While Run is in progress, Button3, Escape
 * or the close box only cancel it, and a pending close is carried out after Run returns. The
 * chosen path is kept in path_ across showings.
 */
#include "loader/loader_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

#include "app/app_paths.h"
#include "app/file_chooser.h"
#include "editor/device_run.h"
#include "editor/editor_context.h"
#include "editor/qt_text.h"
#include "link/com_port.h"

namespace zv {
namespace {

// The phone number the remote mode starts with: the country prefix, to be completed.
constexpr const char* kDefaultPhone = "+7";

}  // namespace

TForm6::TForm6(EditorContext& context, const QString& dataDir, QWidget* parent)
    : QDialog(parent),
      context_(context),
      dataDir_(dataDir),
      dialogChooser_(std::make_unique<DialogFileChooser>()),
      run_(std::make_unique<FirmwareRun>(*context.Port, static_cast<LoaderView&>(*this))) {
  setObjectName(QStringLiteral("Form6"));
  setWindowTitle(U("Загрузчик"));
  setModal(true);

  Edit1 = Named(new QLineEdit(this), "Edit1");
  Edit1->setReadOnly(true);
  Edit1->setMinimumWidth(320);
  Button1 = Named(new QPushButton(U("Открыть"), this), "Button1");
  Button2 = Named(new QPushButton(U("Запрограммировать"), this), "Button2");
  Button3 = Named(new QPushButton(U("Отменить"), this), "Button3");
  Button3->setVisible(false);
  Button2->setEnabled(false);  // until a file is chosen
  ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
  ProgressBar1->setTextVisible(false);
  Label1 = Named(new QLabel(this), "Label1");
  Label2 = Named(new QLabel(QStringLiteral("0"), this), "Label2");
  Label4 = Named(new QLabel(QStringLiteral("0"), this), "Label4");
  CheckBox48 = Named(new QCheckBox(U("Удалённое программирование"), this), "CheckBox48");
  CheckBox48->setVisible(false);
  Edit8 = Named(new QLineEdit(this), "Edit8");
  Edit8->setMaxLength(4);
  Edit8->setEchoMode(QLineEdit::Password);
  // Both go into AT commands: only what a PIN and a dial string may hold can be typed.
  Edit8->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit8));
  Edit5 = Named(new QLineEdit(U(kDefaultPhone), this), "Edit5");
  Edit5->setMaxLength(20);
  Edit5->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9+*#]*")), Edit5));
  Edit2 = Named(new QLineEdit(this), "Edit2");
  Edit2->setMaxLength(10);
  Edit2->setEchoMode(QLineEdit::Password);
  remoteLabels_[0] = new QLabel(U("PIN-код"), this);
  remoteLabels_[1] = new QLabel(U("Номер телефона"), this);
  remoteLabels_[2] = new QLabel(U("Пароль"), this);

  auto* layout = new QVBoxLayout(this);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(Edit1, 1);
  fileRow->addWidget(Button1);
  layout->addLayout(fileRow);
  layout->addWidget(CheckBox48);
  auto* remote = new QGridLayout;
  QLineEdit* remoteEdits[3] = {Edit8, Edit5, Edit2};
  for (int i = 0; i < 3; ++i) {
    remote->addWidget(remoteLabels_[i], 0, i);
    remote->addWidget(remoteEdits[i], 1, i);
  }
  layout->addLayout(remote);
  layout->addWidget(ProgressBar1);
  auto* status = new QGridLayout;
  status->addWidget(Label1, 0, 0, 1, 4);
  status->addWidget(new QLabel(U("Ошибок:"), this), 1, 0);
  status->addWidget(Label2, 1, 1);
  status->addWidget(new QLabel(U("Время, с:"), this), 1, 2);
  status->addWidget(Label4, 1, 3);
  status->setColumnStretch(1, 1);
  status->setColumnStretch(3, 1);
  layout->addLayout(status);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button2);
  buttons->addWidget(Button3);
  layout->addLayout(buttons);

  connect(Button1, &QPushButton::clicked, this, &TForm6::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm6::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm6::Button3Click);
  connect(CheckBox48, &QCheckBox::clicked, this, &TForm6::CheckBox48Click);
  // Brings the remote fields in line with the box, which starts unchecked, so they start disabled.
  CheckBox48Click();
}

TForm6::~TForm6() = default;

QString TForm6::FirmwareFolder() const {
  const QString firmware = QDir(dataDir_).filePath(QStringLiteral("Firmware"));
  // Falls back to dataDir_ itself when it has no "Firmware" folder.
  return QFileInfo(firmware).isDir() ? firmware : dataDir_;
}

void TForm6::showEvent(QShowEvent* event) {
  // The port is switched to the loader speed before the window appears.
  FormShow();
  QDialog::showEvent(event);
}

void TForm6::FormShow() {
  context_.Port->LoaderFastBaud = true;
  // path_ survives closing, so reopening the window shows the file chosen last.
  Edit1->setText(path_);
  ProgressBar1->setMaximum(100);
  ProgressBar1->setValue(0);
}

void TForm6::FormClose() { context_.Port->LoaderFastBaud = false; }

bool TForm6::HoldBackClose() {
  if (!run_->Running()) return false;
  // Button2Click carries out the close once Run has returned.
  closePending_ = true;
  run_->Cancel();
  return true;
}

void TForm6::closeEvent(QCloseEvent* event) {
  if (HoldBackClose()) {
    event->ignore();
    return;
  }
  FormClose();
  QDialog::closeEvent(event);
}

void TForm6::reject() {
  // Escape comes through here, so it is held back during a run just as the close box is.
  if (HoldBackClose()) return;
  FormClose();
  QDialog::reject();
}

void TForm6::Button1Click() {
  FileChooser& chooser = chooser_ ? *chooser_ : *dialogChooser_;
  QString chosen = chooser.OpenFileName(
      this, FirmwareFolder(), QStringLiteral("Firmware (*.bin);;Firmware (*.hwr *.hex);;* (*)"));
  // An empty name means the dialog was cancelled, and the earlier choice stays.
  if (chosen.isEmpty()) return;
  // A name without a suffix gets ".hwr": "dev" becomes "dev.hwr", while "dev.bin" is kept as it
  // is.
  if (QFileInfo(chosen).suffix().isEmpty()) chosen += QStringLiteral(".hwr");
  path_ = chosen;
  Edit1->setText(path_);
  Button2->setEnabled(true);
}

void TForm6::CheckBox48Click() {
  const bool remote = CheckBox48->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(Edit8), static_cast<QWidget*>(Edit5),
                     static_cast<QWidget*>(Edit2)})
    w->setEnabled(remote);
  for (QLabel* label : remoteLabels_) label->setEnabled(remote);
}

void TForm6::Button3Click() { run_->Cancel(); }

void TForm6::SetRunning(bool running) {
  Button1->setEnabled(!running);
  Button2->setEnabled(!running && !path_.isEmpty());  // nothing to program before a file is chosen
  CheckBox48->setEnabled(!running);
  Button3->setVisible(running);
}

void TForm6::Button2Click() {
  // Guards against a second run being started while the first one waits and window events are
  // being processed.
  if (run_->Running()) return;
  FirmwareRunSettings settings;
  settings.Path = LocalPath(path_);
  settings.Remote = CheckBox48->isChecked();
  settings.Pin = Edit8->text().toStdString();
  settings.Phone = Edit5->text().toStdString();
  {
    // The guard lives only for the run, so the main window is unlocked before the pending close
    // below.
    DeviceRunGuard guard(context_.DeviceRuns);
    SetRunning(true);
    Label2->setText(QStringLiteral("0"));
    Label4->setText(QStringLiteral("0"));
    // Returns only when the run has ended, and its result is not used here; Cancel from Button3 or
    // from a close reaches it while it waits.
    run_->Run(settings);
    SetRunning(false);
  }
  if (closePending_) {
    // Cleared first so that closeEvent, with no run going on any more, lets the window close and
    // turns LoaderFastBaud off.
    closePending_ = false;
    close();
  }
}

void TForm6::ShowStep(const std::string& step) { Label1->setText(QString::fromStdString(step)); }
void TForm6::ShowFaulty(int count) { Label2->setText(QString::number(count)); }
void TForm6::ShowElapsed(int seconds) { Label4->setText(QString::number(seconds)); }
// A maximum of at least 1 keeps QProgressBar from showing its busy indicator, which it does when
// minimum and maximum are both 0.
void TForm6::SetProgressMax(int max) { ProgressBar1->setMaximum(std::max(max, 1)); }
void TForm6::SetProgress(int position) { ProgressBar1->setValue(position); }

}  // namespace zv
