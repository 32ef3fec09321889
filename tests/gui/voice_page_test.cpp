// The voice-messages page and the record dialog against the simulated transmitter in-process
// with a fake clock (a recording or playback costs no real time), and once over virel-sim on a
// pseudo-terminal: what the page offers before and after "Считать", what the chip is told for
// adding, replacing, deleting and erasing, and how a faulty chip ends an operation.
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "editor/voice_page.h"
#include "editor/voice_record_dialog.h"
#include "link/com_port.h"
#include "link/voice_chip.h"
#include "support/child_process.h"
#include "support/simulated_window.h"

namespace {

// Wraps UTF-8 literals so the page's Cyrillic texts compare as QString.
QString U(const char* text) { return QString::fromUtf8(text); }
using Ops = QStringList;
using Lengths = std::array<uint16_t, 16>;

// Records messages and lets a test act at each wait of a device run.
class WaitRecorder : public zv::test::RecordingFeedback {
 public:
  // Runs at each wait after the base class has recorded it; tests set it just before a click that
  // starts a device run and clear it right after, so later runs do nothing extra.
  std::function<void()> DuringRun;
  void KeepAlive() override {
    RecordingFeedback::KeepAlive();
    if (DuringRun) DuringRun();
  }
};

}  // namespace

class VoicePageTest : public QObject {
  Q_OBJECT

 private slots:
  // With the C locale, durations format with a point, as in "2.00c".
  void initTestCase() { QLocale::setDefault(QLocale::c()); }

  // Each test gets a fresh recorder and window; the recorder is made first because the window is
  // built on a reference to it.
  void init() {
    recorder_ = std::make_unique<WaitRecorder>();
    window_ = std::make_unique<zv::test::SimulatedWindow>(*recorder_);
    QVERIFY(window_->Start());
    device_ = &window_->Device;
    form_ = &window_->Form();
    form_->show();
    // Every test starts on the voice-messages tab.
    form_->PageControl1->setCurrentWidget(form_->TabSheet10);
  }

  // Torn down in reverse order, so the recorder outlives the windows that report to it.
  void cleanup() {
    pty_.reset();
    window_.reset();
    recorder_.reset();
  }

  void beforeReadingOnlyTheHintAndReadAreUsable() {
    QCOMPARE(List()->topLevelItemCount(), 1);
    QCOMPARE(List()->topLevelItem(0)->text(0), U("Нажмите \"Считать\""));
    QCOMPARE(EnabledButtons(), QStringList{"Button19"});
    // Clicking the hint row selects nothing and enables nothing.
    ClickRow(0);
    QCOMPARE(EnabledButtons(), QStringList{"Button19"});
    QVERIFY(List()->selectedItems().isEmpty());
  }

  void readingShowsDurationsAndNewForgetsTheChip() {
    // Both rows fit one tenth of a second per unit of length plus one: 19 gives 2.00c, 3 gives
    // 0.40c.
    Read({19, 3});
    QCOMPARE(List()->topLevelItemCount(), 2);
    QCOMPARE(List()->topLevelItem(0)->text(1), QStringLiteral("2.00c"));
    QCOMPARE(List()->topLevelItem(1)->text(1), QStringLiteral("0.40c"));
    QCOMPARE(EnabledButtons(), (QStringList{"Button19", "Button8", "Button17"}));
    QVERIFY(!window_->Port.IsOpen());

    // "Новый" drops what was read, so the page goes back to the hint.
    form_->N3->trigger();  // "Новый"
    QCOMPARE(List()->topLevelItemCount(), 1);
    QCOMPARE(List()->topLevelItem(0)->text(0), U("Нажмите \"Считать\""));
    QCOMPARE(EnabledButtons(), QStringList{"Button19"});
  }

  void addingRecordsTheNextMessageUntilStopped() {
    Read({19, 3});
    int waits = 0;
    // Must be scheduled before Button8's click, because that click opens the modal dialog and
    // returns only once it closes.
    InDialog([&](zv::TForm9* dialog) {
      // A new message has nothing to play until it is recorded.
      QCOMPARE(Find<QPushButton>(dialog, "Button2")->isEnabled(), false);
      bool closeRefused = true;
      // Each wait tries to close the dialog; closeRefused stays true only if every attempt left it
      // open.
      recorder_->DuringRun = [&] {
        dialog->reject();  // refused while recording
        closeRefused = closeRefused && dialog->isVisible();
        // Stopped some rows into the recording.
        if (!device_->Voice().Log.empty() && device_->Voice().Log.back().Name == "record" &&
            ++waits == 40)
          Find<QPushButton>(dialog, "Button1")->click();
      };
      // Returns only when the recording run has ended, after the stop click made during the 40th
      // recording wait.
      Find<QPushButton>(dialog, "Button1")->click();
      recorder_->DuringRun = {};
      QVERIFY(closeRefused);
      QCOMPARE(Find<QPushButton>(dialog, "Button1")->text(), U("Записать"));
      QVERIFY(Find<QPushButton>(dialog, "Button2")->isEnabled());  // the new message plays
    });
    Button("Button8")->click();
    // Two messages of 19 and 3 from the start at 16 put the next one at 16 + 19 + 3 = 38.
    QCOMPARE(Told(), (Ops{"erase 38..1215", "apc2 0x4C0", "record 38..1215", "stop"}));
    const auto& lengths = form_->Config().VoiceMessageLengths;
    QCOMPARE(lengths[0], uint16_t(19));
    QCOMPARE(lengths[1], uint16_t(3));
    // The new length depends on when the stop came, so only that it is not zero is checked.
    QVERIFY(lengths[2] > 0);
    QCOMPARE(lengths[3], uint16_t(0));
    // Parameter 17 holds the message count, here the two read plus the new one.
    QCOMPARE(int(form_->Config().General.Params(17)), 3);
    QCOMPARE(DeviceTable(), lengths);
    QCOMPARE(List()->topLevelItemCount(), 3);
    QCOMPARE(List()->topLevelItem(2)->text(0), U("Сообщение 3"));
    QVERIFY(!window_->Port.IsOpen());
    // No message box was shown.
    QVERIFY(recorder_->Messages.empty());
  }

  // The dialog says what a recording does: preparing the chip during the erase, recording
  // after it; a stop before the recording began cancels it and records nothing.
  void recordingSaysWhatItDoes() {
    Read({19, 3});
    // A set, because each pair repeats at many waits and only which pairs occurred matters.
    QSet<QString> seen;  // "chip operation: label" at each wait
    InDialog([&](zv::TForm9* dialog) {
      int recordWaits = 0;
      recorder_->DuringRun = [&] {
        const QString op = LastRowOperation();
        if (!op.isEmpty()) seen << op + QStringLiteral(": ") + Find<QLabel>(dialog, "PhaseLabel")->text();
        if (op == QStringLiteral("record") && ++recordWaits == 10)
          Find<QPushButton>(dialog, "Button1")->click();
      };
      Find<QPushButton>(dialog, "Button1")->click();
      recorder_->DuringRun = {};
      // A recording stopped normally leaves the label empty.
      QCOMPARE(Find<QLabel>(dialog, "PhaseLabel")->text(), QString());
    });
    Button("Button8")->click();
    QCOMPARE(seen, (QSet<QString>{U("erase: Подготовка микросхемы…"), U("record: Запись…")}));
    QCOMPARE(int(form_->Config().General.Params(17)), 3);

    // Cleared so that LastRowOperation sees only the second recording's operations.
    device_->Voice().Log.clear();
    InDialog([&](zv::TForm9* dialog) {
      bool stopped = false;
      recorder_->DuringRun = [&] {
        // The stop comes at the first wait of the erase, before any row was recorded.
        if (!stopped && LastRowOperation() == QStringLiteral("erase")) {
          stopped = true;
          Find<QPushButton>(dialog, "Button1")->click();
        }
      };
      Find<QPushButton>(dialog, "Button1")->click();
      recorder_->DuringRun = {};
      QVERIFY(stopped);
      QCOMPARE(Find<QLabel>(dialog, "PhaseLabel")->text(), U("Запись отменена."));
      QCOMPARE(Find<QPushButton>(dialog, "Button1")->text(), U("Записать"));
    });
    Button("Button8")->click();
    // The cancelled recording adds nothing: the count stays 3 and slot 3 stays empty, on the
    // chip's table as well.
    QCOMPARE(int(form_->Config().General.Params(17)), 3);
    QCOMPARE(form_->Config().VoiceMessageLengths[3], uint16_t(0));
    QCOMPARE(DeviceTable(), form_->Config().VoiceMessageLengths);
    QVERIFY(recorder_->Messages.empty());
  }

  void replacingAMiddleMessageFillsItsSlot() {
    Read({10, 20, 30, 40});
    // Selecting the second message makes Button15 open the dialog for that slot.
    ClickRow(1);
    bool recordEnabledWhileRecording = true;
    InDialog([&](zv::TForm9* dialog) {
      // The selected message exists, so it can be played before recording.
      QVERIFY(Find<QPushButton>(dialog, "Button2")->isEnabled());
      recorder_->DuringRun = [&] {
        if (Find<QPushButton>(dialog, "Button1")->isEnabled()) recordEnabledWhileRecording = true;
      };
      // Reset just before the click, so only a wait during the run can set it to true.
      recordEnabledWhileRecording = false;
      Find<QPushButton>(dialog, "Button1")->click();
      recorder_->DuringRun = {};
      QVERIFY(Find<QPushButton>(dialog, "Button1")->isEnabled());
    });
    Button("Button15")->click();
    QVERIFY(!recordEnabledWhileRecording);
    // Slot 1 starts after message 0: 16 + 10 = 26, and ends 20 later, at 46.
    QCOMPARE(Told(), (Ops{"erase 26..46", "apc2 0x4C0", "record 26..46"}));
    // The new recording fills the old slot, so no length changes.
    QCOMPARE(form_->Config().VoiceMessageLengths, (Lengths{10, 20, 30, 40}));
    QCOMPARE(int(form_->Config().General.Params(17)), 4);
    QVERIFY(recorder_->Messages.empty());
  }

  void deletingTheLastAndErasingAll() {
    Read({10, 20, 30});
    ClickRow(0);
    // Only the last message can be deleted: not row 0 of three, but row 2.
    QVERIFY(!Button("Button16")->isEnabled());
    ClickRow(2);
    QVERIFY(Button("Button16")->isEnabled());
    Button("Button16")->click();
    QCOMPARE(List()->topLevelItemCount(), 2);
    QCOMPARE(DeviceTable(), (Lengths{10, 20}));
    // The selection moves to the new last row, so another delete is possible at once.
    QCOMPARE(List()->currentItem(), List()->topLevelItem(1));  // the new last message
    QVERIFY(Button("Button16")->isEnabled());

    // Erasing all is one global erase of the chip; it zeroes the table and the count and empties
    // the list.
    Button("Button17")->click();
    QCOMPARE(DeviceTable(), Lengths{});
    QCOMPARE(form_->Config().VoiceMessageLengths, Lengths{});
    QCOMPARE(int(form_->Config().General.Params(17)), 0);
    QCOMPARE(device_->Voice().GlobalErases, 1);
    QCOMPARE(Told(), Ops{"global-erase"});
    QCOMPARE(List()->topLevelItemCount(), 0);
    QVERIFY(!window_->Port.IsOpen());
  }

  void chipFaultsEndAPlayback_data() {
    QTest::addColumn<int>("errors");
    QTest::addColumn<bool>("neverFinishes");
    QTest::addColumn<bool>("plays");
    // Five counted chip errors still let the playback finish; a sixth ends it with the chip-fault
    // message.
    QTest::newRow("5 counted errors") << 5 << false << true;
    QTest::newRow("6 counted errors") << 6 << false << false;
    QTest::newRow("never finishes") << 0 << true << false;
  }
  void chipFaultsEndAPlayback() {
    QFETCH(int, errors);
    QFETCH(bool, neverFinishes);
    QFETCH(bool, plays);
    Read({40});
    ClickRow(0);
    // Faults are set after Read, so the read itself goes through.
    device_->Voice().CommandErrors = errors;
    device_->Voice().NeverFinishes = neverFinishes;
    bool tabsRefused = false, closeRefused = false, stopShown = false;
    recorder_->DuringRun = [&] {
      // Checks are made only while the page reports itself busy.
      if (!form_->TabSheet10->Busy()) return;
      bool allow = true;
      // The handler refuses the tab change by setting allow to false.
      form_->PageControl1Changing(allow);
      tabsRefused = !allow;
      // The close counts as refused only if close() returns false and the window stays visible.
      closeRefused = !form_->close() && form_->isVisible();
      stopShown = Button("Button5")->text() == U("Остановить") && Button("Button5")->isEnabled();
    };
    Button("Button5")->click();
    recorder_->DuringRun = {};
    QVERIFY(tabsRefused && closeRefused && stopShown);
    // When the chip never finishes, the bound runs out and the chip is told to stop.
    if (neverFinishes)  // the bound ran out: the chip was stopped
      QCOMPARE(Told(), (Ops{"apc2 0x480", "play 16..56", "stop"}));
    else
      QCOMPARE(device_->Voice().Playbacks, plays ? 1 : 0);
    if (plays) {
      QVERIFY(recorder_->Messages.empty());
    } else {
      QCOMPARE(recorder_->Messages.size(), size_t(1));
      QCOMPARE(recorder_->Messages[0].Text, std::string(zv::kVoiceChipFault));
      QCOMPARE(recorder_->Messages[0].Caption, std::string("Ошибка"));
    }
    // Once the operation ends, the page is free again, the button reads "Проиграть" again and the
    // port is closed.
    QVERIFY(!form_->TabSheet10->Busy());
    QCOMPARE(Button("Button5")->text(), U("Проиграть"));
    QVERIFY(!window_->Port.IsOpen());
    QVERIFY(form_->isVisible());
    // allow starts false here, so the check shows that the handler sets it to true once the page
    // is idle.
    bool allow = false;
    form_->PageControl1Changing(allow);
    QVERIFY(allow);
    form_->PageControl1->setCurrentIndex(0);
    QCOMPARE(form_->PageControl1->currentIndex(), 0);
  }

  void aStopClickEndsAPlayback() {
    Read({400});
    ClickRow(0);
    int waits = 0;
    recorder_->DuringRun = [&] {
      // Clicking the same button during the run is the stop click.
      if (++waits == 20) Button("Button5")->click();
    };
    // The clock is simulated, so elapsed time shows how far the playback ran.
    const uint64_t started = window_->Clock.NowMs();
    Button("Button5")->click();
    recorder_->DuringRun = {};
    QVERIFY(window_->Clock.NowMs() - started < 400 * 125);
    // A length of 400 from the start at 16 plays 16..416, and the stop follows.
    QCOMPARE(Told(), (Ops{"apc2 0x480", "play 16..416", "stop"}));
    QVERIFY(recorder_->Messages.empty());
  }

  // Over a pseudo-terminal: the window's own serial port against virel-sim, whose trace on
  // standard error shows what its chip was told.
  void addingOverAPseudoTerminal() {
    const std::string sim = zv::test::BuiltProgram("virel-sim");
    if (sim.empty()) QSKIP("virel-sim is not built");
    // Only the pseudo-terminal session's window is used from here on; the recorder stays as its
    // sink.
    window_.reset();
    pty_ = std::make_unique<zv::test::GuiSession>();
    pty_->Feedback.SetSink(recorder_.get());
    QVERIFY(pty_->Start());
    form_ = &pty_->Form();
    const QString link = pty_->Folder.File(QStringLiteral("com"));
    const QString trace = pty_->Folder.File(QStringLiteral("sim.err"));
    // The shell sends virel-sim's standard error to the trace file: $0 is the program, $1 the link
    // and $2 the trace.
    zv::test::BackgroundProcess device(
        "/bin/sh", {"-c", "exec \"$0\" --link \"$1\" --voice-id 0xA3 --row-ms 20 2>\"$2\"", sim,
                    link.toStdString(), trace.toStdString()});
    QVERIFY(device.Started());
    // The port path is set only once virel-sim has made the link.
    QVERIFY(zv::test::WaitForPath(link.toStdString()));
    form_->Port().PortPath = link.toStdString();
    form_->show();
    form_->PageControl1->setCurrentWidget(form_->TabSheet10);

    Button("Button19")->click();
    QVERIFY(recorder_->Messages.empty());
    int waits = 0;
    InDialog([&](zv::TForm9* dialog) {
      recorder_->DuringRun = [&] {
        // Some rows into the recording (the erase before it shows no rows).
        if (!Find<QLabel>(dialog, "Label1")->text().isEmpty() && ++waits == 20)
          Find<QPushButton>(dialog, "Button1")->click();
      };
      Find<QPushButton>(dialog, "Button1")->click();
      recorder_->DuringRun = {};
    });
    Button("Button8")->click();
    // Prints any message box text, to explain a failure of the check below.
    for (const auto& m : recorder_->Messages) qWarning("message: %s", m.Text.c_str());
    QVERIFY(recorder_->Messages.empty());
    QCOMPARE(List()->topLevelItemCount(), 1);
    QVERIFY(form_->Config().VoiceMessageLengths[0] > 0);
    QVERIFY(!form_->Port().IsOpen());
    device.Stop();

    QFile file(trace);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Each expected trace line must match a whole line exactly.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const char* expected : {"voice: device-id", "voice: erase 16..495", "voice: apc2 0x4C0",
                                 "voice: record 16..495", "voice: stop"})
      QVERIFY2(lines.contains(QLatin1String(expected)), expected);
  }

 private:
  QTreeWidget* List() { return Find<QTreeWidget>(form_, "MessageList"); }
  QPushButton* Button(const char* name) { return Find<QPushButton>(form_, name); }
  template <class W>
  static W* Find(QObject* parent, const char* name) {
    // A missing widget ends the whole run at once instead of giving a null pointer to the test.
    W* w = parent->findChild<W*>(QLatin1String(name));
    if (!w) qFatal("no %s", name);
    return w;
  }
  QStringList EnabledButtons() {
    QStringList names;
    // Names come in this fixed order, so comparisons with expected lists depend on it.
    for (const char* n : {"Button19", "Button8", "Button15", "Button5", "Button16", "Button17"})
      if (Button(n)->isEnabled()) names << QLatin1String(n);
    return names;
  }
  void ClickRow(int row) {
    // A real mouse click at the row's centre goes through the same selection handling as a user's
    // click.
    const QRect rect = List()->visualItemRect(List()->topLevelItem(row));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, rect.center());
  }
  // The device holds `lengths` and "Считать" has been pressed.
  void Read(const Lengths& lengths) {
    // Entry 5 holds 16 lengths of two bytes each, low byte first: 400 is stored as 0x90 then 0x01.
    const size_t at = device_->Entry(5);
    for (size_t i = 0; i < lengths.size(); ++i) {
      device_->Memory()[at + 2 * i] = uint8_t(lengths[i]);
      device_->Memory()[at + 2 * i + 1] = uint8_t(lengths[i] >> 8);
    }
    Button("Button19")->click();
    QVERIFY(recorder_->Messages.empty());
    // Cleared so that Told lists only what the test itself causes.
    device_->Voice().Log.clear();
  }
  Lengths DeviceTable() {
    Lengths t{};
    const size_t at = device_->Entry(5);
    for (size_t i = 0; i < t.size(); ++i)
      t[i] = uint16_t(device_->Memory()[at + 2 * i] | device_->Memory()[at + 2 * i + 1] << 8);
    return t;
  }
  // The chip's last operation over rows ("erase", "record", "play"); empty before any.
  QString LastRowOperation() {
    const auto& log = device_->Voice().Log;
    // Searches from the newest entry; other operations, such as "apc2" or "stop", are passed over.
    for (auto op = log.rbegin(); op != log.rend(); ++op)
      if (op->Name == "erase" || op->Name == "record" || op->Name == "play")
        return QString::fromStdString(op->Name);
    return {};
  }
  Ops Told() {
    Ops ops;
    for (const auto& op : device_->Voice().Log)
      if (op.Name == "erase" || op.Name == "record" || op.Name == "play" || op.Name == "apc2" ||
          op.Name == "stop" || op.Name == "global-erase")
        ops << QString::fromStdString(op.Text());
    return ops;
  }
  // Acts on the record dialog once it is shown modally, then closes it.
  void InDialog(std::function<void(zv::TForm9*)> act) {
    // A zero-delay timer fires inside the modal dialog's own event loop, which the click after
    // this call starts.
    QTimer::singleShot(0, this, [this, act] {
      zv::TForm9* dialog = form_->Dialogs().Form9;
      // A failed QVERIFY here returns only from this lambda, not from the test.
      QVERIFY(dialog->isVisible());
      act(dialog);
      // Rejecting the dialog ends the modal loop, so the click that opened it returns.
      dialog->reject();
      QVERIFY(!dialog->isVisible());
    });
  }

  std::unique_ptr<WaitRecorder> recorder_;
  std::unique_ptr<zv::test::SimulatedWindow> window_;
  // Set only by the pseudo-terminal test, which resets window_.
  std::unique_ptr<zv::test::GuiSession> pty_;  // the window on a pseudo-terminal instead
  // Points into window_'s simulated device.
  zv::sim::SimDevice* device_ = nullptr;
  // Points at the form of whichever window the test uses.
  zv::TForm1* form_ = nullptr;
};

QTEST_MAIN(VoicePageTest)
#include "voice_page_test.moc"
