#pragma once
// "Запись сообщений": records the page's current message on the device's voice chip (a new
// one, the last one anew, or one before the last into its old slot) and plays it back.
#include <QDialog>

#include "editor/editor_context.h"
#include "editor/voice_state.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zv {

struct VoiceWatch;

class TForm9 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm9(EditorContext& context, QWidget* parent = nullptr);

  // Shows the dialog modally for `state`'s current message, named `name`; `canPlay` enables
  // "Проиграть" (the message exists).
  void OpenFor(VoiceState& state, const QString& name, bool canPlay);
  // Edit2: the number OR-ed into the chip's APC2 value for recording and playing.
  uint16_t Apc2Extra() const;

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Button1Click();
  void Button2Click();
  VoiceWatch Progress();
  void Idle();

  // What a recording is doing: the chip is powered up and its rows erased first (several
  // seconds without rows to show), then it records.
  enum class RecordPhase { None, Preparing, Recording };

  EditorContext& context_;
  VoiceState* state_ = nullptr;
  bool playing_ = false;
  RecordPhase phase_ = RecordPhase::None;
  bool stoppedBeforeRecording_ = false;
  int progressStart_ = 0;

  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QPushButton* Button1;  // "Записать" / "Остановить"
  QPushButton* Button2;  // "Проиграть" / "Остановить"
  QProgressBar* PBar;
  QLabel* Label1;      // rows recorded or played
  QLabel* PhaseLabel;  // what a recording is doing, or how it ended
};

}  // namespace zv
