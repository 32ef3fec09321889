/*
 * ReadKeyFor takes the device-run guard, opens the port and shows the dialog; FormShow resets the
 * bar and starts Timer1. Each timeout polls the reader once and then does one of three things: it
 * stores the key and accepts, it rejects on failure, or it advances the bar and restarts the
 * timer. Every close passes through done, whose FormClose stops polling, closes the port, drops
 * the guard and emits Closed.
 */
#include "editor/key_read_dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "editor/device_run.h"
#include "editor/qt_text.h"
#include "link/com_port.h"
#include "link/key_reader.h"
#include "model/user_rules.h"

namespace zv {

namespace {
constexpr int kPollMs = 250;
constexpr int kBarSteps = 50;
}  // namespace

TForm3::TForm3(EditorContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(U("Запрос Кода"));
  setWindowModality(Qt::ApplicationModal);
  Label1 = Named(new QLabel(U("Поднесите таблетку"), this), "Label1");
  Label1->setAlignment(Qt::AlignCenter);
  PBar = Named(new QProgressBar(this), "PBar");
  PBar->setRange(0, kBarSteps);
  PBar->setValue(0);
  PBar->setTextVisible(false);
  Button1 = Named(new QPushButton(U("Отмена"), this), "Button1");
  Timer1 = Named(new QTimer(this), "Timer1");
  Timer1->setInterval(kPollMs);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(PBar);
  layout->addWidget(Button1, 0, Qt::AlignCenter);
  setFixedSize(sizeHint().expandedTo(QSize(260, 0)));

  connect(Timer1, &QTimer::timeout, this, &TForm3::Timer1Timer);
  connect(Button1, &QPushButton::clicked, this, &TForm3::reject);
}

TForm3::~TForm3() = default;

void TForm3::ReadKeyFor(int userIndex) {
  // A request while the dialog is already open, or when there is no port, is ignored.
  if (isVisible() || !context_.Port) return;
  // The pages and menus stay locked from the opening of the port to its closing.
  run_ = std::make_unique<DeviceRunGuard>(context_.DeviceRuns);
  if (context_.Port->OpenPort() != 0) {
    run_.reset();
    return;
  }
  userIndex_ = userIndex;
  FormShow();
  show();
}

void TForm3::FormShow() {
  PBar->setValue(0);
  setEnabled(true);
  Timer1->start();
}

// One poll of the reader. Only "no key yet" keeps polling; a failure that was reported ends it,
// so that a device that keeps refusing shows its message once.
void TForm3::Timer1Timer() {
  setEnabled(false);
  // The timer stays stopped for the length of the poll and is restarted only if polling goes on.
  Timer1->stop();
  KeyCode key{};
  const KeyPoll poll = PollKey(LinkOf(*context_.Port), key);
  auto& users = context_.Config.UserRecList;
  if (poll == KeyPoll::Read) {
    // An index outside UserRecList still closes the dialog, but nothing is stored and KeyStored is
    // not emitted.
    if (userIndex_ >= 0 && size_t(userIndex_) < users.size()) {
      StoreKey(users, size_t(userIndex_), key);
      emit KeyStored();
    }
    setEnabled(true);
    accept();
    return;
  }
  // The bar wraps: after 50 polls, 12.5 s at 250 ms, it starts again from 0.
  if (PBar->value() >= PBar->maximum()) PBar->setValue(0);
  setEnabled(true);
  if (poll == KeyPoll::Failed) {
    reject();
    return;
  }
  PBar->setValue(PBar->value() + 1);
  // Polling restarts only while the dialog is visible.
  if (isVisible()) Timer1->start();
}

void TForm3::done(int result) {
  FormClose();
  QDialog::done(result);
}

void TForm3::FormClose() {
  Timer1->stop();
  // run_ doubles as the open flag, so a second close only stops the timer and emits nothing.
  if (!run_) return;  // closed already
  context_.Port->ClosePort();
  setEnabled(true);
  run_.reset();
  emit Closed();
}

}  // namespace zv
