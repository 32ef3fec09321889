/*
 * Modal dialog that records or plays one voice message on the device through RunVoiceOperation and
 * shows its row progress. OpenFor binds a VoiceState for the length of exec(), and every handler
 * returns early when none is bound. A start click sets the state's Busy mark and runs the
 * operation inside the click handler. A click that arrives during the run finds Busy set and
 * clears it, and the watch's StopRequested reports that so the running wait stops the chip. Idle
 * then resets the buttons and clears Busy, and while Busy is set, reject and closeEvent refuse to
 * close.
 */
#include "editor/voice_record_dialog.h"

#include <QCloseEvent>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "editor/device_run.h"
#include "editor/qt_text.h"
#include "link/voice_messages.h"
#include "model/voice_rules.h"

namespace zv {

TForm9::TForm9(EditorContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("Form9"));
  setWindowTitle(U("Запись сообщений"));
  setModal(true);

  Edit1 = Named(new QLineEdit(U("Сообщение 1"), this), "Edit1");
  Edit1->setEnabled(false);
  Edit2 = Named(new QLineEdit(QStringLiteral("0"), this), "Edit2");
  // The validator's range matches the uint16_t that Apc2Extra returns.
  Edit2->setValidator(new QIntValidator(0, 65535, Edit2));
  Button1 = Named(new QPushButton(U("Записать"), this), "Button1");
  Button2 = Named(new QPushButton(U("Проиграть"), this), "Button2");
  Button2->setEnabled(false);
  PBar = Named(new QProgressBar(this), "PBar");
  PBar->setRange(0, 100);
  PBar->setValue(0);
  PBar->setTextVisible(false);
  Label1 = Named(new QLabel(this), "Label1");
  Label1->setMinimumWidth(48);
  PhaseLabel = Named(new QLabel(this), "PhaseLabel");

  auto* grid = new QGridLayout(this);
  grid->addWidget(Edit1, 0, 0, 1, 2);
  grid->addWidget(Edit2, 0, 2);
  grid->addWidget(Button1, 1, 0);
  grid->addWidget(Button2, 1, 1);
  grid->addWidget(Label1, 1, 2);
  grid->addWidget(PBar, 2, 0, 1, 3);
  grid->addWidget(PhaseLabel, 3, 0, 1, 3);
  setMinimumWidth(320);

  connect(Button1, &QPushButton::clicked, this, &TForm9::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm9::Button2Click);
  // An emptied number reads 0 again, as it started.
  connect(Edit2, &QLineEdit::editingFinished, this, [this] {
    if (Edit2->text().isEmpty()) Edit2->setText(QStringLiteral("0"));
  });
}

void TForm9::OpenFor(VoiceState& state, const QString& name, bool canPlay) {
  state_ = &state;
  Edit1->setText(name);
  Button2->setEnabled(canPlay);
  PBar->setValue(0);
  Label1->clear();
  PhaseLabel->clear();
  // exec() blocks until the dialog closes, and state_ is cleared afterwards so every handler finds
  // no state once the caller has the state back.
  exec();
  state_ = nullptr;
}

// QString::toUInt yields 0 for text it cannot read, such as an empty field.
uint16_t TForm9::Apc2Extra() const { return uint16_t(Edit2->text().toUInt()); }

VoiceWatch TForm9::Progress() {
  VoiceWatch watch;
  watch.Started = [this](int s, int e) {
    progressStart_ = s;
    // The maximum is kept at least one above the start, so a run reporting start 10 and end 10
    // gets the range 10..11 rather than an empty one.
    PBar->setRange(s, std::max(e, s + 1));
    PBar->setValue(s);
    Label1->clear();
  };
  watch.Row = [this](int row) {
    PBar->setValue(std::clamp(row, PBar->minimum(), PBar->maximum()));
    // Shows rows counted from the start: with start 100 and row 130 the label shows "30".
    Label1->setText(QString::number(row - progressStart_));
  };
  // The operation is asked to stop once a stop click has cleared Busy; with no state bound it is
  // never asked to stop.
  watch.StopRequested = [this] { return state_ && !state_->Busy; };
  return watch;
}

void TForm9::Idle() {
  PBar->setRange(0, 100);
  PBar->setValue(0);
  Button1->setText(U("Записать"));
  Button1->setEnabled(true);
  // Only a message that exists can be played.
  Button2->setEnabled(state_ && state_->Current >= 1 &&
                      state_->Current <= VoiceCount(context_.Config));
  if (state_) state_->Busy = false;
}

void TForm9::Button1Click() {
  // A recording cannot start during playback, and nothing runs without a bound state.
  if (!state_ || playing_) return;
  if (state_->Busy) {  // "Остановить": the running wait stops the chip
    state_->Busy = false;
    // The erase still runs to its end; the recording after it then stops at once.
    if (phase_ == RecordPhase::Preparing) stoppedBeforeRecording_ = true;
    return;
  }
  const std::optional<std::string> name = ToCp1251(Edit1->text());
  const int count = VoiceCount(context_.Config);
  // For example, with 5 messages, Current 3 is in the middle, while 5 (the last, recorded anew) or
  // 6 (a new one) is not.
  const bool middle = state_->Current < count;
  PBar->setValue(0);
  state_->Busy = true;
  Button1->setText(U("Остановить"));
  Button2->setEnabled(false);
  // A message before the last fills its slot to the end.
  if (middle) Button1->setEnabled(false);
  phase_ = RecordPhase::Preparing;
  stoppedBeforeRecording_ = false;
  PhaseLabel->setText(U("Подготовка микросхемы…"));
  {
    // The braces end the guard and the watch before the phase and the buttons are reset below.
    DeviceRunGuard run(context_.DeviceRuns);
    VoiceWatch watch = Progress();
    // The first Started report marks the end of the preparation: it switches the phase and the
    // label, then forwards to the bar handler copied from Progress().
    watch.Started = [this, rows = watch.Started](int s, int e) {
      phase_ = RecordPhase::Recording;
      PhaseLabel->setText(U("Запись…"));
      rows(s, e);
    };
    VoiceRecordOutcome outcome;
    RunVoiceOperation(*context_.Port, [&](const DeviceLink& link) {
      // A name that ToCp1251 cannot convert is recorded as an empty string.
      return RecordVoiceMessage(link, context_.Config, state_->LastRow, state_->Current,
                                name.value_or(std::string()), Apc2Extra(), watch, outcome);
    });
  }
  phase_ = RecordPhase::None;
  // The cancel text appears only when the stop came during preparation; a stop during recording
  // leaves the label empty.
  PhaseLabel->setText(stoppedBeforeRecording_ ? U("Запись отменена.") : QString());
  Idle();
}

void TForm9::Button2Click() {
  if (!state_) return;
  // Only playback reaches this while Busy, because a recording disables this button when it
  // starts.
  if (state_->Busy) {  // a second click stops the playback
    state_->Busy = false;
    return;
  }
  // If playing_ is still set, Busy was cleared but the run has not yet returned, so a further
  // click must not start another playback.
  if (playing_) return;
  playing_ = true;
  Button1->setEnabled(false);
  Button2->setText(U("Остановить"));
  state_->Busy = true;
  {
    DeviceRunGuard run(context_.DeviceRuns);
    const VoiceWatch watch = Progress();
    RunVoiceOperation(*context_.Port, [&](const DeviceLink& link) {
      return PlayVoiceMessage(link, context_.Config, state_->Current, Apc2Extra(), watch);
    });
  }
  Button2->setText(U("Проиграть"));
  playing_ = false;
  Idle();
}

void TForm9::reject() {
  if (state_ && state_->Busy) return;  // refused while recording or playing
  QDialog::reject();
}

void TForm9::closeEvent(QCloseEvent* event) {
  // Closing through the window frame is refused under the same rule as reject().
  if (state_ && state_->Busy) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace zv
