#pragma once
// The "Программирование" page: port and speed, engineer password, the device buttons with
// their progress bar and ticks, the software version of the device, and the modem terminal
// frame. Controls are private under their documented names (tests find them by objectName);
// the terminal (app/terminal_view.h, app/terminal_log.h) works through the methods below.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QStringList>

#include "editor/editor_page.h"
#include "link/device_areas.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSettings;

namespace zv {

struct AppPaths;
class CompareDialog;
class FileChooser;

class ProgrammingPage : public EditorPage {
  Q_OBJECT

 public:
  static constexpr int kDefaultSpeedItem = 7;  // "115200"

  // `paths` give the per-user settings (the ticks) and the backup folder; `chooser` asks for
  // the file of the comparison's "Сохранить список…".
  ProgrammingPage(EditorContext& context, const AppPaths& paths, std::function<FileChooser&()> chooser,
                  QWidget* parent = nullptr);
  ~ProgrammingPage() override;

  // Selects the port state's PortIndex and the speed 115200.
  void FillPortLists();
  // "Версия ПО: v. major.minor" of the configuration's DeviceSoftwareVersion; hidden while
  // the major number is 0 (nothing learnt yet).
  void ShowDeviceVersion();
  // The engineer password of Edit10 (Windows-1251); the users page takes access with it too.
  std::string Password() const;
  // Shown: the terminal port opens again when it was open as the page was left; the version.
  void Shown() override;
  // Hidden: an open terminal port is closed and remembered.
  void Hidden() override;
  void SetTerminalCaption(const QString& caption);
  // Ends terminal mode and closes its port (the window is closing).
  void CloseTerminal();
  // The progress bar of device operations, which the window's feedback drives.
  QProgressBar* ProgressBar() const { return pBar; }

  // The terminal's side of the page. The memo keeps the most recent lines only, so that hours
  // of modem output take bounded memory; a capture file keeps everything.
  static constexpr int kMemo2MaxLines = 5000;
  // Ticks or unticks "Открыть Com порт" (CheckBox48); TerminalSwitched follows.
  void SwitchTerminal(bool on);
  // The switch's colour while the terminal holds the port, and the line lamp (Panel7) red
  // while CTS is on.
  void ShowTerminalHeld(bool held);
  void ShowLineLamp(bool cts);
  // The port list and the device buttons, unavailable while the terminal holds the port.
  void EnableDeviceControls(bool enabled);
  // The memo (Memo2): received text at its end, emptied, and its lines.
  void AppendTerminalText(const QString& text);
  void ClearTerminalText();
  QStringList TerminalLines() const;

 signals:
  // "Открыть Com порт" ticked or unticked, by a click or by SwitchTerminal.
  void TerminalSwitched(bool on);
  // A key typed into the memo (copying out of it stays the memo's own).
  void TerminalKeyTyped(const QString& text);
  // The memo's popup menu, at a global position.
  void TerminalMenuRequested(const QPoint& globalPos);
  // The file name or the programming stamp of the configuration changed.
  void TitleChanged();
  // A read replaced the configuration: refill every page.
  void ConfigurationReplaced();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QGroupBox* GroupBox5;
  QComboBox* ComboBox22;
  QComboBox* ComboBox24;
  QLineEdit* Edit10;
  QPushButton* Button13;
  QPushButton* Button1;
  QPushButton* Button3;
  QPushButton* CompareButton;
  // "Проверять запись" and "Сохранять копию устройства", on by default and remembered per user.
  QCheckBox* VerifyBox;
  QCheckBox* BackupBox;
  QProgressBar* pBar;
  QPushButton* Button9;
  QLabel* Label27;

  QGroupBox* GroupBox6;
  // The terminal switch. The window ticks and unticks it by code when the page is left and
  // shown again and when it closes, so the terminal follows its `toggled` signal.
  QCheckBox* CheckBox48;
  QFrame* Panel7;
  // Never shown; the four numbers are still written into the device when it is programmed.
  QLineEdit* Edit23;
  QPushButton* ConnectButton;
  QPushButton* DisconnectButton;
  QPushButton* ControlButton;
  QLineEdit* Edit21;
  QLineEdit* Edit24;
  QLineEdit* Edit28;
  QLineEdit* Edit29;

  QPlainTextEdit* Memo2;

  void ComboBox22Change(int index);
  void ComboBox24Change(int index);  // the speed the port opens at next
  void Button1Click();  // programs the device
  void Button3Click();  // reads the device
  void CompareClick();  // compares the configuration with the device
  void Button9Click();  // restarts the device

  // The hidden "VGR"/"VGT" numbers that programming writes and reading shows again.
  LineGains Gains() const;
  void ShowGains(const LineGains& gains);

  // Keeps what Button3Click read as a copy of the device (when BackupBox is ticked).
  void KeepReadCopy();
  void BindRememberedTick(QCheckBox* box, const char* key);

  bool terminalWasOpen_ = false;  // the terminal was on when the page was left
  std::string backupFolder_;      // in the file system's encoding
  std::unique_ptr<QSettings> settings_;
  std::function<FileChooser&()> chooser_;
  QString listFolder_;  // where "Сохранить список…" starts
  CompareDialog* compareDialog_ = nullptr;
};

}  // namespace zv
