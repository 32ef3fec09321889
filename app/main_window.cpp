/*
 * Builds the main window in a fixed order: menu, pages, the device lock, the terminal and its log,
 * and then FormCreate, which loads the defaults and fills every page. The file menu opens and
 * saves settings files through a replaceable FileChooser. It records currentFile_ and the recent
 * list only for files that were actually read or written. "Новый", opening a file and the
 * programming page replace the configuration through ConfigurationReplaced, which resets the file
 * name, the preview, the title and the pages. An event filter consults PageControl1Changing before
 * mouse, wheel or key page changes, and Timer1 advances the reaction preview by one step per
 * firing.
 */
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

#include "app/file_chooser.h"
#include "app/hint_pause.h"
#include "app/page_tab_style.h"
#include "app/programming_page.h"
#include "app/qt_feedback.h"
#include "app/recent_files.h"
#include "app/report_menu.h"
#include "app/terminal_log.h"
#include "app/terminal_view.h"
#include "app/window_run_lock.h"
#include "editor/destinations_page.h"
#include "editor/events_page.h"
#include "editor/general_page.h"
#include "editor/hint_texts.h"
#include "editor/indication_page.h"
#include "editor/qt_text.h"
#include "editor/loops_page.h"
#include "editor/relays_page.h"
#include "editor/sms_editor_dialog.h"
#include "editor/remote_control_page.h"
#include "editor/reports_page.h"
#include "editor/users_page.h"
#include "editor/voice_page.h"
#include "link/com_port.h"
#include "link/posix_serial_port.h"
#include "loader/loader_window.h"
#include "model/default_sms.h"
#include "model/file_menu.h"
#include "model/loop_events.h"
#include "model/loop_reset.h"
#include "model/set_defaults.h"
#include "model/settings_file.h"

namespace zv {

namespace {

QString SettingsNameFilter() {
  return QStringLiteral("%1 (%1)").arg(QString::fromLatin1(kSettingsFileFilter));
}

}  // namespace

// systemPort_ is declared before comPort_, so it already exists when comPort_ binds to it.
// DestMenu, config_ and defaults_ are likewise built before context_ refers to them.
TForm1::TForm1(const AppPaths& paths, QtFeedback& feedback, SerialPort* port, Clock& clock,
               QWidget* parent)
    : QMainWindow(parent),
      DestMenu(new QMenu(this)),
      paths_(paths),
      feedback_(feedback),
      systemPort_(port ? nullptr : std::make_unique<PosixSerialPort>()),
      comPort_(std::make_unique<ComPort>(port ? *port : *systemPort_, feedback_, clock)),
      defaults_(LocalPath(paths.DefaultsPath)),
      context_{config_, defaults_, feedback_, *DestMenu},
      dialogChooser_(std::make_unique<DialogFileChooser>()),
      recentFiles_(std::make_unique<RecentFiles>(paths.SettingsPath)) {
  // The port is set on the context after construction because comPort_ is only made in the
  // initializer list.
  context_.Port = comPort_.get();
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(U("Virel-2 Конфигуратор"));
  DestMenu->setObjectName(QStringLiteral("DestMenu"));

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

  BuildMenu();
  BuildPages();
  resize(1000, 640);  // fits a 1024 x 768 screen
  // The lock needs PageControl1 and MainMenu1, so it comes after BuildMenu and BuildPages.
  deviceRuns_ = std::make_unique<WindowRunLock>(*this, *PageControl1, *MainMenu1, feedback_);
  context_.DeviceRuns = deviceRuns_.get();
  // The terminal needs the programming page and the loader action N6, so it is built only once
  // both exist.
  terminal_ = std::make_unique<TerminalView>(*TabSheet7, *comPort_, N6);
  terminalLog_ = std::make_unique<TerminalLog>(
      *TabSheet7, *terminal_, context_, [this]() -> FileChooser& { return Chooser(); },
      paths_.DataDir);
  // Last, because it loads the defaults into pages that must already be built and bound.
  FormCreate();
}

TForm1::~TForm1() = default;

DeviceRunLock& TForm1::DeviceRuns() { return *deviceRuns_; }

void TForm1::BuildMenu() {
  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  // Adds an action with its caption and object name, and connects its trigger to a member slot of
  // the window.
  auto item = [this](QMenu* menu, const char* name, const char* caption, auto slot) {
    QAction* action = menu->addAction(U(caption));
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  QMenu* file = MainMenu1->addMenu(U("Файл"));
  file->setObjectName(QStringLiteral("FileMenu"));
  N3 = item(file, "N3", "Новый", &TForm1::N3Click);
  N4 = item(file, "N4", "Открыть", &TForm1::N4Click);
  RecentFilesMenu = file->addMenu(U("Последние файлы"));
  RecentFilesMenu->setObjectName(QStringLiteral("RecentFilesMenu"));
  // Filled as it opens, so that files gone since are left out.
  connect(RecentFilesMenu, &QMenu::aboutToShow, this, &TForm1::FillRecentFilesMenu);
  SaveFile = item(file, "SaveFile", "Сохранить", &TForm1::SaveCurrentFile);
  SaveFile->setShortcut(QKeySequence::Save);
  N5 = item(file, "N5", "Сохранить как..", &TForm1::N5Click);
  file->addSeparator();
  N7 = item(file, "N7", "Выход", &TForm1::N7Click);
  // The lambdas read the chooser and dialogFolder_ when the report runs. dialogFolder_ is still
  // empty here and is only set in FormCreate.
  ReportItems = new ReportMenu(*this, config_, feedback_,
                          {[this]() -> FileChooser& { return Chooser(); }, [this] { return dialogFolder_; }},
                          *file, N7);
  QMenu* settings = MainMenu1->addMenu(U("Настройки"));
  settings->setObjectName(QStringLiteral("SettingsMenu"));
  Sms2 = item(settings, "Sms2", "Редактор Sms сообщений", &TForm1::Sms2Click);
  Sms1 = item(settings, "Sms1", "Загрузить Sms по умолчанию ", &TForm1::Sms1Click);
  N9 = item(settings, "N9", "Загрузить интервалы по умолчанию", &TForm1::N9Click);
  settings->addSeparator();
  N6 = item(settings, "N6", "Загрузчик", &TForm1::N6Click);
}

void TForm1::BuildPages() {
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  // Every caption fits a 1024-pixel screen; should a larger font still not fit, the tab bar
  // scrolls rather than widening the window.
  auto* tabStyle = new PageTabStyle;
  // A widget does not own the style given to setStyle, so parenting it to the tab widget deletes
  // it with the tabs.
  tabStyle->setParent(PageControl1);
  PageControl1->tabBar()->setStyle(tabStyle);
  PageControl1->setUsesScrollButtons(true);
  TabSheet1 = new GeneralPage(context_);
  TabSheet2 = new DestinationsPage(context_);
  TabSheet3 = new LoopsPage(context_);
  TabSheet4 = new RelaysPage(context_);
  TabSheet5 = new EventsPage(context_);
  TabSheet6 = new ReportsPage(context_);
  TabSheet8 = new UsersPage(context_);
  TabSheet10 = new VoicePage(context_);
  TabSheet11 = new IndicationPage(context_);
  TabSheet9 = new RemoteControlPage(context_);
  TabSheet7 = new ProgrammingPage(context_, paths_, [this]() -> FileChooser& { return Chooser(); });
  // In tab order.
  pages_ = {TabSheet1, TabSheet2, TabSheet3, TabSheet4, TabSheet5, TabSheet6,
            TabSheet8, TabSheet10, TabSheet11, TabSheet9, TabSheet7};
  // addTab reparents each page into the tab widget, which then owns it.
  for (EditorPage* page : pages_) PageControl1->addTab(page, page->Caption());
  setCentralWidget(PageControl1);

  feedback_.SetProgressBar(TabSheet7->ProgressBar());
  // The password is read from the programming page each time it is asked for, not copied once.
  context_.EngineerPassword = [this] { return TabSheet7->Password(); };
  // Seeds the shown page so the first PageChanged can tell the previous page to hide.
  shownPage_ = static_cast<EditorPage*>(PageControl1->currentWidget());
  connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageChanged);
  // Page changes by mouse and keyboard pass PageControl1Changing first.
  PageControl1->installEventFilter(this);
  PageControl1->tabBar()->installEventFilter(this);

  connect(TabSheet4, &RelaysPage::ReactionPreviewRequested, this, &TForm1::StartReactionPreview);
  connect(TabSheet4, &RelaysPage::ReactionPreviewStopRequested, this, &TForm1::StopReactionPreview);
  connect(TabSheet7, &ProgrammingPage::TitleChanged, this, &TForm1::UpdateTitle);
  connect(TabSheet7, &ProgrammingPage::ConfigurationReplaced, this, &TForm1::ConfigurationReplaced);
}

void TForm1::FormCreate() {
  TabSheet7->SetTerminalCaption(U("Журнал работы с модемом"));
  // PrepareSettingsFolder returns the folder the open and save dialogs start in.
  dialogFolder_ = FromLocalPath(PrepareSettingsFolder(LocalPath(paths_.DataDir)));
  SetHintHidePause(kHintHidePauseMs);

  // The lists of the configuration exist with it (empty until SetDefaults). The pages bind
  // their controls to the configuration fields they edit when they are built.

  // Hints of the number edits, on the pages that carry them.
  ApplyNumberEditHints(PageControl1);

  // The configuration gets its values here, before the first RefreshPages shows them.
  SetDefaults(config_, defaults_);
  UpdateTitle();
  RefreshPages();
  TabSheet7->FillPortLists();
}

void TForm1::RefreshPages() {
  for (EditorPage* page : pages_) page->Refresh();
}

void TForm1::UpdateTitle() { setWindowTitle(U(MainWindowCaption(config_).c_str())); }

void TForm1::ShowDeviceVersion() { TabSheet7->ShowDeviceVersion(); }

void TForm1::ConfigurationReplaced() {
  // A replaced configuration no longer belongs to the old file, so "Сохранить" then behaves as
  // "Сохранить как..".
  currentFile_.clear();  // opening and saving name the file again
  StopReactionPreview();
  UpdateTitle();
  RefreshPages();
  ShowDeviceVersion();
  // The SMS editor may hold a selection into the replaced lists.
  if (dialogs_.Form7) dialogs_.Form7->ListsReplaced();
}

// --- Menu "Файл" ---

void TForm1::N3Click() {
  SetDefaults(config_, defaults_);
  ConfigurationReplaced();
}

void TForm1::N4Click() { OpenSettings(); }

bool TForm1::OpenSettings(const QString& path) {
  const QString chosen =
      path.isEmpty() ? Chooser().OpenFileName(this, dialogFolder_, SettingsNameFilter()) : path;
  if (chosen.isEmpty()) return false;
  // The reader shows its own messages. A file that failed leaves the configuration untouched,
  // except one that always leaves the defaults behind.
  const SettingsFileStatus status =
      OpenSettingsFile(config_, defaults_, LocalPath(chosen), feedback_);
  // A Foreign file still replaces the configuration, but it is not recorded as the current or
  // recent file, so saving asks for a name.
  if (status == SettingsFileStatus::Read || status == SettingsFileStatus::Foreign)
    ConfigurationReplaced();
  if (status != SettingsFileStatus::Read) return false;
  currentFile_ = chosen;
  recentFiles_->Add(chosen);
  return true;
}

void TForm1::N5Click() { SaveFileAs(); }

bool TForm1::SaveFileAs() {
  const QString chosen = Chooser().SaveFileName(this, dialogFolder_, SettingsNameFilter());
  if (chosen.isEmpty()) return false;
  // The extension is added before MayReplace, so the overwrite question concerns the final name.
  const QString path = FromLocalPath(WithDatExtension(LocalPath(chosen)));
  if (!MayReplace(path, feedback_)) return false;
  return SaveTo(path);
}

bool TForm1::SaveCurrentFile() {
  return currentFile_.isEmpty() ? SaveFileAs() : SaveTo(currentFile_);
}

bool TForm1::SaveTo(const QString& path) {
  // A failed save leaves currentFile_, the recent list and the title as they were.
  if (!SaveSettings(config_, LocalPath(path), feedback_)) return false;
  currentFile_ = path;
  recentFiles_->Add(path);
  UpdateTitle();
  return true;
}

void TForm1::FillRecentFilesMenu() {
  RecentFilesMenu->clear();
  const QStringList files = recentFiles_->Existing();
  for (int i = 0; i < files.size(); ++i) {
    QString shown = QDir::toNativeSeparators(files[i]);
    // For example, "A&B.dat" becomes "A&&B.dat", which the menu shows as a literal ampersand.
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));  // no mnemonic inside the name
    // The leading "&1", "&2" and so on make the digit the item's keyboard mnemonic.
    QAction* action = RecentFilesMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
    action->setData(files[i]);
    // The file name is captured by value, so the action keeps it even after the list is rebuilt.
    connect(action, &QAction::triggered, this, [this, file = files[i]] { OpenSettings(file); });
  }
  if (files.isEmpty()) RecentFilesMenu->addAction(U("Список пуст"))->setEnabled(false);
}

void TForm1::N7Click() {
  if (feedback_.Message("Закрыть приложение ?", "Подтверждение", MessageIcon::Question,
                        MessageButtons::YesNo) == MessageAnswer::Yes)
    close();
}

// --- Menu "Настройки" ---

void TForm1::Sms2Click() {
  if (dialogs_.Form7) dialogs_.Form7->ShowEditor();
}

void TForm1::Sms1Click() {
  LoadDefaultSms(config_, defaults_);
  // An open editor must not keep a selection into the lists just replaced.
  if (dialogs_.Form7) dialogs_.Form7->ListsReplaced();
}

void TForm1::N9Click() {
  // Every loop's table and events are replaced: edited parameters are confirmed first.
  if (!ConfirmLoopsReset(config_, (1u << kLoopCount) - 1, feedback_)) return;
  LoadDefaultIntervals(config_, defaults_);
  // Only the loops and relays pages show the intervals that were replaced.
  TabSheet3->Refresh();
  TabSheet4->Refresh();
}

void TForm1::N6Click() {
  if (dialogs_.Form6) dialogs_.Form6->exec();
}

// --- Closing ---

void TForm1::closeEvent(QCloseEvent* event) {
  if (TabSheet10->Busy()) {  // refused like a page change while a message plays
    event->ignore();
    return;
  }
  // A running device operation postpones the close until it ends.
  if (deviceRuns_->DeferClose()) {  // closed when the device run has ended
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
  // Closing the main window ends the program, whatever other window is still shown.
  QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void TForm1::FormClose() {
  // Stops the preview so it cannot fire into a window that is closing.
  Timer1->stop();
  // The capture ends with its mark before the port closes.
  terminalLog_->StopCapture();
  TabSheet7->CloseTerminal();
  if (comPort_->IsOpen()) comPort_->ClosePort();
}

// --- Pages ---

void TForm1::PageControl1Changing(bool& allowChange) { allowChange = !TabSheet10->Busy(); }

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  bool changeAttempt = false;
  // On the tab bar, any press, double click, wheel or key may switch the page.
  if (watched == PageControl1->tabBar()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
        changeAttempt = true;
        break;
      default:
        break;
    }
  } else if (watched == PageControl1 && event->type() == QEvent::KeyPress) {
    // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgUp and Ctrl+PgDown turn the pages.
    auto* key = static_cast<QKeyEvent*>(event);
    changeAttempt = (key->modifiers() & Qt::ControlModifier) &&
                    (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
                     key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown);
  }
  if (changeAttempt) {
    bool allow = true;
    PageControl1Changing(allow);
    // Returning true swallows the event, so the tab stays where it is.
    if (!allow) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::PageChanged(int index) {
  EditorPage* previous = shownPage_;
  auto* shown = static_cast<EditorPage*>(PageControl1->widget(index));
  shownPage_ = shown;
  // Reselecting the same page sends neither Hidden nor Shown.
  if (previous == shown) return;
  if (previous) previous->Hidden();
  if (shown) shown->Shown();
}

// --- Reaction preview ---

void TForm1::StartReactionPreview(int reaction) {
  // Starting at step 1 and calling the timer handler at once shows the first step with no delay.
  previewReaction_ = reaction;
  previewStep_ = 1;
  Timer1Timer();
}

void TForm1::StopReactionPreview() {
  Timer1->stop();
  previewReaction_ = -1;
  previewStep_ = 1;
  SetReactionLabelUnderline(false);
}

void TForm1::Timer1Timer() {
  Timer1->stop();
  if (previewReaction_ == -1) return;
  // Bits 0..2 pick the entry; for example, 0x83 selects entry 3 with the repeat bit set.
  const size_t entry = size_t(previewReaction_ & 7);
  if (entry >= config_.ReactionList.size()) return;
  ReactionRec& reaction = config_.ReactionList[entry];
  // A damaged record must not lead past its words.
  const int stepCount = std::clamp<int>(reaction.StepCount(), 0, kMaxReactionSteps);
  // Past the last step, the preview stops unless bit 7 asks for a repeat, in which case it starts
  // again at step 1.
  if (previewStep_ > stepCount) {
    if (!(previewReaction_ & 0x80)) return;
    previewStep_ = 1;
    if (stepCount == 0) return;  // repeating a reaction without steps: nothing to show
  }
  // previewStep_ counts from 1, while Step is indexed from 0.
  const int32_t step = reaction.Step(previewStep_ - 1);
  SetReactionLabelUnderline(step & 0x80);
  ++previewStep_;
  // A step of length 0 holds the preview where it is, as a timer with no interval never fires.
  Timer1->setInterval((step & 0x3F) * 100);
  if (Timer1->interval() > 0) Timer1->start();
}

void TForm1::SetReactionLabelUnderline(bool underline) { TabSheet4->ShowPreviewStep(underline); }

// --- File dialogs ---

void TForm1::SetFileChooser(FileChooser* chooser) { chooser_ = chooser; }

// A chooser set by the tests takes precedence; otherwise the platform dialogs are used.
FileChooser& TForm1::Chooser() { return chooser_ ? *chooser_ : *dialogChooser_; }

}  // namespace zv
