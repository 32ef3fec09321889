#pragma once
// Touch-memory key read dialog ("Запрос Кода"): while it is open the port stays open and the
// device's reader is polled every 250 ms until a key is read, the user presses "Отмена" or a
// failure has been reported. The main window's pages and menus are locked meanwhile.
#include <QDialog>
#include <memory>

#include "editor/editor_context.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace zv {

class DeviceRunGuard;

class TForm3 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm3(EditorContext& context, QWidget* parent = nullptr);
  ~TForm3() override;

  // "Считать" of the users page: opens the port and, when it opened, shows the dialog polling
  // for a key for user `userIndex` of UserRecList.
  void ReadKeyFor(int userIndex);

  void done(int result) override;  // every way of closing ends in FormClose

 signals:
  // A key was stored; the users whose key changed need their rows rebuilt.
  void KeyStored();
  // The dialog closed (FormClose has run).
  void Closed();

 private:
  void FormShow();
  void Timer1Timer();
  void FormClose();

  EditorContext& context_;
  QLabel* Label1;
  QProgressBar* PBar;
  QPushButton* Button1;
  QTimer* Timer1;

  int userIndex_ = -1;
  std::unique_ptr<DeviceRunGuard> run_;  // held while the dialog is open
};

}  // namespace zv
