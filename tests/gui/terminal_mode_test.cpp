// Terminal mode of the programming page against the simulated transmitter: "Открыть Com порт"
// holds the port with the terminal thread and locks the device controls, keys typed into Memo2
// go to the port, what comes back shows in Memo2, Panel7 follows CTS, and however terminal mode
// ends the thread has left the port before it closes. In-process (where CTS is driven) and over
// a pseudo-terminal reached through ZV_COM1 (where the modem-status query fails).
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "app/main_window.h"
#include "app/programming_page.h"
#include "app/terminal_view.h"
#include "link/com_port.h"
#include "link/device_protocol.h"
#include "link/posix_serial_port.h"
#include "sim/pty_server.h"
#include "sim/sim_device.h"
#include "sim/sim_port.h"
#include "support/gui_session.h"
#include "support/recording_port.h"
#include "support/widget_pixels.h"
#include "support/gui_user.h"

using zv::test::RecordingPort;

namespace {

QString U(const char* text) { return QString::fromUtf8(text); }

const QColor kCtsOn(255, 0, 0);
const QColor kSwitchHeld(128, 128, 128);
QColor LampOff() { return QApplication::palette().color(QPalette::Active, QPalette::Window); }
QColor ButtonFace() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }
// The colour the widget shows on the screen.
QColor Background(QWidget* widget) { return zv::test::DominantColour(widget); }

// The modem's answer to "AT" + Enter as it arrives: the echo "AT\r", then "\r\nOK\r\n".
constexpr const char* kAtExchange = "AT\r\r\nOK\r\n";
// In the memo every CR is a line break and every LF is dropped.
constexpr const char* kAtExchangeShown = "AT\n\nOK\n";

}  // namespace

class TerminalModeTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    session_ = std::make_unique<zv::test::GuiSession>();
    recorder_ = &session_->Recorder;
    device_ = std::make_unique<zv::sim::SimDevice>(zv::SystemClock());
    simPort_ = std::make_unique<zv::sim::SimPort>(*device_, zv::SystemClock());
    port_ = std::make_unique<RecordingPort>(*simPort_);
  }

  void cleanup() {
    session_.reset();
    if (ptyServer_) {
      stopServing_ = true;
      if (serving_.joinable()) serving_.join();
      ptyServer_.reset();
      qunsetenv("ZV_COM1");
    }
    port_.reset();
    simPort_.reset();
    device_.reset();
  }

  void tickHoldsThePortAndUntickGivesItBack() {
    StartWindow(port_.get());
    QVERIFY(!zv::test::Find<QCheckBox>(page_, "CheckBox48")->isChecked());
    QCOMPARE(DeviceControlsEnabled(), All(true));
    zv::test::Find<QComboBox>(page_, "ComboBox22")->setCurrentIndex(7);  // "Com8"
    zv::test::Find<QComboBox>(page_, "ComboBox24")->setCurrentIndex(2);  // "9600"

    zv::test::Find<QCheckBox>(page_, "CheckBox48")->click();
    QVERIFY(zv::test::Find<QCheckBox>(page_, "CheckBox48")->isChecked());
    QVERIFY(form_->Port().TerminalOpen());
    QCOMPARE(QString::fromStdString(simPort_->OpenedName), QStringLiteral("COM8"));
    QCOMPARE(simPort_->OpenedBaud, 9600u);
    // A read of one byte waits about 1 ms; writes have no time limit.
    const zv::PortTimeouts& t = simPort_->Timeouts;
    QCOMPARE(QList<uint32_t>({t.ReadInterval, t.ReadTotalMultiplier, t.ReadTotalConstant,
                              t.WriteTotalMultiplier, t.WriteTotalConstant}),
             QList<uint32_t>({0, 1, 0, 0, 0}));
    QCOMPARE(DeviceControlsEnabled(), All(false));
    QVERIFY(zv::test::Find<QComboBox>(page_, "ComboBox24")->isEnabled());
    QVERIFY(zv::test::Find<QPlainTextEdit>(page_, "Memo2")->isEnabled());
    QCOMPARE(Background(zv::test::Find<QCheckBox>(page_, "CheckBox48")), kSwitchHeld);
    QVERIFY(recorder_->Messages.empty());

    // The thread sits in a read when the box is unticked.
    port_->HoldReads();
    QVERIFY(port_->WaitForHeldRead());
    zv::test::Find<QCheckBox>(page_, "CheckBox48")->click();
    QVERIFY(!zv::test::Find<QCheckBox>(page_, "CheckBox48")->isChecked());
    QVERIFY(!form_->Port().TerminalOpen());
    QVERIFY(!simPort_->IsOpen());
    QCOMPARE(port_->CallsUnderWayAtClose(), 0);
    QCOMPARE(port_->CallsAfterClose(), 0);
    QCOMPARE(DeviceControlsEnabled(), All(true));
    QCOMPARE(Background(zv::test::Find<QFrame>(page_, "Panel7")), LampOff());
    QCOMPARE(Background(zv::test::Find<QCheckBox>(page_, "CheckBox48")), ButtonFace());
    QVERIFY(recorder_->Messages.empty());
  }

  void aPortThatCannotBeOpenedUnticksTheBox() {
    StartWindow(port_.get());
    simPort_->NextOpenResult = zv::PortOpenResult::CannotOpen;
    zv::test::Find<QCheckBox>(page_, "CheckBox48")->click();
    QCOMPARE(recorder_->Messages.size(), size_t(1));
    QCOMPARE(U(recorder_->Messages[0].Text.c_str()),
             U("Не удаётся обнаружить COM1\nВозможно ресурс используется другой программой."
               "\n\nCOM1: no such device"));
    QCOMPARE(recorder_->Messages[0].Caption, std::string("Ошибка"));
    QVERIFY(!zv::test::Find<QCheckBox>(page_, "CheckBox48")->isChecked());
    QVERIFY(!form_->Port().TerminalOpen());
    QVERIFY(!simPort_->IsOpen());
    QCOMPARE(DeviceControlsEnabled(), All(true));
    QCOMPARE(Background(zv::test::Find<QCheckBox>(page_, "CheckBox48")), ButtonFace());
  }

  void typedAtCommandIsAnsweredInMemo2AndPanel7FollowsCts() {
    StartWindow(port_.get());
    QSignalSpy received(&form_->Terminal(), &zv::TerminalView::Received);
    QSignalSpy cts(&form_->Terminal(), &zv::TerminalView::CtsChanged);
    zv::test::Find<QCheckBox>(page_, "CheckBox48")->click();
    QVERIFY(form_->Port().TerminalOpen());
    QCOMPARE(Background(zv::test::Find<QFrame>(page_, "Panel7")), LampOff());

    // The device passes the line to its modem and raises CTS.
    zv::SendAtCommandMode(form_->Port().Port());
    QTRY_COMPARE(Background(zv::test::Find<QFrame>(page_, "Panel7")), kCtsOn);
    QCOMPARE(cts.size(), 1);

    QTest::keyClicks(zv::test::Find<QPlainTextEdit>(page_, "Memo2"), QStringLiteral("AT"));
    QTest::keyClick(zv::test::Find<QPlainTextEdit>(page_, "Memo2"), Qt::Key_Return);
    // Only the modem's echo and answer show: the typed keys themselves never do.
    QTRY_COMPARE(zv::test::Find<QPlainTextEdit>(page_, "Memo2")->toPlainText(), QString::fromLatin1(kAtExchangeShown));
    // The capture receives the bytes exactly as they came.
    QByteArray bytes;
    for (const QList<QVariant>& args : received) bytes += args.at(0).toByteArray();
    QCOMPARE(bytes, QByteArray(kAtExchange));

    // Unticking puts the lamp out although the device still holds CTS on...
    zv::test::Find<QCheckBox>(page_, "CheckBox48")->click();
    QCOMPARE(Background(zv::test::Find<QFrame>(page_, "Panel7")), LampOff());
    // ...and a new terminal starts from "off", so it lights the lamp again.
    zv::test::Find<QCheckBox>(page_, "CheckBox48")->click();
    QTRY_COMPARE(Background(zv::test::Find<QFrame>(page_, "Panel7")), kCtsOn);
    // Any device frame ends the pass-through and drops CTS.
    const std::vector<uint8_t> frame = zv::BuildFrame(zv::kCmdAddressTable, nullptr, 0);
    QCOMPARE(form_->Port().Port().Write(frame.data(), frame.size()), frame.size());
    QTRY_COMPARE(Background(zv::test::Find<QFrame>(page_, "Panel7")), LampOff());
    zv::test::Find<QCheckBox>(page_, "CheckBox48")->click();

    QList<bool> changes;
    for (const QList<QVariant>& args : cts) changes << args.at(0).toBool();
    QCOMPARE(changes, QList<bool>({true, true, false}));
    QCOMPARE(device_->Modem().Commands(), std::vector<std::string>{"AT"});
  }

  void aHandOverWaitingWhenTheBoxIsUntickedIsShownFirst() {
    StartWindow(port_.get());
    zv::test::Find<QCheckBox>(page_, "CheckBox48")->click();
    zv::SendAtCommandMode(form_->Port().Port());
    QTRY_COMPARE(Background(zv::test::Find<QFrame>(page_, "Panel7")), kCtsOn);
    // The whole line goes out in one write, so its whole answer comes back in one hand-over.
    port_->RefuseWrites(true);
    QTest::keyClicks(zv::test::Find<QPlainTextEdit>(page_, "Memo2"), QStringLiteral("AT"));
    QTest::keyClick(zv::test::Find<QPlainTextEdit>(page_, "Memo2"), Qt::Key_Return);
    port_->RefuseWrites(false);
    // The window thread is busy: the terminal thread reads the answer and waits for it.
    QVERIFY(port_->WaitForBytesRead(std::string(kAtExchange).size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    QVERIFY(zv::test::Find<QPlainTextEdit>(page_, "Memo2")->toPlainText().isEmpty());
    zv::test::Find<QCheckBox>(page_, "CheckBox48")->click();
    QVERIFY(!form_->Port().TerminalOpen());
    QCOMPARE(zv::test::Find<QPlainTextEdit>(page_, "Memo2")->toPlainText(), QString::fromLatin1(kAtExchangeShown));
    QCoreApplication::processEvents();  // the hand-over posted earlier finds nothing left
    QCOMPARE(zv::test::Find<QPlainTextEdit>(page_, "Memo2")->toPlainText(), QString::fromLatin1(kAtExchangeShown));
  }

  void overAPseudoTerminalCtsStaysUnknown() {
    StartPtyServer();
    StartWindow(nullptr);  // the window's own port, COM1 through ZV_COM1
    QSignalSpy cts(&form_->Terminal(), &zv::TerminalView::CtsChanged);
    zv::test::Find<QCheckBox>(page_, "CheckBox48")->click();
    QVERIFY2(form_->Port().TerminalOpen(), recorder_->LastText().c_str());
    QCOMPARE(DeviceControlsEnabled(), All(false));
    zv::SendAtCommandMode(form_->Port().Port());
    QTest::keyClicks(zv::test::Find<QPlainTextEdit>(page_, "Memo2"), QStringLiteral("AT"));
    QTest::keyClick(zv::test::Find<QPlainTextEdit>(page_, "Memo2"), Qt::Key_Return);
    QTRY_COMPARE(zv::test::Find<QPlainTextEdit>(page_, "Memo2")->toPlainText(), QString::fromLatin1(kAtExchangeShown));
    QTest::qWait(50);  // several more passes of the thread
    QCOMPARE(cts.size(), 0);  // the modem-status query fails on a pty: no change
    QCOMPARE(Background(zv::test::Find<QFrame>(page_, "Panel7")), LampOff());

    zv::test::Find<QCheckBox>(page_, "CheckBox48")->click();
    QVERIFY(!form_->Port().IsOpen());
    QCOMPARE(DeviceControlsEnabled(), All(true));
    // The port is free again for anyone.
    zv::PosixSerialPort other;
    std::string why;
    QCOMPARE(int(other.Open("COM1", {}, why)), int(zv::PortOpenResult::Ok));
    other.Close();
    QVERIFY(recorder_->Messages.empty());
  }

  void typedKeysGoToThePortOnlyInTerminalModeAndAtMostAThousandWait() {
    StartWindow(port_.get());
    QTest::keyClicks(zv::test::Find<QPlainTextEdit>(page_, "Memo2"), QStringLiteral("AT"));
    QTest::keyClick(zv::test::Find<QPlainTextEdit>(page_, "Memo2"), Qt::Key_Return);
    QVERIFY(zv::test::Find<QPlainTextEdit>(page_, "Memo2")->toPlainText().isEmpty());
    QCOMPARE(simPort_->Opens, 0);

    zv::test::Find<QCheckBox>(page_, "CheckBox48")->click();
    // Keys are Windows-1251 bytes on the port.
    QKeyEvent cyrillic(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, U("юЯ"));
    QApplication::sendEvent(zv::test::Find<QPlainTextEdit>(page_, "Memo2"), &cyrillic);
    QTRY_COMPARE(port_->Written(), std::string("\xFE\xDF"));

    // A port that takes nothing: a thousand keys wait, the next one is dropped at once.
    port_->RefuseWrites(true);
    QTest::keyClicks(zv::test::Find<QPlainTextEdit>(page_, "Memo2"), QString(1000, QLatin1Char('a')));
    QTest::keyClick(zv::test::Find<QPlainTextEdit>(page_, "Memo2"), Qt::Key_B);
    port_->RefuseWrites(false);
    QTRY_COMPARE(port_->Written().size(), size_t(1002));
    QTest::qWait(50);  // several more passes of the thread
    QCOMPARE(port_->Written(), std::string("\xFE\xDF") + std::string(1000, 'a'));
    QVERIFY(zv::test::Find<QPlainTextEdit>(page_, "Memo2")->toPlainText().isEmpty());  // the device ignores plain text
    zv::test::Find<QCheckBox>(page_, "CheckBox48")->click();
  }

  void receivedBytesAreAppendedToMemo2_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("modem answer") << QByteArray("AT\r\nOK\r\n") << QStringLiteral("AT\nOK\n");
    QTest::newRow("line feeds alone") << QByteArray("A\n\nB") << QStringLiteral("AB");
    QTest::newRow("carriage returns alone") << QByteArray("A\r\rB") << QStringLiteral("A\n\nB");
    QTest::newRow("windows-1251") << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2\r")
                                  << U("Привет\n");
    QTest::newRow("line feed only") << QByteArray("\n") << QString();
  }

  void receivedBytesAreAppendedToMemo2() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    StartWindow(port_.get());
    QSignalSpy received(&form_->Terminal(), &zv::TerminalView::Received);
    zv::test::Find<QPlainTextEdit>(page_, "Memo2")->setPlainText(QStringLiteral("old\n"));
    // At the end, wherever the caret is.
    QTextCursor cursor = zv::test::Find<QPlainTextEdit>(page_, "Memo2")->textCursor();
    cursor.movePosition(QTextCursor::Start);
    zv::test::Find<QPlainTextEdit>(page_, "Memo2")->setTextCursor(cursor);
    form_->Terminal().ShowReceived(bytes);
    QCOMPARE(zv::test::Find<QPlainTextEdit>(page_, "Memo2")->toPlainText(), QStringLiteral("old\n") + shown);
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.at(0).at(0).toByteArray(), bytes);
  }

  void theThreadHasLeftThePortBeforeItCloses_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("page left") << 0;
    QTest::newRow("window closed") << 1;
    QTest::newRow("program ends") << 2;
  }

  void theThreadHasLeftThePortBeforeItCloses() {
    QFETCH(int, way);
    StartWindow(port_.get());
    zv::test::Find<QCheckBox>(page_, "CheckBox48")->click();
    QVERIFY(form_->Port().TerminalOpen());
    port_->HoldReads();
    QVERIFY(port_->WaitForHeldRead());
    switch (way) {
      case 0: form_->PageControl1->setCurrentIndex(0); break;
      case 1: form_->close(); break;
      case 2: session_->Windows.reset(); break;
    }
    QVERIFY(!simPort_->IsOpen());
    QVERIFY(port_->Closes() >= 1);
    QCOMPARE(port_->CallsUnderWayAtClose(), 0);
    QCOMPARE(port_->CallsAfterClose(), 0);
  }

 private:
  void StartWindow(zv::SerialPort* port) {
    QVERIFY(session_->Start(port));
    form_ = &session_->Form();
    page_ = form_->TabSheet7;
    form_->show();
    form_->PageControl1->setCurrentWidget(page_);
  }

  void StartPtyServer() {
    ptyServer_ = std::make_unique<zv::sim::PtyServer>(*device_);
    std::string error;
    QVERIFY2(ptyServer_->Open(error), error.c_str());
    stopServing_ = false;
    serving_ = std::thread([this] { ptyServer_->Serve(stopServing_); });
    qputenv("ZV_COM1", QByteArray::fromStdString(ptyServer_->Path()));
  }

  // The controls that terminal mode takes away: ComboBox22, Button1, Button3, Button9 and the
  // menu item "Загрузчик".
  QList<bool> DeviceControlsEnabled() const {
    auto* loader = form_->findChild<QAction*>(QStringLiteral("N6"));
    return {zv::test::Find<QComboBox>(page_, "ComboBox22")->isEnabled(), zv::test::Find<QPushButton>(page_, "Button1")->isEnabled(),
            zv::test::Find<QPushButton>(page_, "Button3")->isEnabled(), zv::test::Find<QPushButton>(page_, "Button9")->isEnabled(),
            loader && loader->isEnabled()};
  }
  static QList<bool> All(bool enabled) { return QList<bool>(5, enabled); }

  // Declared first, ended last: the ports outlive the windows.
  std::unique_ptr<zv::sim::SimDevice> device_;
  std::unique_ptr<zv::sim::SimPort> simPort_;
  std::unique_ptr<RecordingPort> port_;
  std::unique_ptr<zv::sim::PtyServer> ptyServer_;
  std::atomic<bool> stopServing_{false};
  std::thread serving_;
  std::unique_ptr<zv::test::GuiSession> session_;
  zv::test::RecordingFeedback* recorder_ = nullptr;
  zv::TForm1* form_ = nullptr;
  zv::ProgrammingPage* page_ = nullptr;
};

QTEST_MAIN(TerminalModeTest)
#include "terminal_mode_test.moc"
