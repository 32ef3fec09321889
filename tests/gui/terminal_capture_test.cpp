// The terminal memo's popup menu against the in-process simulator: clearing, saving the memo,
// capturing the traffic to ".cap" files (with the replace / add / cancel choice for an existing
// file), switching the device to its modem, failures that are reported instead of silent, and
// the memo that keeps only the recent lines. A scripted chooser answers the file dialogs; the
// real choice dialog is answered by clicking its buttons.
#include <QFrame>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "app/programming_page.h"
#include "app/terminal_log.h"
#include "app/terminal_view.h"
#include "link/com_port.h"
#include "link/com_transmit.h"
#include "link/device_protocol.h"
#include "loader/capture_choice_dialog.h"
#include "support/gui_session.h"
#include "support/sim_line.h"
#include "support/gui_user.h"

using zv::MessageAnswer;
using zv::test::ScriptedChooser;

namespace {

QString U(const char* text) { return QString::fromUtf8(text); }

// An unreadable or missing file reads as empty, so a capture that was never written compares as
// empty.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// The CTS lamp shows this red while the device is in pass-through; `Lamp` reads the panel's window
// colour.
const QColor kCtsOn(255, 0, 0);
QColor Lamp(const QWidget* panel) { return panel->palette().color(QPalette::Window); }

// The modem's answer to "AT" + Enter as it arrives, and as the memo shows it.
const QByteArray kAtExchange("AT\r\r\nOK\r\n");
// A bare CR and a CR-LF pair each become one line break. For example, "AT\r" + "\r\n" + "OK\r\n"
// shows as "AT\n\nOK\n".
const QString kAtExchangeShown = QStringLiteral("AT\n\nOK\n");

// Marks with any date and time of day (the system's formats).
const QString kDate = QStringLiteral("[^ \\]\\n]+");
// A date may not contain a space, but a time may, so both locale formats fit.
const QString kTime = QStringLiteral("[^\\]\\n]+");
// Each mark sits on its own line between newlines, with the date and time inside brackets.
QString StartMark() { return QStringLiteral("\\n\\[Capture: %1 %2\\]\\n").arg(kDate, kTime); }
QString EndMark() { return QStringLiteral("\\n\\[End: %1 %2\\]\\n").arg(kDate, kTime); }
QString CtsMark(const char* state) { return QStringLiteral("\\n\\[Cts %1: %2\\]\\n").arg(state, kTime); }

bool Matches(const QByteArray& content, const QString& pattern) {
  // The anchored pattern must match the whole file. Latin-1 maps each byte to one character, so
  // raw bytes compare one for one.
  const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
  return re.match(QString::fromLatin1(content)).hasMatch();
}

QString Escaped(const QByteArray& bytes) {
  // Raw bytes become a literal part of a pattern, so CR and other characters match only
  // themselves.
  return QRegularExpression::escape(QString::fromLatin1(bytes));
}

}  // namespace

// Each test gets a fresh simulated line and session. The line is made first because the session
// starts on its port.
class TerminalCaptureTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    line_ = std::make_unique<zv::test::SimLine>();
    device_ = &line_->Device;
    simPort_ = &line_->Port;
    session_ = std::make_unique<zv::test::GuiSession>();
    recorder_ = &session_->Recorder;
    QVERIFY(session_->Start(simPort_));
    form_ = &session_->Form();
    page_ = form_->TabSheet7;
    // A fresh chooser drops answers and recorded folders left by earlier tests before it is
    // installed on the form.
    chooser_ = ScriptedChooser();
    form_->SetFileChooser(&chooser_);
    form_->show();
    // The popup belongs to the memo on the programming page, so that page is shown.
    form_->PageControl1->setCurrentWidget(page_);
    folder_ = form_->Log().CaptureFolder();
  }

  void cleanup() {
    // Windows close first, while the simulated port still exists; the line goes last.
    session_.reset();
    line_.reset();
  }

  void thePopupOffersWhatTheTerminalStateAllows() {
    // The capture folder is "Capture" under the application folder and already exists at start.
    QCOMPARE(folder_, QDir(form_->Paths().ApplicationDir).filePath(QStringLiteral("Capture")));
    QVERIFY(QFileInfo(folder_).isDir());
    // A custom policy makes the right click show the form's own popup instead of the edit's
    // built-in menu.
    QCOMPARE(zv::test::Find<QPlainTextEdit>(page_, "Memo2")->contextMenuPolicy(), Qt::CustomContextMenu);  // not Qt's own menu
    const QStringList off = {U("Очистить"), QStringLiteral("-"), U("Сохранить как..."),
                             U("Включить запись")};
    QCOMPARE(PopupItems(), off);
    // Without the terminal's port the device is never told anything.
    QCOMPARE(simPort_->Opens, 0);

    // CheckBox48 switches the terminal on, which adds the AT-mode item to the popup.
    zv::test::Find<QCheckBox>(page_, "CheckBox48")->click();
    QCOMPARE(PopupItems(), off + QStringList{U("Режим AT комманд")});
    Choose("Режим AT комманд");
    // The device answers asynchronously, so the lamp is polled until it turns on.
    QTRY_COMPARE(Lamp(zv::test::Find<QFrame>(page_, "Panel7")), kCtsOn);
    QVERIFY(DeviceInAtMode());
    QTest::keyClicks(zv::test::Find<QPlainTextEdit>(page_, "Memo2"), QStringLiteral("AT"));
    QTest::keyClick(zv::test::Find<QPlainTextEdit>(page_, "Memo2"), Qt::Key_Return);
    QTRY_COMPARE(zv::test::Find<QPlainTextEdit>(page_, "Memo2")->toPlainText(), kAtExchangeShown);

    Choose("Очистить");
    QVERIFY(zv::test::Find<QPlainTextEdit>(page_, "Memo2")->toPlainText().isEmpty());
    zv::test::Find<QCheckBox>(page_, "CheckBox48")->click();
    QCOMPARE(PopupItems(), off);
    QVERIFY(recorder_->Messages.empty());
  }

  void aCaptureRecordsTheExchangeBetweenItsMarks() {
    // The answer has no extension; the capture appends ".cap".
    chooser_.Answer = QDir(folder_).filePath(QStringLiteral("log"));
    Choose("Включить запись");
    QCOMPARE(chooser_.LastFolder, folder_);
    QCOMPARE(chooser_.LastFilter, QStringLiteral("*.cap (*.cap)"));
    const QString path = chooser_.Answer + QStringLiteral(".cap");
    QVERIFY(form_->Log().CaptureOn());
    // Masking to the permission bits shows the new file is readable and writable by its owner
    // only.
    QCOMPARE(int(QFile::permissions(path) & 0x7777),
             int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser));
    QCOMPARE(PopupItems().at(3), U("Остановить запись"));

    zv::test::Find<QCheckBox>(page_, "CheckBox48")->click();
    Choose("Режим AT комманд");
    QTRY_COMPARE(Lamp(zv::test::Find<QFrame>(page_, "Panel7")), kCtsOn);
    QTest::keyClicks(zv::test::Find<QPlainTextEdit>(page_, "Memo2"), QStringLiteral("AT"));
    QTest::keyClick(zv::test::Find<QPlainTextEdit>(page_, "Memo2"), Qt::Key_Return);
    QTRY_COMPARE(zv::test::Find<QPlainTextEdit>(page_, "Memo2")->toPlainText(), kAtExchangeShown);
    // The pass-through is ended so a "Cts Off" mark is written before the capture stops.
    DropCts();

    Choose("Остановить запись");
    QVERIFY(!form_->Log().CaptureOn());
    const QByteArray content = ReadAll(path);
    // The file must hold the start mark, CTS on, the raw exchange bytes, CTS off and the end mark,
    // in that order.
    QVERIFY2(Matches(content, StartMark() + CtsMark("On") + Escaped(kAtExchange) +
                                  CtsMark("Off") + EndMark()),
             content.constData());
    QCOMPARE(PopupItems().at(3), U("Включить запись"));
    zv::test::Find<QCheckBox>(page_, "CheckBox48")->click();
    QVERIFY(recorder_->Messages.empty());
  }

  void anExistingFileIsReplacedAddedToOrLeftAlone_data() {
    // Rows are named by button caption. Their values are button object names, or "close" to shut
    // the window without a button.
    QTest::addColumn<QString>("answer");  // the button clicked, or "close"
    QTest::newRow("Добавить") << QStringLiteral("Button2");
    QTest::newRow("Заменить") << QStringLiteral("Button1");
    QTest::newRow("Отменить") << QStringLiteral("Button3");
    QTest::newRow("closed") << QStringLiteral("close");
  }

  void anExistingFileIsReplacedAddedToOrLeftAlone() {
    QFETCH(QString, answer);
    const QString path = QDir(folder_).filePath(QStringLiteral("log.cap"));
    const QByteArray old("old capture\n");
    // An earlier capture already exists under the name about to be chosen.
    WriteAll(path, old);
    chooser_.Answer = QDir(folder_).filePath(QStringLiteral("log"));
    QString question, caption;
    QSize size;
    int labelWidth = 0;
    // The choice dialog is modal, so its answer is scheduled before the popup item that opens it.
    AnswerChoiceDialog([&](zv::T_FileDialog* dialog) {
      question = dialog->Label1->text();
      caption = dialog->windowTitle();
      size = dialog->size();
      labelWidth = dialog->Label1->sizeHint().width();
      QCOMPARE(dialog->minimumSize(), dialog->maximumSize());  // a fixed border
      if (answer == QStringLiteral("close"))
        dialog->close();
      else
        dialog->findChild<QPushButton*>(answer)->click();
    });
    Choose("Включить запись");
    QCOMPARE(question, path + U("\nуже существует: "));
    QCOMPARE(caption, U("Внимание"));
    QVERIFY(size.width() >= zv::T_FileDialog::kMinWidth && size.height() >= zv::T_FileDialog::kMinHeight);
    // The width is the larger of the minimum and the label width plus 80. For example, a 400-pixel
    // label gives 480 when the minimum is smaller.
    QCOMPARE(size.width(), std::max(zv::T_FileDialog::kMinWidth, labelWidth + 80));

    // Cancel and closing both leave the old file and keep the capture off.
    const bool kept = answer == QStringLiteral("Button3") || answer == QStringLiteral("close");
    QCOMPARE(form_->Log().CaptureOn(), !kept);
    QCOMPARE(PopupItems().at(3), kept ? U("Включить запись") : U("Остановить запись"));
    if (!kept) Choose("Остановить запись");
    const QByteArray content = ReadAll(path);
    if (kept)
      QCOMPARE(content, old);
    else if (answer == QStringLiteral("Button2"))
      QVERIFY2(Matches(content, Escaped(old) + StartMark() + EndMark()), content.constData());
    else
      QVERIFY2(Matches(content, StartMark() + EndMark()), content.constData());
    QVERIFY(recorder_->Messages.empty());
  }

  void closingTheWindowDuringACaptureWritesTheEndMark() {
    chooser_.Answer = QDir(folder_).filePath(QStringLiteral("closing"));
    Choose("Включить запись");
    zv::test::Find<QCheckBox>(page_, "CheckBox48")->click();
    Choose("Режим AT комманд");
    QTRY_COMPARE(Lamp(zv::test::Find<QFrame>(page_, "Panel7")), kCtsOn);
    // Closing the main window closes the port and ends the capture, so the end mark follows "Cts
    // On" with no "Cts Off".
    form_->close();
    QVERIFY(!simPort_->IsOpen());
    QVERIFY(!form_->Log().CaptureOn());
    const QByteArray content = ReadAll(chooser_.Answer + QStringLiteral(".cap"));
    QVERIFY2(Matches(content, StartMark() + CtsMark("On") + EndMark()), content.constData());
  }

  void aCaptureThatCannotBeOpenedIsReportedAndStaysOff_data() {
    QTest::addColumn<bool>("readOnlyFolder");  // otherwise the "folder" is a plain file
    QTest::newRow("read-only folder") << true;
    QTest::newRow("not a folder") << false;
  }

  void aCaptureThatCannotBeOpenedIsReportedAndStaysOff() {
    QFETCH(bool, readOnlyFolder);
    // The super-user ignores permission bits, so the read-only case cannot fail for it.
    if (readOnlyFolder && ::geteuid() == 0) QSKIP("the super-user writes into any folder");
    const QString folder = QDir(folder_).filePath(QStringLiteral("locked"));
    if (readOnlyFolder) {
      QVERIFY(QDir().mkpath(folder));
      // Owner read and execute without write: the folder can be listed but no file created in it.
      QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    } else {
      // A plain file named "locked" makes "locked/log.cap" a path whose parent is not a folder.
      WriteAll(folder, "a file");
    }
    chooser_.Answer = QDir(folder).filePath(QStringLiteral("log"));
    Choose("Включить запись");
    if (readOnlyFolder)
      QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!form_->Log().CaptureOn());
    QCOMPARE(recorder_->Messages.size(), size_t(1));
    QCOMPARE(recorder_->Messages[0].Caption, std::string("Ошибка"));
    // Each cause has its own last line in the report.
    const QString reason = readOnlyFolder ? U("Нет доступа") : U("Путь к папке указан неверно");
    QCOMPARE(U(recorder_->Messages[0].Text.c_str()),
             U("Невозможно открыть файл записи\r\n") + chooser_.Answer + U(".cap\r\n") + reason);
    QCOMPARE(PopupItems().at(3), U("Включить запись"));
  }

  void aWriteThatFailsDuringACaptureIsReportedAndEndsIt() {
    chooser_.Answer = QDir(folder_).filePath(QStringLiteral("full"));
    const QString path = chooser_.Answer + QStringLiteral(".cap");
    Choose("Включить запись");
    zv::test::Find<QCheckBox>(page_, "CheckBox48")->click();
    Choose("Режим AT комманд");
    QTRY_COMPARE(Lamp(zv::test::Find<QFrame>(page_, "Panel7")), kCtsOn);
    // The file may grow by a few bytes more: then the disk is "full".
    rlimit previous{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // `SIGXFSZ` would end the process by default. Ignoring it makes the oversized write fail with
    // an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // The size limit leaves 16 bytes beyond the current file size, so the burst soon overruns it.
    small.rlim_cur = rlim_t(QFileInfo(path).size() + 16);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    {
      // The device state is touched only under the port's device lock.
      std::lock_guard<std::mutex> lock(simPort_->DeviceLock());
      QVERIFY(device_->ModemBurst(3000));
    }
    QTRY_COMPARE(recorder_->Messages.size(), size_t(1));
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);
    QCOMPARE(recorder_->Messages[0].Caption, std::string("Ошибка"));
    QCOMPARE(U(recorder_->Messages[0].Text.c_str()),
             U("Ошибка записи в файл\r\n") + path +
                 U("\r\nПревышен допустимый размер файла\r\nЗапись остановлена."));
    QVERIFY(!form_->Log().CaptureOn());
    QCOMPARE(PopupItems().at(3), U("Включить запись"));
    // The terminal goes on showing what arrives.
    const std::string burst = zv::sim::SimModem::BurstText(3000);
    const std::string shown = zv::TerminalDisplayText(
        reinterpret_cast<const uint8_t*>(burst.data()), burst.size());
    QTRY_COMPARE(zv::test::Find<QPlainTextEdit>(page_, "Memo2")->toPlainText(), QString::fromLatin1(shown).replace("\r\n", "\n"));
    zv::test::Find<QCheckBox>(page_, "CheckBox48")->click();
  }

  void theMemoIsSavedInWindows1251AndAnExistingFileIsReplacedOnlyWhenAllowed() {
    // The received bytes are shown decoded in the memo, with bare CR and CR-LF each ending a line.
    form_->Terminal().ShowReceived(QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2\r\r\nOK\r\n"));
    QCOMPARE(zv::test::Find<QPlainTextEdit>(page_, "Memo2")->toPlainText(), U("Привет\n\nOK\n"));
    // Saving writes Windows-1251 bytes and ends every memo line with CR-LF, so the memo's blank
    // line becomes "\r\n\r\n".
    const QByteArray saved("\xCF\xF0\xE8\xE2\xE5\xF2\r\n\r\nOK\r\n");
    chooser_.Answer = QDir(folder_).filePath(QStringLiteral("x"));
    const QString path = chooser_.Answer + QStringLiteral(".cap");
    Choose("Сохранить как...");
    QCOMPARE(chooser_.LastFolder, folder_);
    QCOMPARE(chooser_.LastFilter, QStringLiteral("*.cap (*.cap)"));
    QCOMPARE(ReadAll(path), saved);
    QVERIFY(recorder_->Messages.empty());

    // "x" names the existing "x.cap": the question comes first, and "No" keeps the file.
    form_->Terminal().ShowReceived(QByteArray("more\r"));
    // Queued answers reply to the overwrite question: first No, which keeps the file.
    recorder_->Answers = {MessageAnswer::No};
    Choose("Сохранить как...");
    QCOMPARE(recorder_->Messages.size(), size_t(1));
    // The question names only the file name, not the whole path.
    QCOMPARE(U(recorder_->Messages[0].Text.c_str()), U("x.cap уже существует.\nЗаменить?"));
    QCOMPARE(recorder_->Messages[0].Caption, std::string("Внимание"));
    QCOMPARE(ReadAll(path), saved);
    recorder_->Answers = {MessageAnswer::Yes};
    Choose("Сохранить как...");
    // After Yes the whole memo replaces the file, the bare CR arriving as a CR-LF line end.
    QCOMPARE(ReadAll(path), saved + "more\r\n");
  }

  void theMemoKeepsTheMostRecentLines() {
    // Undo is off, so trimmed lines are not kept in an undo history.
    QVERIFY(!zv::test::Find<QPlainTextEdit>(page_, "Memo2")->isUndoRedoEnabled());
    const int lines = zv::ProgrammingPage::kMemo2MaxLines + 1000;
    QByteArray chunk;
    for (int n = 1; n <= lines; ++n) {
      chunk += "line " + QByteArray::number(n) + "\r\n";
      // Lines are fed in chunks of a little over 900 bytes. The remainder is flushed at the last
      // line.
      if (chunk.size() > 900 || n == lines) {
        form_->Terminal().ShowReceived(chunk);
        chunk.clear();
      }
    }
    QCOMPARE(zv::test::Find<QPlainTextEdit>(page_, "Memo2")->blockCount(), zv::ProgrammingPage::kMemo2MaxLines);
    const QString text = zv::test::Find<QPlainTextEdit>(page_, "Memo2")->toPlainText();
    QVERIFY(text.endsWith(QStringLiteral("line %1\n").arg(lines)));
    QVERIFY(text.startsWith(QStringLiteral("line %1\n").arg(lines - zv::ProgrammingPage::kMemo2MaxLines + 2)));
  }

 private:
  // Opens Memo2's popup as a right click does; its items, a separator as "-".
  QStringList PopupItems() {
    // A mouse context event at (5, 5) on the viewport makes the form fill `DestMenu` as a right
    // click would. The menu is hidden again after its items are read.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5));
    QApplication::sendEvent(zv::test::Find<QPlainTextEdit>(page_, "Memo2")->viewport(), &event);
    QStringList items;
    for (QAction* action : form_->DestMenu->actions())
      items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    form_->DestMenu->hide();
    return items;
  }

  void Choose(const char* item) {
    // The menu is rebuilt first so its items match the terminal's current state. If no item
    // matches, the test fails.
    PopupItems();
    for (QAction* action : form_->DestMenu->actions())
      if (action->text() == U(item)) {
        action->trigger();
        return;
      }
    QFAIL(item);
  }

  // The choice dialog is modal: it is answered once its own event loop runs.
  void AnswerChoiceDialog(std::function<void(zv::T_FileDialog*)> answer) {
    // A zero-delay timer runs inside the dialog's own event loop once it is shown, and fails the
    // test if the dialog is not visible.
    QTimer::singleShot(0, this, [this, answer] {
      zv::T_FileDialog* dialog = form_->Dialogs()._FileDialog;
      QVERIFY(dialog && dialog->isVisible());
      answer(dialog);
    });
  }

  bool DeviceInAtMode() {
    std::lock_guard<std::mutex> lock(simPort_->DeviceLock());
    return device_->AtCommandMode();
  }

  // Any device frame ends the pass-through; a device that has gone silent does not answer it,
  // so only the CTS change reaches the terminal.
  void DropCts() {
    {
      std::lock_guard<std::mutex> lock(simPort_->DeviceLock());
      // The device answers no frame after those already answered, so the next frame gets no reply.
      device_->Faults.DeadAfterFrames = device_->FramesAnswered;
    }
    // An address-table frame without payload is written to the form's port, ending the
    // pass-through.
    const std::vector<uint8_t> frame = zv::BuildFrame(zv::kCmdAddressTable, nullptr, 0);
    QCOMPARE(form_->Port().Port().Write(frame.data(), frame.size()), frame.size());
    QTRY_VERIFY(Lamp(zv::test::Find<QFrame>(page_, "Panel7")) != kCtsOn);
  }

  // Declared first, ended last: the line outlives the windows.
  std::unique_ptr<zv::test::SimLine> line_;
  // The device and port pointers point into `line_` and are valid only while it lives.
  zv::sim::SimDevice* device_ = nullptr;
  zv::sim::SimPort* simPort_ = nullptr;
  std::unique_ptr<zv::test::GuiSession> session_;
  // The recorder belongs to the session and is reset with it.
  zv::test::RecordingFeedback* recorder_ = nullptr;
  ScriptedChooser chooser_;
  zv::TForm1* form_ = nullptr;
  zv::ProgrammingPage* page_ = nullptr;
  QString folder_;
};

QTEST_MAIN(TerminalCaptureTest)
#include "terminal_capture_test.moc"
