#pragma once
// The "Программирование" page: port and speed, engineer password, the device buttons with
// their progress bar, the software version of the device, and the modem terminal frame.
// Controls are public under their documented names so that the device and terminal code can
// reach them.
#include <cstdint>
#include <string>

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

namespace zv {

class ProgrammingPage : public EditorPage {
  Q_OBJECT

 public:
  static constexpr int kDefaultSpeedItem = 7;  // "115200"

  explicit ProgrammingPage(EditorContext& context, QWidget* parent = nullptr);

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
  // The progress bar of device operations.
  QProgressBar* ProgressBar() const { return pBar; }

  QGroupBox* GroupBox5;
  QComboBox* ComboBox22;
  QComboBox* ComboBox24;
  QLineEdit* Edit10;
  QPushButton* Button13;
  QPushButton* Button1;
  QPushButton* Button3;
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

 public slots:
  void ComboBox22Change(int index);
  void ComboBox24Change(int index);  // the speed the port opens at next
  void Button1Click();  // programs the device
  void Button3Click();  // reads the device
  void Button9Click();  // restarts the device

 signals:
  // The file name or the programming stamp of the configuration changed.
  void TitleChanged();
  // A read replaced the configuration: refill every page.
  void ConfigurationReplaced();

 private:
  // The hidden "VGR"/"VGT" numbers that programming writes and reading shows again.
  LineGains Gains() const;
  void ShowGains(const LineGains& gains);

  bool terminalWasOpen_ = false;  // the terminal was on when the page was left
};

}  // namespace zv
