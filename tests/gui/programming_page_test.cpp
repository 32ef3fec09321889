// "Загрузить" and "Считать" of the programming page against the simulated transmitter behind
// the window's port: the run locks the pages and the menus, moves pBar, shows its message and
// changes the caption; refused and broken runs leave the editor as the product promises, and a
// request to close the window waits for the end of the run.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "app/programming_page.h"
#include "link/device_protocol.h"
#include "model/settings_file.h"
#include "sim/sim_device.h"
#include "sim/sim_port.h"
#include "support/fake_clock.h"
#include "support/gui_session.h"
#include "support/simulated_window.h"
#include "support/widget_pixels.h"
#include "support/gui_user.h"

namespace {

QString U(const char* text) { return QString::fromUtf8(text); }
QString Caption(const QString& tail) { return U("Вирел-2 Конфигуратор v5.6 - ") + tail; }

constexpr const char* kPassword = "1234";
constexpr const char* kNoLink = "Отсутствие связи с устройством";

// What the window looked like when a message came up.
struct Moment {
  int Value, Maximum;
  bool PagesEnabled;
  int MenuItemsEnabled;  // of the main menu's items
  bool WindowVisible;
};

// Records messages together with the window's state at that moment, and the highest progress.
class RunRecorder : public zv::test::RecordingFeedback {
 public:
  std::function<Moment()> Look;
  std::vector<Moment> AtMessage;
  int Peak = 0;
  // Runs at a wait of the device run, after the window has processed its pending events.
  std::function<void(int keepAlives)> DuringRun;

  zv::MessageAnswer Message(const std::string& text, const std::string& caption,
                            zv::MessageIcon icon, zv::MessageButtons buttons) override {
    AtMessage.push_back(Look());
    return RecordingFeedback::Message(text, caption, icon, buttons);
  }
  void SetProgress(int position) override {
    Peak = std::max(Peak, position);
    RecordingFeedback::SetProgress(position);
  }
  void KeepAlive() override {
    RecordingFeedback::KeepAlive();
    if (DuringRun) DuringRun(KeepAliveCalls);
  }
};

std::vector<QAction*> MenuItems(zv::TForm1& form) {
  return {form.N3,   form.N4,   form.SaveFile, form.N5, form.N7,
          form.Sms2, form.Sms1, form.N9,       form.N6};
}

int EnabledCount(const std::vector<QAction*>& actions) {
  return int(std::count_if(actions.begin(), actions.end(),
                           [](QAction* a) { return a->isEnabled(); }));
}

zv::sim::SimSettings DeviceSettings() {
  zv::sim::SimSettings s;
  s.Password = kPassword;
  return s;  // version 5.6
}

}  // namespace

class ProgrammingPageTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // This test's recorder also notes the window's state at each message.
    recorder_ = std::make_unique<RunRecorder>();
    window_ = std::make_unique<zv::test::SimulatedWindow>(*recorder_, DeviceSettings());
    QVERIFY(window_->Start());
    clock_ = &window_->Clock;
    device_ = &window_->Device;
    port_ = &window_->Port;
    session_ = &window_->Session;
    form_ = &window_->Form();
    page_ = form_->TabSheet7;
    recorder_->Look = [this] {
      return Moment{zv::test::Find<QProgressBar>(page_, "pBar")->value(), zv::test::Find<QProgressBar>(page_, "pBar")->maximum(), form_->PageControl1->isEnabled(),
                    EnabledCount(MenuItems(*form_)), form_->isVisible()};
    };
    form_->show();
    form_->PageControl1->setCurrentWidget(page_);
    zv::test::Find<QLineEdit>(page_, "Edit10")->setText(QString::fromLatin1(kPassword));
  }

  void cleanup() {
    window_.reset();
    recorder_.reset();
  }

  void programAndReadBack() {
    auto& c = form_->Config();
    c.OwnNumber = "+79001112233";
    c.General.Params(zv::param::VoiceRepeatTable + 2) = 25;  // the third repeat choice
    zv::test::Find<QLineEdit>(page_, "Edit21")->setText(QStringLiteral("7"));
    zv::test::Find<QLineEdit>(page_, "Edit24")->setText(QStringLiteral("25"));

    const QString before = StampNow();
    Click(zv::test::Find<QPushButton>(page_, "Button1"));
    const QString after = StampNow();
    ExpectOnlySuccess("Устройство запрограммированно");
    QVERIFY(device_->MemoryChanged());
    const QString stamp = QString::fromStdString(c.ConfigStamp);
    QVERIFY2(stamp == before || stamp == after, qPrintable(stamp));
    QCOMPARE(form_->windowTitle(), Caption(U("default ( ") + stamp + U(" )")));

    // Back to the defaults in the editor; reading brings the device's configuration.
    form_->N3Click();
    zv::test::Find<QLineEdit>(page_, "Edit21")->setText(QStringLiteral("0"));
    zv::test::Find<QLineEdit>(page_, "Edit24")->setText(QStringLiteral("30"));
    QVERIFY(zv::test::Find<QLabel>(page_, "Label27")->isHidden());
    QComboBox* repeats = form_->findChild<QComboBox*>(QStringLiteral("ComboBox8"));
    QVERIFY(repeats);
    QCOMPARE(repeats->count(), 8);
    QCOMPARE(repeats->itemText(2), QStringLiteral("2: 30"));
    QCOMPARE(repeats->itemText(7), QStringLiteral("7: 80"));
    recorder_->Messages.clear();
    recorder_->AtMessage.clear();

    Click(zv::test::Find<QPushButton>(page_, "Button3"));
    ExpectOnlySuccess("Настройки считаны");
    QCOMPARE(c.OwnNumber, std::string("+79001112233"));
    QCOMPARE(QString::fromStdString(c.ConfigStamp), stamp);
    QCOMPARE(form_->windowTitle(), Caption(U("Read ( ") + stamp + U(" )")));
    QCOMPARE(zv::test::Find<QLineEdit>(page_, "Edit21")->text(), QStringLiteral("7"));
    QCOMPARE(zv::test::Find<QLineEdit>(page_, "Edit24")->text(), QStringLiteral("25"));
    // The pages were shown again, the device version with them.
    QVERIFY(!zv::test::Find<QLabel>(page_, "Label27")->isHidden());
    QCOMPARE(zv::test::Find<QLabel>(page_, "Label27")->text(), U("Версия ПО: v. 5.6"));
    QCOMPARE(repeats->itemText(2), QStringLiteral("2: 25"));
    QCOMPARE(repeats->currentIndex(), 0);
  }

  void refusedRunsLeaveTheConfiguration_data() {
    QTest::addColumn<bool>("program");
    QTest::addColumn<bool>("portMissing");
    QTest::addColumn<QString>("message");  // its beginning
    QTest::addColumn<bool>("portWasOpen");
    const QString password = U("TakeAccess: неверный пароль или ошибка доступа");
    const QString missing = U("Не удаётся обнаружить COM1");
    QTest::newRow("program, wrong password") << true << false << password << true;
    QTest::newRow("read, wrong password") << false << false << password << true;
    QTest::newRow("program, missing port") << true << true << missing << false;
    QTest::newRow("read, missing port") << false << true << missing << false;
  }

  void refusedRunsLeaveTheConfiguration() {
    QFETCH(bool, program);
    QFETCH(bool, portMissing);
    QFETCH(QString, message);
    QFETCH(bool, portWasOpen);
    if (portMissing)
      port_->NextOpenResult = zv::PortOpenResult::CannotOpen;
    else
      zv::test::Find<QLineEdit>(page_, "Edit10")->setText(QStringLiteral("9999"));
    auto& c = form_->Config();
    c.OwnNumber = "keep";
    c.CurrentFileName = "/work/object.dat";
    form_->UpdateTitle();
    const auto memory = device_->Memory();

    Click(program ? zv::test::Find<QPushButton>(page_, "Button1") : zv::test::Find<QPushButton>(page_, "Button3"));
    QCOMPARE(recorder_->Messages.size(), size_t(1));
    QVERIFY2(QString::fromStdString(recorder_->LastText()).startsWith(message),
             recorder_->LastText().c_str());
    QCOMPARE(recorder_->Messages[0].Caption, std::string("Ошибка"));
    QCOMPARE(port_->Opens, portWasOpen ? 1 : 0);
    // Locked for the whole run, unlocked after it.
    QVERIFY(!recorder_->AtMessage[0].PagesEnabled);
    QCOMPARE(recorder_->AtMessage[0].MenuItemsEnabled, 0);
    QVERIFY(form_->PageControl1->isEnabled());
    QCOMPARE(EnabledCount(MenuItems(*form_)), int(MenuItems(*form_).size()));
    QCOMPARE(zv::test::Find<QProgressBar>(page_, "pBar")->value(), 0);
    QCOMPARE(c.OwnNumber, std::string("keep"));
    QVERIFY(c.ConfigStamp.empty());
    QCOMPARE(form_->windowTitle(), Caption(QStringLiteral("object.dat")));
    QVERIFY(device_->Memory() == memory);
  }

  // The line goes dead in the middle of a run.
  void brokenProgrammingKeepsTheConfiguration() {
    auto& c = form_->Config();
    c.OwnNumber = "keep";
    device_->Faults.Command = zv::kCmdWriteEeprom;
    device_->Faults.LoseAnswers = 1000;

    Click(zv::test::Find<QPushButton>(page_, "Button1"));
    ExpectNoLink();
    QCOMPARE(c.OwnNumber, std::string("keep"));
    QVERIFY(c.ConfigStamp.empty());
    QCOMPARE(form_->windowTitle(), Caption(QStringLiteral("default")));
  }

  // Programming keeps the file the configuration came from; reading replaces the configuration
  // with one from no file, so "Сохранить" then asks for a name.
  void saveAfterReadingAsksForAName() {
    zv::test::ScriptedChooser chooser;
    form_->SetFileChooser(&chooser);
    chooser.Answer = session_->Folder.File(QStringLiteral("object.dat"));
    QVERIFY(form_->SaveCurrentFile());
    Click(zv::test::Find<QPushButton>(page_, "Button1"));
    QCOMPARE(FirstLine(recorder_->LastText()), std::string("Устройство запрограммированно"));
    QCOMPARE(form_->CurrentFile(), chooser.Answer);

    Click(zv::test::Find<QPushButton>(page_, "Button3"));
    QCOMPARE(recorder_->LastText(), std::string("Настройки считаны"));
    QVERIFY(form_->CurrentFile().isEmpty());
    chooser.Answer.clear();
    QVERIFY(!form_->SaveCurrentFile());
    QCOMPARE(chooser.Calls, 2);
    form_->SetFileChooser(nullptr);
  }

  // The user's unsaved edit outlives a read that breaks off: the configuration, the pages, the
  // caption and what "Сохранить как.." writes stay as they were.
  void brokenReadKeepsTheConfiguration() {
    auto& c = form_->Config();
    c.OwnNumber = "+79001112233";
    Click(zv::test::Find<QPushButton>(page_, "Button1"));
    QCOMPARE(FirstLine(recorder_->LastText()), std::string("Устройство запрограммированно"));
    form_->N3Click();
    recorder_->Messages.clear();
    recorder_->AtMessage.clear();
    recorder_->Peak = 0;

    // An edit as a page stores it, and a field that a good read would overwrite.
    c.OwnNumber = "+7111";
    form_->RefreshPages();
    zv::test::Find<QLineEdit>(page_, "Edit21")->setText(QStringLiteral("7"));
    const QString title = form_->windowTitle();
    const std::string before = FileBytes(c);
    QSignalSpy refills(page_, &zv::ProgrammingPage::ConfigurationReplaced);

    // Access, address table and device information pass; two chunks of the image arrive.
    device_->Faults.DeadAfterFrames = device_->FramesAnswered + 5;
    Click(zv::test::Find<QPushButton>(page_, "Button3"));
    ExpectNoLink();
    QVERIFY(recorder_->Peak > 0);
    QVERIFY(recorder_->Peak < recorder_->AtMessage.back().Maximum);
    QCOMPARE(c.OwnNumber, std::string("+7111"));
    QCOMPARE(zv::test::Find<QLineEdit>(page_, "Edit21")->text(), QStringLiteral("7"));
    QCOMPARE(refills.count(), 0);  // the pages keep what they show
    QCOMPARE(form_->windowTitle(), title);
    QVERIFY(zv::test::Find<QLabel>(page_, "Label27")->isHidden());  // nothing learnt from the device is kept
    QVERIFY(FileBytes(c) == before);
  }

  // Menus and pages are locked from the press of the button to the end of the run, whether it
  // succeeds or fails; the terminal's lock of "Загрузчик" is not undone by a run.
  void runsLockTheMenusAndPages_data() {
    QTest::addColumn<int>("button");  // 1 "Загрузить", 3 "Считать", 9 "Перезапуск"
    QTest::addColumn<bool>("lineDies");
    for (int button : {1, 3, 9})
      for (bool dies : {false, true})
        QTest::addRow("Button%d%s", button, dies ? ", line dies" : "") << button << dies;
  }

  void runsLockTheMenusAndPages() {
    QFETCH(int, button);
    QFETCH(bool, lineDies);
    if (lineDies) device_->Faults.DeadAfterFrames = 1;  // after access
    std::vector<Moment> during;
    recorder_->DuringRun = [&](int) { during.push_back(recorder_->Look()); };
    Click(zv::test::Find<QPushButton>(page_, button == 1 ? "Button1" : button == 3 ? "Button3" : "Button9"));
    // A programming whose copy of the device cannot be read says so after the read's message.
    QCOMPARE(recorder_->Messages.size(), size_t(button == 1 && lineDies ? 2 : 1));
    QCOMPARE(recorder_->Messages[0].Caption, std::string(lineDies ? "Ошибка" : ""));
    QVERIFY(!recorder_->AtMessage[0].PagesEnabled);
    QCOMPARE(recorder_->AtMessage[0].MenuItemsEnabled, 0);
    for (const Moment& m : during) {
      QVERIFY(!m.PagesEnabled);
      QCOMPARE(m.MenuItemsEnabled, 0);
    }
    QVERIFY(form_->PageControl1->isEnabled());
    QCOMPARE(EnabledCount(MenuItems(*form_)), int(MenuItems(*form_).size()));
    for (QMenu* menu : form_->MainMenu1->findChildren<QMenu*>())
      QVERIFY(menu->menuAction()->isEnabled());
    QVERIFY(!port_->IsOpen());
  }

  // Closing the window (close box, Alt+F4) in the middle of a run: the window stays until the
  // run has ended, then closes, the port is closed and the program ends; the configuration is
  // the whole result of the run, or untouched when the run broke off.
  void closingDuringARunWaitsForItsEnd_data() {
    QTest::addColumn<bool>("program");
    QTest::addColumn<bool>("lineDies");
    QTest::newRow("programming") << true << false;
    QTest::newRow("reading") << false << false;
    QTest::newRow("programming, line dies") << true << true;
    QTest::newRow("reading, line dies") << false << true;
  }

  void closingDuringARunWaitsForItsEnd() {
    QFETCH(bool, program);
    QFETCH(bool, lineDies);
    auto& c = form_->Config();
    c.OwnNumber = "+79001112233";
    if (!program) {  // something to read, different from what the editor holds
      Click(zv::test::Find<QPushButton>(page_, "Button1"));
      c.OwnNumber = "unsaved";
      recorder_->Messages.clear();
      recorder_->AtMessage.clear();
    }
    const zv::Configuration before = c;
    // Access, address table, device information and two chunks pass.
    if (lineDies) device_->Faults.DeadAfterFrames = device_->FramesAnswered + 5;
    bool requested = false, visibleAfterRequest = false;
    recorder_->DuringRun = [&](int) {
      if (requested) return;
      // The request as the window gets it from a close box or Alt+F4 while the run waits.
      requested = true;
      form_->close();
      visibleAfterRequest = form_->isVisible();
    };
    recorder_->Messages.clear();
    recorder_->AtMessage.clear();

    QTimer::singleShot(0, form_, [&] { Click(zv::test::Find<QPushButton>(page_, program ? "Button1" : "Button3")); });
    QTimer neverEnded;
    neverEnded.setSingleShot(true);
    connect(&neverEnded, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    neverEnded.start(20000);
    QCOMPARE(QCoreApplication::exec(), 0);  // the last window closed: the program ends

    QVERIFY(requested);
    QVERIFY(visibleAfterRequest);
    QVERIFY(recorder_->AtMessage.back().WindowVisible);  // the run's own message
    QVERIFY(!form_->isVisible());
    QVERIFY(!port_->IsOpen());
    // A programming breaks off in the read of its copy of the device, which says so.
    QCOMPARE(recorder_->Messages.size(), size_t(program && lineDies ? 2 : 1));
    if (lineDies) {
      QCOMPARE(recorder_->Messages[0].Text, std::string(kNoLink));
      if (program)
        QCOMPARE(recorder_->LastText(), std::string("Копия устройства не считана: программирование не начато."));
      QVERIFY(FileBytes(c) == FileBytes(before));
    } else if (program) {
      QCOMPARE(FirstLine(recorder_->LastText()), std::string("Устройство запрограммированно"));
      QVERIFY(!c.ConfigStamp.empty());
    } else {
      QCOMPARE(recorder_->LastText(), std::string("Настройки считаны"));
      QCOMPARE(c.OwnNumber, std::string("+79001112233"));
    }
  }

  // The empty progress bar reads as a trough, not as one more input field like the password's.
  void emptyBarIsNotAnInputField() {
    QCOMPARE(zv::test::Find<QProgressBar>(page_, "pBar")->value(), 0);
    const QColor bar = zv::test::DominantColour(zv::test::Find<QProgressBar>(page_, "pBar"));
    const QColor field = zv::test::DominantColour(zv::test::Find<QLineEdit>(page_, "Edit10"));
    QVERIFY2(bar.lightness() + 16 < field.lightness(),
             qPrintable(bar.name() + QStringLiteral(" vs ") + field.name()));
  }

  // A success box has an empty title bar: the platform would put the program's name on a box
  // whose title is empty, so its title is blank but not empty. Other boxes keep theirs.
  void messageBoxCaptions() {
    session_->Feedback.SetSink(nullptr);  // real boxes
    QStringList titles;
    auto answer = [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      titles << box->windowTitle();
      box->button(QMessageBox::Ok)->click();
    };
    QTimer::singleShot(0, this, answer);
    session_->Feedback.Success("Настройки считаны");
    QTimer::singleShot(0, this, answer);
    session_->Feedback.Error("Отсутствие связи с устройством");
    QCOMPARE(titles.size(), 2);
    QVERIFY(!titles[0].isEmpty());
    QCOMPARE(titles[0].trimmed(), QString());
    QCOMPARE(titles[1], U("Ошибка"));
  }

 private:
  void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  // What "Сохранить как.." would write.
  static std::string FileBytes(const zv::Configuration& c) {
    std::string bytes, error;
    if (!zv::EncodeSettingsFile(c, bytes, error)) return "not encodable: " + error;
    return bytes;
  }

  static std::string FirstLine(const std::string& text) {
    const size_t end = text.find('\n');
    if (end != std::string::npos && text.rfind("Копия устройства сохранена: ", end + 1) != end + 1)
      return text;  // a second line that names no copy fails the comparison
    return text.substr(0, end);
  }

  static QString StampNow() {
    return QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
  }

  // One message, the run's own: it came with a full bar while the pages were locked; after it
  // the bar is empty again and the pages are free.
  // A programming names on a second line the copy of the device kept before it ("Сохранять
  // копию устройства" is on by default).
  void ExpectOnlySuccess(const char* text) {
    QCOMPARE(recorder_->Messages.size(), size_t(1));
    QCOMPARE(FirstLine(recorder_->LastText()), std::string(text));
    QCOMPARE(recorder_->Messages[0].Caption, std::string());
    const Moment& m = recorder_->AtMessage[0];
    QVERIFY(m.Maximum > 0);
    QCOMPARE(m.Value, m.Maximum);
    QVERIFY(!m.PagesEnabled);
    QCOMPARE(zv::test::Find<QProgressBar>(page_, "pBar")->value(), 0);
    QVERIFY(form_->PageControl1->isEnabled());
  }

  void ExpectNoLink() {
    QCOMPARE(recorder_->LastText(), std::string(kNoLink));
    QCOMPARE(recorder_->Messages.back().Caption, std::string("Ошибка"));
    QVERIFY(!recorder_->AtMessage.back().PagesEnabled);
    QCOMPARE(zv::test::Find<QProgressBar>(page_, "pBar")->value(), 0);
    QVERIFY(form_->PageControl1->isEnabled());
  }

  std::unique_ptr<RunRecorder> recorder_;  // outlives the window that reports to it
  std::unique_ptr<zv::test::SimulatedWindow> window_;
  zv::test::FakeClock* clock_ = nullptr;
  zv::sim::SimDevice* device_ = nullptr;
  zv::sim::SimPort* port_ = nullptr;
  zv::test::GuiSession* session_ = nullptr;
  zv::TForm1* form_ = nullptr;
  zv::ProgrammingPage* page_ = nullptr;
};

QTEST_MAIN(ProgrammingPageTest)
#include "programming_page_test.moc"
