// The loader window "Загрузчик" against the simulated transmitter behind the window's port:
// the file dialog, the run with its locks, progress and message, cancel and closing during a
// run, and the hidden remote switch.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "link/com_port.h"
#include "loader/loader_window.h"
#include "sim/sim_device.h"
#include "sim/sim_port.h"
#include "support/firmware_files.h"
#include "support/gui_session.h"

namespace {

QString U(const char* text) { return QString::fromUtf8(text); }

// Records messages and runs a hook at every wait of the run.
class RunRecorder : public zv::test::RecordingFeedback {
 public:
  // Each test sets this hook to look at or act on the windows from inside a run, since the run's
  // waits are the only points where test code gets control before the run returns; the argument is
  // the count of waits so far.
  std::function<void(int keepAlives)> DuringRun;
  void KeepAlive() override {
    // The base call comes first so that the count handed to the hook already includes this wait.
    RecordingFeedback::KeepAlive();
    if (DuringRun) DuringRun(KeepAliveCalls);
  }
};

// Builds count blocks of 64 bytes where byte i is (i*13+1) mod 256, so byte 0 is 1, byte 1 is 14
// and byte 20 is 5; the nonzero, varying pattern lets a check on the device's program memory tell
// written bytes from blank ones.
std::vector<uint8_t> Blocks(int count) {
  std::vector<uint8_t> bytes(size_t(count) * 64);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 13 + 1);
  return bytes;
}

}  // namespace

class LoaderWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // The port is built from the device, so the device comes first; cleanup tears them down in the
    // reverse order.
    device_ = std::make_unique<zv::sim::SimDevice>(zv::SystemClock());
    port_ = std::make_unique<zv::sim::SimPort>(*device_, zv::SystemClock());
    recorder_ = std::make_unique<RunRecorder>();
    session_ = std::make_unique<zv::test::GuiSession>();
    // The sink must be in place before Start so that messages raised while the session starts are
    // recorded too.
    session_->Feedback.SetSink(recorder_.get());
    QVERIFY(session_->Start(port_.get()));
    form_ = &session_->Form();
    loader_ = form_->Dialogs().Form6;
    QVERIFY(loader_);
    loader_->SetFileChooser(&chooser_);
    form_->show();
  }

  // Resets run in reverse order of creation: the session goes before the recorder its feedback
  // writes to, and the port before the device it was built from.
  void cleanup() {
    if (loader_) loader_->hide();
    session_.reset();
    recorder_.reset();
    port_.reset();
    device_.reset();
  }

  void menuItemOpensTheWindowModally() {
    bool shown = false, modal = false;
    // The zero-delay timer fires inside the modal loop that N6Click enters, so it can observe the
    // open window; reject ends that loop, and without it N6Click would not return.
    QTimer::singleShot(0, this, [&] {
      shown = loader_->isVisible();
      modal = loader_->isModal();
      loader_->reject();
    });
    form_->N6Click();
    QVERIFY(shown);
    QVERIFY(modal);
    QCOMPARE(loader_->windowTitle(), U("Загрузчик"));
    // The fast loader baud is on only while the window is open, so it must be off again once the
    // window has been rejected.
    QVERIFY(!form_->Port().LoaderFastBaud);
  }

  void openDialogStartsInFirmwareAndAddsTheExtension() {
    const QString appDir = form_->Paths().ApplicationDir;
    Open("firmware");
    // While the application folder has no "Firmware" subfolder, the dialog starts in the
    // application folder itself; a name without an extension gets ".hwr".
    QCOMPARE(QDir(chooser_.LastFolder), QDir(appDir));  // no "Firmware" folder yet
    QVERIFY(chooser_.LastFilter.startsWith(QStringLiteral("Firmware (*.bin)")));
    QCOMPARE(loader_->Edit1->text(), session_->Folder.File(QStringLiteral("firmware.hwr")));

    QVERIFY(QDir(appDir).mkdir(QStringLiteral("Firmware")));
    Open("fw.hex");
    QCOMPARE(QDir(chooser_.LastFolder), QDir(QDir(appDir).filePath(QStringLiteral("Firmware"))));
    QCOMPARE(loader_->Edit1->text(), session_->Folder.File(QStringLiteral("fw.hex")));
    QVERIFY(loader_->Edit1->isReadOnly());

    // Cancelling the dialog keeps the path; it is still there when the window opens again.
    chooser_.Answer.clear();
    // An empty answer acts as a cancelled dialog, and the path chosen earlier must survive both
    // that and hiding and reshowing the window.
    loader_->Button1Click();
    loader_->show();
    loader_->reject();
    loader_->show();
    QCOMPARE(loader_->Edit1->text(), session_->Folder.File(QStringLiteral("fw.hex")));
  }

  void runProgramsTheDeviceWithTheWindowLocked() {
    WriteHex("fw.hex", Blocks(5));
    Open("fw.hex");
    loader_->show();
    QVERIFY(form_->Port().LoaderFastBaud);
    struct Look {
      bool Program, Open, Cancel, Pages, Menu;
    };
    std::vector<Look> during;
    // Takes one snapshot of the buttons, the pages and the menu item at every wait, so the loop
    // below checks that the lock held for the whole run and not only at one moment.
    recorder_->DuringRun = [&](int) {
      during.push_back({loader_->Button2->isEnabled(), loader_->Button1->isEnabled(),
                        loader_->Button3->isVisible(), form_->PageControl1->isEnabled(),
                        form_->N6->isEnabled()});
    };
    QTest::mouseClick(loader_->Button2, Qt::LeftButton);

    QCOMPARE(recorder_->Messages.size(), size_t(1));
    QCOMPARE(recorder_->LastText(), std::string("Устройство запрограммированно"));
    // The port is opened at 115200 for the run and closed again once the run ends.
    QCOMPARE(port_->OpenedBaud, 115200u);
    QVERIFY(!port_->IsOpen());
    QVERIFY(!during.empty());
    for (const Look& l : during) {
      QVERIFY(!l.Program && !l.Open && l.Cancel && !l.Pages && !l.Menu);
    }
    QVERIFY(loader_->Button2->isEnabled());
    QVERIFY(loader_->Button1->isEnabled());
    QVERIFY(!loader_->Button3->isVisible());
    QVERIFY(form_->PageControl1->isEnabled());
    QVERIFY(form_->N6->isEnabled());
    // The progress maximum and final value equal the five blocks written, and program byte 0x0400
    // is 1 because HexOf places the data at 0x0400 and Blocks starts with 1.
    QCOMPARE(loader_->ProgressBar1->maximum(), 5);
    QCOMPARE(loader_->ProgressBar1->value(), 5);
    QCOMPARE(loader_->Label1->text(), QString());
    QCOMPARE(device_->Boot().Blocks, 5);
    QCOMPARE(device_->Boot().Program()[0x0400], uint8_t(1));

    loader_->reject();
    QVERIFY(!form_->Port().LoaderFastBaud);
  }

  void failedRunRestoresTheWindow() {
    WriteHex("fw.hex", Blocks(2));
    Open("fw.hex");
    loader_->show();
    // With ten answers lost, the check that Erases is 10 ties the number of erase attempts to the
    // lost answers before the run reports "Нет связи.".
    device_->Boot().Faults.LoseAnswers = 10;  // every erase goes unanswered
    bool lockedDuringRun = false;
    recorder_->DuringRun = [&](int) { lockedDuringRun |= !loader_->Button2->isEnabled() && !form_->N6->isEnabled(); };
    loader_->Button2Click();
    QVERIFY(lockedDuringRun);
    QCOMPARE(recorder_->Messages.size(), size_t(1));
    QCOMPARE(recorder_->LastText(), std::string("Нет связи."));
    QCOMPARE(recorder_->Messages[0].Caption, std::string("Ошибка"));
    QCOMPARE(device_->Boot().Erases, 10);
    QVERIFY(!port_->IsOpen());
    QVERIFY(loader_->Button1->isEnabled());
    QVERIFY(loader_->Button2->isEnabled());
    QVERIFY(!loader_->Button3->isVisible());
    QVERIFY(form_->PageControl1->isEnabled());
    QVERIFY(form_->N6->isEnabled());
    QCOMPARE(loader_->Label1->text(), QString());
  }

  void refusedFileTouchesNothing() {
    session_->Folder.File(QStringLiteral("bad.hex"));
    // The file holds only an Intel HEX end-of-file record and no data, so it is refused before the
    // port is ever opened.
    std::ofstream(zv::LocalPath(session_->Folder.File(QStringLiteral("bad.hex")))) << ":00000001FE\r\n";
    Open("bad.hex");
    loader_->show();
    loader_->Button2Click();
    QCOMPARE(recorder_->LastText(), std::string("Формат не поддерживается или файл повреждён"));
    QCOMPARE(recorder_->Messages.back().Caption, std::string("Внимание"));
    QCOMPARE(port_->Opens, 0);
    QVERIFY(loader_->Button2->isEnabled());
  }

  // "Запрограммировать" waits for a chosen file; a chosen file that cannot be opened is named
  // in the message, and the port stays closed.
  void programmingWaitsForAFile() {
    loader_->show();
    // "Запрограммировать" stays disabled until a file has been chosen; a cancelled dialog does not
    // enable it.
    QVERIFY(!loader_->Button2->isEnabled());
    chooser_.Answer.clear();
    loader_->Button1Click();  // cancelled
    QVERIFY(!loader_->Button2->isEnabled());
    Open("missing.hwr");
    QVERIFY(loader_->Button2->isEnabled());
    QTest::mouseClick(loader_->Button2, Qt::LeftButton);
    QCOMPARE(recorder_->LastText(),
             "Cannot open file " + session_->Folder.File(QStringLiteral("missing.hwr")).toStdString());
    QCOMPARE(port_->Opens, 0);
    QVERIFY(loader_->Button2->isEnabled());
  }

  void cancelEndsTheRunWithAWarning() {
    // Six hundred blocks keep the run going long enough for the cancel to land in its middle; the
    // visibility check makes sure the click reaches the cancel button only while the run shows it.
    WriteHex("fw.hex", Blocks(600));
    Open("fw.hex");
    loader_->show();
    recorder_->DuringRun = [&](int) {
      if (device_->Boot().Blocks >= 3 && loader_->Button3->isVisible())
        QTest::mouseClick(loader_->Button3, Qt::LeftButton);
    };
    loader_->Button2Click();
    QCOMPARE(recorder_->Messages.size(), size_t(1));
    QCOMPARE(recorder_->Messages[0].Caption, std::string("Внимание"));
    QVERIFY(recorder_->LastText().find("заново") != std::string::npos);
    QVERIFY(device_->Boot().Blocks < 600);
    // Zero finishes shows that the interrupted image was never closed off on the device.
    QCOMPARE(device_->Boot().Finishes, 0);
    QVERIFY(!port_->IsOpen());
    QVERIFY(loader_->Button2->isEnabled());
    QVERIFY(!loader_->Button3->isVisible());
  }

  void closingDuringARunCancelsItAndClosesAfterIt() {
    WriteHex("fw.hex", Blocks(600));
    Open("fw.hex");
    loader_->show();
    bool closedDuringRun = false;
    recorder_->DuringRun = [&](int) {
      // The hook fires at every wait while three blocks are written, so close may be asked for
      // more than once; the window must stay visible until the run has ended and only then close.
      if (device_->Boot().Blocks == 3) {
        loader_->close();
        closedDuringRun |= !loader_->isVisible();
      }
    };
    loader_->Button2Click();
    QVERIFY(!closedDuringRun);
    QVERIFY(device_->Boot().Blocks < 600);
    QVERIFY(!port_->IsOpen());
    QVERIFY(!loader_->isVisible());
    QVERIFY(!form_->Port().LoaderFastBaud);
    QVERIFY(!loader_->Running());
  }

  void remoteSwitchIsHiddenAndEnablesItsFields() {
    loader_->show();
    // The switch is hidden but click still toggles it, which is how its fields are reached here.
    QVERIFY(!loader_->CheckBox48->isVisible());
    QVERIFY(!loader_->Edit8->isEnabled());
    QVERIFY(!loader_->Edit5->isEnabled());
    QVERIFY(!loader_->Edit2->isEnabled());
    loader_->CheckBox48->click();
    QVERIFY(loader_->Edit8->isEnabled());
    QVERIFY(loader_->Edit5->isEnabled());
    QVERIFY(loader_->Edit2->isEnabled());
    QCOMPARE(loader_->Edit8->maxLength(), 4);
    QCOMPARE(loader_->Edit8->echoMode(), QLineEdit::Password);
    QCOMPARE(loader_->Edit5->maxLength(), 20);
    QCOMPARE(loader_->Edit2->maxLength(), 10);
    // Only digits reach the PIN, only dial characters the number.
    loader_->Edit8->clear();
    // Letters and separators are dropped from the PIN, so only the three digits remain.
    QTest::keyClicks(loader_->Edit8, QStringLiteral("1a2;3"));
    QCOMPARE(loader_->Edit8->text(), QStringLiteral("123"));
    loader_->Edit5->clear();
    // The semicolon, the letters and the carriage return are all filtered out of the number,
    // leaving "+790012".
    QTest::keyClicks(loader_->Edit5, QStringLiteral("+7900;ath\r12"));
    QCOMPARE(loader_->Edit5->text(), QStringLiteral("+790012"));
    loader_->CheckBox48->click();
    QVERIFY(!loader_->Edit5->isEnabled());
  }

 private:
  void Open(const char* name) {
    // The chooser answers the next dialog with this path, and Button1Click puts it into Edit1.
    chooser_.Answer = session_->Folder.File(QString::fromLatin1(name));
    loader_->Button1Click();
  }
  void WriteHex(const char* name, const std::vector<uint8_t>& bytes) {
    // Binary mode keeps the line endings exactly as HexOf produces them.
    std::ofstream(zv::LocalPath(session_->Folder.File(QString::fromLatin1(name))), std::ios::binary)
        << zv::test::HexOf(0x0400, bytes);
  }

  std::unique_ptr<zv::sim::SimDevice> device_;
  std::unique_ptr<zv::sim::SimPort> port_;
  std::unique_ptr<RunRecorder> recorder_;
  std::unique_ptr<zv::test::GuiSession> session_;
  zv::test::ScriptedChooser chooser_;
  zv::TForm1* form_ = nullptr;
  zv::TForm6* loader_ = nullptr;
};

QTEST_MAIN(LoaderWindowTest)
#include "loader_window_test.moc"
