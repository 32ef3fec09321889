#pragma once
// The firmware loader window "Загрузчик": choose a firmware file and write it into the device's
// program memory, locally or (behind the hidden switch) through a modem call. While the window
// is shown the port opens at the loader speed; while a run goes on the main window is locked
// and closing this window means "Отменить", the window closing once the run has ended.
#include <QDialog>
#include <QString>
#include <memory>

#include "loader/firmware_run.h"
#include "loader/loader_view.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zv {

struct EditorContext;
class FileChooser;

class TForm6 : public QDialog, private LoaderView {
  Q_OBJECT

 public:
  // `dataDir`: the folder that holds "Firmware", where the open dialog looks first.
  TForm6(EditorContext& context, const QString& dataDir, QWidget* parent = nullptr);
  ~TForm6() override;

  // Replaces the platform file dialog (tests); nullptr restores it.
  void SetFileChooser(FileChooser* chooser) { chooser_ = chooser; }
  // The folder the open dialog starts in.
  QString FirmwareFolder() const;
  bool Running() const { return run_->Running(); }

  QLineEdit* Edit1;       // the chosen file, read-only
  QPushButton* Button1;   // "Открыть"
  QPushButton* Button2;   // "Запрограммировать"
  QPushButton* Button3;   // "Отменить", shown while programming
  QProgressBar* ProgressBar1;
  QLabel* Label1;         // current step
  QLabel* Label2;         // faulty answers
  QLabel* Label4;         // elapsed seconds
  QCheckBox* CheckBox48;  // "Удалённое программирование", hidden
  QLineEdit* Edit8;       // PIN
  QLineEdit* Edit5;       // phone number
  QLineEdit* Edit2;       // password (no step of the run uses it)

 public slots:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void CheckBox48Click();
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormShow();
  void FormClose();
  void ShowStep(const std::string& step) override;
  void ShowFaulty(int count) override;
  void ShowElapsed(int seconds) override;
  void SetProgressMax(int max) override;
  void SetProgress(int position) override;
  void SetRunning(bool running);
  // A request to close during a run cancels it; true when the window must stay for now.
  bool HoldBackClose();

  EditorContext& context_;
  QString dataDir_;
  FileChooser* chooser_ = nullptr;
  std::unique_ptr<FileChooser> dialogChooser_;
  std::unique_ptr<FirmwareRun> run_;
  QString path_;  // kept while the program runs
  QLabel* remoteLabels_[3];
  bool closePending_ = false;
};

}  // namespace zv
