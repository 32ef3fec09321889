// The main window shell: leaving, the device version, the reaction preview, the page-change
// refusal, the programming page and its terminal mark, and the hints of the number edits.
#include "app/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/programming_page.h"
#include "link/com_port.h"
#include "sim/sim_device.h"
#include "sim/sim_port.h"
#include "editor/destinations_page.h"
#include "editor/events_page.h"
#include "editor/general_page.h"
#include "editor/hint_texts.h"
#include "editor/relays_page.h"
#include "editor/voice_page.h"
#include "support/gui_session.h"
#include "support/gui_user.h"

using zv::MessageAnswer;

// Declaring the metatype lets QTest::addColumn and QFETCH carry MessageAnswer values in data rows.
Q_DECLARE_METATYPE(zv::MessageAnswer)

namespace {

// Turns a UTF-8 literal into a QString, so the Cyrillic texts compare as written.
QString U(const char* text) { return QString::fromUtf8(text); }

}  // namespace

// Every test runs on its own session, which is started on the simulated port; recorder_ and form_
// point into that session.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // recorder_ is taken from the new session before Start, so answers can be queued and messages
    // read from then on.
    session_ = std::make_unique<zv::test::GuiSession>();
    recorder_ = &session_->Recorder;
    QVERIFY(session_->Start(&port_));
    form_ = &session_->Form();
  }

  // Only the session is dropped here; device_ and port_ are members and live on until the test
  // object itself goes.
  void cleanup() { session_.reset(); }

  // --- Leaving ---

  void exitAsksAndOnlyYesCloses_data() {
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<bool>("closed");
    // Only Yes closes the window; No leaves it shown.
    QTest::newRow("yes") << MessageAnswer::Yes << true;
    QTest::newRow("no") << MessageAnswer::No << false;
  }

  void exitAsksAndOnlyYesCloses() {
    QFETCH(MessageAnswer, answer);
    QFETCH(bool, closed);
    form_->show();
    // The answer is queued before N7 is triggered because the question is asked from inside the
    // trigger.
    recorder_->Answers.push_back(answer);
    form_->findChild<QAction*>(QStringLiteral("N7"))->trigger();
    QCOMPARE(recorder_->Messages.size(), size_t(1));
    const auto& m = recorder_->Messages[0];
    QCOMPARE(QString::fromStdString(m.Text), U("Закрыть приложение ?"));
    QCOMPARE(m.Buttons, zv::MessageButtons::YesNo);
    QCOMPARE(form_->isVisible(), !closed);
  }

  void closeBoxAsksNothingAndEndsTheProgram() {
    form_->show();
    // The terminal box is checked so the test can see that closing turns it off.
    zv::test::Find<QCheckBox>(form_->TabSheet7, "CheckBox48")->setChecked(true);
    // A non-modal dialog left open does not keep the program alive.
    auto* smsEditor = form_->findChild<QDialog*>(QStringLiteral("Form7"));
    QVERIFY(smsEditor);
    smsEditor->show();
    QTimer guard;  // ends the loop should closing fail to
    guard.setSingleShot(true);
    bool loopEndedByGuard = false;
    connect(&guard, &QTimer::timeout, [&] {
      loopEndedByGuard = true;
      QCoreApplication::quit();
    });
    guard.start(5000);
    // The close is queued to run inside exec, whose return shows the program has ended; the guard
    // flag tells that apart from a timeout.
    QTimer::singleShot(0, form_, [this] { form_->close(); });
    QCoreApplication::exec();
    QVERIFY(!loopEndedByGuard);
    QVERIFY(!form_->isVisible());
    QVERIFY(recorder_->Messages.empty());
    QVERIFY(!zv::test::Find<QCheckBox>(form_->TabSheet7, "CheckBox48")->isChecked());
  }

  // --- Size ---

  // The window fits a 1024 x 768 screen with all eleven pages: the tab bar scrolls instead of
  // widening the window, and no page asks for more.
  void fitsA1024PixelScreen() {
    // The window must have 11 pages, and for each page in turn the window's minimum width must
    // stay within 1024, with the tab caption named in any failure.
    QCOMPARE(form_->PageControl1->count(), 11);
    form_->show();
    for (int i = 0; i < form_->PageControl1->count(); ++i) {
      form_->PageControl1->setCurrentIndex(i);
      QVERIFY2(form_->minimumSizeHint().width() <= 1024,
               qPrintable(form_->PageControl1->tabText(i)));
    }
    QVERIFY(form_->width() <= 1024);
    // The resize must take effect in full: the minimum size would stop a narrower window from
    // reaching 1024 wide or 740 high.
    form_->resize(1024, 740);
    QCOMPARE(form_->width(), 1024);
    QVERIFY2(form_->minimumSizeHint().height() <= 740,
             qPrintable(QString::number(form_->minimumSizeHint().height())));
  }

  // Every tab caption reads in full, without scroll buttons, at the window's first size and on
  // a 1024 x 768 screen.
  void tabCaptionsReadInFull() {
    form_->show();
    // Waiting for exposure gives the tab bar its real geometry before tab rectangles are measured.
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    QTabBar* bar = form_->PageControl1->tabBar();
    for (const QSize size : {QSize(1000, 640), QSize(1024, 768)}) {
      form_->resize(size);
      QCoreApplication::processEvents();
      const QString where = QStringLiteral("%1x%2 ").arg(size.width()).arg(size.height());
      for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i);
        const int text = bar->fontMetrics().horizontalAdvance(bar->tabText(i));
        // A tab passes when it ends inside the bar and is wider than its caption's text width.
        QVERIFY2(tab.right() < bar->width() && tab.width() > text,
                 qPrintable(where + bar->tabText(i)));
      }
      // Any visible child of the tab bar counts as a scroll button.
      for (const QWidget* button : bar->findChildren<QWidget*>())
        QVERIFY2(!button->isVisible(), qPrintable(where + QStringLiteral("the tab bar scrolls")));
    }
  }

  // --- Device version ---

  void showDeviceVersion_data() {
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("text");  // empty: hidden
    QTest::newRow("3.12") << 3 << 12 << U("Версия ПО: v. 3.12");
    QTest::newRow("255.0") << 255 << 0 << U("Версия ПО: v. 255.0");
    // A major version of 0 hides the label whatever the minor version is.
    QTest::newRow("unknown") << 0 << 7 << QString();
  }

  void showDeviceVersion() {
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, text);
    auto* label = form_->findChild<QLabel*>(QStringLiteral("Label27"));
    QVERIFY(label);
    // The version is set directly; the label only changes when the programming page (TabSheet7) is
    // shown.
    form_->Config().DeviceSoftwareVersion = {uint8_t(major), uint8_t(minor)};
    // Showing the programming page refreshes the label.
    form_->PageControl1->setCurrentWidget(form_->TabSheet7);
    QCOMPARE(label->isHidden(), text.isEmpty());
    if (!text.isEmpty()) QCOMPARE(label->text(), text);
  }

  void versionHidesAgainAfterNew() {
    form_->Config().DeviceSoftwareVersion = {3, 12};
    form_->ShowDeviceVersion();
    QVERIFY(!zv::test::Find<QLabel>(form_->TabSheet7, "Label27")->isHidden());
    // N3Click starts a new configuration, which hides the version label again.
    form_->N3Click();
    QVERIFY(zv::test::Find<QLabel>(form_->TabSheet7, "Label27")->isHidden());
  }

  // --- Reaction preview ---

  void previewStepsThroughAReactionAndStopsAtItsEnd() {
    // In each step word, bit 7 underlines the label and the low bits give the length in hundreds
    // of milliseconds: 0x85 means on for 500 ms, 0x03 off for 300 ms, 0x81 on for 100 ms.
    SetReaction(2, {0x85, 0x03, 0x81});
    form_->StartReactionPreview(2);
    ExpectStep(true, 500);
    form_->Timer1Timer();
    ExpectStep(false, 300);
    form_->Timer1Timer();
    ExpectStep(true, 100);
    form_->Timer1Timer();
    // Exhausted without repeat: the timer stays off, the label keeps its last state.
    QVERIFY(!form_->Timer1->isActive());
    QVERIFY(Label29()->font().underline());
  }

  void previewRepeatsWithBit7() {
    SetReaction(1, {0x02, 0x84});
    // Bit 7 of the reaction number asks for a repeat: after the second step the preview wraps to
    // the first step again, off for 200 ms.
    form_->StartReactionPreview(0x80 | 1);
    ExpectStep(false, 200);
    form_->Timer1Timer();
    ExpectStep(true, 400);
    form_->Timer1Timer();
    ExpectStep(false, 200);
    QCOMPARE(form_->PreviewStep(), 2);
  }

  void previewRunsOnTheRealTimer() {
    SetReaction(0, {0x81, 0x01});
    form_->StartReactionPreview(0);
    QVERIFY(Label29()->font().underline());
    // The first step underlines for 100 ms; the real timer must clear the underline within 2
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!Label29()->font().underline(), 2000);
  }

  void previewStopsOnAReactionWithoutSteps_data() {
    QTest::addColumn<int>("reaction");
    QTest::newRow("no repeat") << 3;
    QTest::newRow("repeat") << (0x80 | 3);
  }

  void previewStopsOnAReactionWithoutSteps() {
    QFETCH(int, reaction);
    SetReaction(3, {});
    // The step count is 0, so this word must be ignored whether or not a repeat is asked for.
    form_->Config().ReactionList[3].Step(0) = 0x85;  // beyond the count: must not be shown
    form_->StartReactionPreview(reaction);
    QVERIFY(!form_->Timer1->isActive());
    QVERIFY(!Label29()->font().underline());
  }

  void previewReadsNoMoreThanTheRecordHolds() {
    SetReaction(0, {});
    auto& r = form_->Config().ReactionList[0];
    // A count above kMaxReactionSteps: the preview must stop at the words the record holds.
    r.StepCount() = 1000;  // damaged record
    for (int i = 0; i < zv::kMaxReactionSteps; ++i) r.Step(i) = 1;
    form_->StartReactionPreview(0x80);
    for (int i = 1; i < zv::kMaxReactionSteps; ++i) form_->Timer1Timer();
    // After kMaxReactionSteps - 1 ticks the step counter has passed the last word, so it reads
    // kMaxReactionSteps + 1.
    QCOMPARE(form_->PreviewStep(), zv::kMaxReactionSteps + 1);
    form_->Timer1Timer();  // wraps to the first step instead of reading past the words
    QCOMPARE(form_->PreviewStep(), 2);
  }

  void previewOfAMissingReactionDoesNothing() {
    form_->Config().ReactionList.resize(2);
    // With only two reactions, number 7 does not exist, so no preview starts.
    form_->StartReactionPreview(7);
    QVERIFY(!form_->Timer1->isActive());
  }

  void aStepOfLengthZeroHoldsThePreview() {
    // 0x80 underlines with a length of zero, so the first step shows and the timer is never
    // started.
    SetReaction(0, {0x80, 0x01});
    form_->StartReactionPreview(0x80);
    QVERIFY(Label29()->font().underline());
    QVERIFY(!form_->Timer1->isActive());
  }

  void stopAndLeavingTheRelaysPageEndThePreview() {
    SetReaction(0, {0x85});
    form_->PageControl1->setCurrentWidget(form_->TabSheet4);
    // The relays page starts the preview through its signal; leaving that page for TabSheet5 stops
    // it and resets PreviewReaction to -1.
    emit form_->TabSheet4->ReactionPreviewRequested(0x80);
    QVERIFY(form_->Timer1->isActive());
    form_->PageControl1->setCurrentWidget(form_->TabSheet5);
    QVERIFY(!form_->Timer1->isActive());
    QCOMPARE(form_->PreviewReaction(), -1);
    QVERIFY(!Label29()->font().underline());

    form_->StartReactionPreview(0x80);
    emit form_->TabSheet4->ReactionPreviewStopRequested();
    QVERIFY(!form_->Timer1->isActive());
    QVERIFY(!Label29()->font().underline());
    // Calling the tick handler by hand stands for a tick that was already queued when the preview
    // stopped.
    form_->Timer1Timer();  // a tick already queued changes nothing
    QVERIFY(!Label29()->font().underline());
  }

  // --- Page changes ---

  void pageChangeRefusedWhileAVoiceMessageRuns() {
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    QTabBar* bar = form_->PageControl1->tabBar();

    // A busy voice page makes PageControl1Changing clear allow, so neither a click on tab 2 nor
    // Ctrl+Tab moves the control off page 0.
    form_->TabSheet10->SetBusy(true);
    bool allow = true;
    form_->PageControl1Changing(allow);
    QVERIFY(!allow);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QCOMPARE(form_->PageControl1->currentIndex(), 0);
    QTest::keyClick(form_->PageControl1, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(form_->PageControl1->currentIndex(), 0);

    form_->TabSheet10->SetBusy(false);
    // allow is still false from the first call, so the handler itself must set it back to true
    // once the page is idle.
    form_->PageControl1Changing(allow);
    QVERIFY(allow);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    QCOMPARE(form_->PageControl1->currentIndex(), 2);
  }

  // --- Programming page ---

  void programmingPageControls() {
    auto* port = Find<QComboBox>("ComboBox22");
    // The port list holds Com1 to Com8 and starts at Com1.
    QCOMPARE(port->count(), 8);
    QCOMPARE(port->itemText(0), QStringLiteral("Com1"));
    QCOMPARE(port->itemText(7), QStringLiteral("Com8"));
    QCOMPARE(port->currentIndex(), 0);
    auto* speed = Find<QComboBox>("ComboBox24");
    QStringList speeds;
    for (int i = 0; i < speed->count(); ++i) speeds << speed->itemText(i);
    QCOMPARE(speeds,
             QStringList({"2400", "4800", "9600", "19200", "28800", "38400", "57600", "115200"}));
    QCOMPARE(speed->currentText(), QStringLiteral("115200"));
    auto* password = Find<QLineEdit>("Edit10");
    QCOMPARE(password->maxLength(), 6);
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QVERIFY(!Find<QPushButton>("Button13")->isEnabled());
    QCOMPARE(Find<QPushButton>("Button1")->text(), U("Загрузить"));
    QCOMPARE(Find<QPushButton>("Button3")->text(), U("Считать"));
    QCOMPARE(Find<QPushButton>("Button9")->text(), U("Перезапуск"));
    QCOMPARE(Find<QCheckBox>("CheckBox48")->text(), U("Открыть Com порт"));
    QVERIFY(Find<QWidget>("Panel7"));
    QVERIFY(Find<QPlainTextEdit>("Memo2"));
    // These edits are hidden but keep their starting texts.
    const QList<QPair<const char*, const char*>> hidden = {
        {"Edit21", "0"}, {"Edit24", "30"}, {"Edit28", "64"}, {"Edit29", "128"}};
    for (const auto& [name, value] : hidden) {
      auto* edit = Find<QLineEdit>(name);
      QVERIFY(edit->isHidden());
      QCOMPARE(edit->text(), QString::fromLatin1(value));
    }
    QVERIFY(Find<QLineEdit>("Edit23")->isHidden());

    // The port index is zero-based: index 7 (Com8) is stored as PortIndex 7.
    port->setCurrentIndex(7);
    QCOMPARE(form_->Port().PortIndex, 7);
  }

  void progressGoesToPBar() {
    auto* bar = Find<QProgressBar>("pBar");
    // The bar starts at a maximum of 100; the form's message sink then sets both the bar and the
    // recorder.
    QCOMPARE(bar->maximum(), 100);
    form_->Messages().SetProgressMax(40);
    form_->Messages().SetProgress(10);
    QCOMPARE(bar->maximum(), 40);
    QCOMPARE(bar->value(), 10);
    QCOMPARE(recorder_->ProgressMax, 40);
    QCOMPARE(recorder_->Progress, 10);
  }

  // The feedback outlives the window; its bar goes with the window.
  void progressAfterTheWindowHasGoneReachesOnlyTheSink() {
    // Dropping the windows destroys the form, so form_ is cleared to keep it from dangling; the
    // session's feedback must still reach the recorder.
    session_->Windows.reset();
    form_ = nullptr;
    session_->Feedback.SetProgressMax(40);
    session_->Feedback.SetProgress(10);
    QCOMPARE(recorder_->ProgressMax, 40);
    QCOMPARE(recorder_->Progress, 10);
  }

  void terminalIsReopenedWhenTheProgrammingPageReturns() {
    QCheckBox* terminal = zv::test::Find<QCheckBox>(form_->TabSheet7, "CheckBox48");
    form_->PageControl1->setCurrentWidget(form_->TabSheet7);
    // Leaving the programming page unchecks the terminal box, and coming back checks it again only
    // if it was on when the page was left.
    terminal->setChecked(true);
    form_->PageControl1->setCurrentWidget(form_->TabSheet1);
    QVERIFY(!terminal->isChecked());
    form_->PageControl1->setCurrentWidget(form_->TabSheet7);
    QVERIFY(terminal->isChecked());
    // Left while off: it stays off.
    terminal->setChecked(false);
    form_->PageControl1->setCurrentWidget(form_->TabSheet2);
    form_->PageControl1->setCurrentWidget(form_->TabSheet7);
    QVERIFY(!terminal->isChecked());
  }

  // --- Hints ---

  void numberEditsGetTheirHints() {
    QWidget page;
    QList<QLineEdit*> edits;
    // The hints are chosen by object name alone: Edit1 and Edit4 get the number hint, Edit5 and
    // Edit7 the dial hint, Edit12 and Edit19 the wildcard hint, and Edit8 and Edit20 none.
    for (int n : {1, 4, 5, 7, 8, 12, 19, 20}) {
      edits << new QLineEdit(&page);
      edits.back()->setObjectName(QStringLiteral("Edit%1").arg(n));
    }
    zv::ApplyNumberEditHints(&page);
    const QString number =
        U("Разрещённые символы 0,1,2,3,4,5\n6,7,8,9,+,*,#\nМаксимум 15 символов");
    const QString dial =
        U("Разрещённые символы 0,1,2,3,4,5\n6,7,8,9,+,*,#\n'p','п' - пауза при наборе\n"
          "'t','г' - дождаться гудка\nМаксимум 10 символов");
    const QString work =
        U("Разрещённые символы 0,1,2,3,4,5\n6,7,8,9,+,*,#,?\n\"???\" - любой "
          "номер \nМаксимум 15 символов");
    const QStringList expected = {number, number, dial, dial, QString(), work, work, QString()};
    for (int i = 0; i < edits.size(); ++i) QCOMPARE(edits[i]->toolTip(), expected[i]);
  }

 private:
  // Grows the reaction list when index lies beyond its end, then replaces the entry with an empty
  // one before writing the count and the step words.
  void SetReaction(int index, const std::vector<int>& steps) {
    auto& list = form_->Config().ReactionList;
    if (int(list.size()) <= index) list.resize(index + 1);
    list[index] = {};
    list[index].StepCount() = int(steps.size());
    for (size_t i = 0; i < steps.size(); ++i) list[index].Step(int(i)) = steps[i];
  }

  // Checks one preview step: the underline state and that the timer is running with that step's
  // length in milliseconds.
  void ExpectStep(bool underlined, int intervalMs) {
    QCOMPARE(Label29()->font().underline(), underlined);
    QVERIFY(form_->Timer1->isActive());
    QCOMPARE(form_->Timer1->interval(), intervalMs);
  }

  QLabel* Label29() { return form_->findChild<QLabel*>(QStringLiteral("Label29")); }

  template <class W>
  W* Find(const char* name) {
    // A missing control ends the whole run through qFatal rather than failing just the one test.
    W* w = form_->findChild<W*>(QString::fromLatin1(name));
    if (!w) qFatal("no control %s", name);
    return w;
  }

  // The terminal switch opens a port: the simulated transmitter stands behind it. Declared
  // before the session, so that it outlives the windows.
  zv::sim::SimDevice device_{zv::SystemClock()};
  zv::sim::SimPort port_{device_, zv::SystemClock()};
  std::unique_ptr<zv::test::GuiSession> session_;
  zv::test::RecordingFeedback* recorder_ = nullptr;
  zv::TForm1* form_ = nullptr;
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
