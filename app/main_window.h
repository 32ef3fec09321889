#pragma once
// The main window: owns the one configuration for the whole run, holds the editor pages in
// PageControl1, the main menu, the caption, the reaction preview and the rule that refuses a
// page change while a voice message is recorded or played.
#include <QMainWindow>
#include <array>
#include <memory>

#include "app/app_paths.h"
#include "editor/dialog_set.h"
#include "editor/editor_context.h"
#include "link/clock.h"
#include "model/configuration.h"
#include "model/defaults_file.h"

class QAction;
class QMenu;
class QMenuBar;
class QTabWidget;
class QTimer;

namespace zv {

class DestinationsPage;
class EditorPage;
class DialogFileChooser;
class EventsPage;
class FileChooser;
class GeneralPage;
class IndicationPage;
class LoopsPage;
class ProgrammingPage;
class QtFeedback;
class RecentFiles;
class RelaysPage;
class RemoteControlPage;
class ComPort;
class ReportsPage;
class SerialPort;
class TerminalLog;
class TerminalView;
class ReportMenu;
class UsersPage;
class VoicePage;
class WindowRunLock;

constexpr int kHintHidePauseMs = 15000;
constexpr int kMaxReactionSteps = NamedBlock::kWords - 2;  // steps are words 2 onwards

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window and runs its creation handler (defaults and page fillers included).
  // `port` replaces the system's serial ports and `clock` the machine's clock for the device
  // waits (tests); both must outlive the window.
  TForm1(const AppPaths& paths, QtFeedback& feedback, SerialPort* port = nullptr,
         Clock& clock = SystemClock(), QWidget* parent = nullptr);
  ~TForm1() override;

  Configuration& Config() { return config_; }
  DefaultsFile& Defaults() { return defaults_; }
  QtFeedback& Messages() { return feedback_; }
  EditorContext& Context() { return context_; }
  ComPort& Port() { return *comPort_; }
  TerminalView& Terminal() { return *terminal_; }
  // Pages and menus are locked while a device operation runs (editor/device_run.h).
  DeviceRunLock& DeviceRuns();
  TerminalLog& Log() { return *terminalLog_; }
  const AppPaths& Paths() const { return paths_; }

  void SetDialogs(const DialogSet& dialogs) {
    dialogs_ = dialogs;
    context_.Dialogs = &dialogs_;
  }
  const DialogSet& Dialogs() const { return dialogs_; }

  // Replaces the platform file dialogs (tests); nullptr restores them.
  void SetFileChooser(FileChooser* chooser);
  // Folder the open and save dialogs start in: "Settings" in the data folder.
  QString SettingsFolder() const { return dialogFolder_; }

  // "Вирел-2 Конфигуратор v5.6 - <file name>[ ( <stamp> )]".
  void UpdateTitle();
  void ShowDeviceVersion();
  // Refills every page from the configuration, after it was replaced as a whole.
  void RefreshPages();

  // "Открыть" and "Последние файлы": opens `path`, or the file the user chooses when it is
  // empty. True when the configuration now holds the file; a file that cannot be opened changes
  // nothing.
  bool OpenSettings(const QString& path = {});
  // "Сохранить": writes the file the configuration came from (opened or saved last), and acts
  // as "Сохранить как.." when there is none (after "Новый", after "Считать"). True only when
  // the file was written; false when the user cancelled or the save failed.
  bool SaveCurrentFile();
  // "Сохранить как..": true only when the file was written.
  bool SaveFileAs();
  // The file "Сохранить" writes; empty when the configuration came from no file.
  const QString& CurrentFile() const { return currentFile_; }

  // Reaction preview on Label29 of the relays page: bits 0..2 select the entry of
  // ReactionList, bit 7 repeats it.
  void StartReactionPreview(int reaction);
  void StopReactionPreview();
  int PreviewReaction() const { return previewReaction_; }
  int PreviewStep() const { return previewStep_; }

  // Refuses the change while the voice page records or plays.
  void PageControl1Changing(bool& allowChange);

  QMenu* DestMenu;  // the shared popup menu of all pages

  QTabWidget* PageControl1;
  GeneralPage* TabSheet1;
  DestinationsPage* TabSheet2;
  LoopsPage* TabSheet3;
  RelaysPage* TabSheet4;
  EventsPage* TabSheet5;
  ReportsPage* TabSheet6;
  UsersPage* TabSheet8;
  VoicePage* TabSheet10;
  IndicationPage* TabSheet11;
  RemoteControlPage* TabSheet9;
  ProgrammingPage* TabSheet7;

  QMenuBar* MainMenu1;
  QAction* N3;    // "Новый"
  QAction* N4;    // "Открыть"
  QMenu* RecentFilesMenu;  // "Последние файлы"
  QAction* SaveFile;       // "Сохранить"
  QAction* N5;    // "Сохранить как.."
  QAction* N7;    // "Выход"
  ReportMenu* ReportItems;  // "Отчёт…", "Сохранить отчёт в PDF…", "Печатать пароли"
  QAction* Sms2;  // "Редактор Sms сообщений"
  QAction* Sms1;  // "Загрузить Sms по умолчанию "
  QAction* N9;    // "Загрузить интервалы по умолчанию"
  QAction* N6;    // "Загрузчик"

  QTimer* Timer1;

 public slots:
  void N3Click();
  void N4Click();
  void N5Click();
  void N7Click();
  void Sms2Click();
  void Sms1Click();
  void N9Click();
  void N6Click();
  void Timer1Timer();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenu();
  void BuildPages();
  void FormCreate();
  void FormClose();
  void ConfigurationReplaced();
  bool SaveTo(const QString& path);
  void FillRecentFilesMenu();
  void PageChanged(int index);
  void SetReactionLabelUnderline(bool underline);
  FileChooser& Chooser();

  AppPaths paths_;
  QtFeedback& feedback_;
  std::unique_ptr<SerialPort> systemPort_;  // when no port was given
  std::unique_ptr<ComPort> comPort_;
  std::unique_ptr<WindowRunLock> deviceRuns_;
  Configuration config_;
  DefaultsFile defaults_;
  EditorContext context_;
  DialogSet dialogs_;
  std::unique_ptr<DialogFileChooser> dialogChooser_;
  FileChooser* chooser_ = nullptr;
  QString dialogFolder_;
  QString currentFile_;  // what "Сохранить" writes; empty when the configuration has no file
  std::unique_ptr<RecentFiles> recentFiles_;
  std::array<EditorPage*, 11> pages_{};
  EditorPage* shownPage_ = nullptr;
  int previewReaction_ = -1;
  int previewStep_ = 1;
  // The memo's popup and the capture; it follows the terminal, which goes first.
  std::unique_ptr<TerminalLog> terminalLog_;
  // Last member: terminal mode ends (thread stopped) while the port and the pages still exist.
  std::unique_ptr<TerminalView> terminal_;
};

}  // namespace zv
