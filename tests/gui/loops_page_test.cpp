// The loops page: the loop tree and its kinds, the interval menu, the events a kind or a table
// gives a loop, the question before edited parameters are lost, and the typed values.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QProcess>

#include "app/main_window.h"
#include "editor/qt_text.h"
#include "support/gui_session.h"
#include "support/page_driver.h"

using zv::TForm1;
using zv::U;
using namespace zv::test;

namespace {

// Converts the name of event e, stored in the Windows-1251 code page, to a QString; e is the
// zero-based index into EventList, so with 19 general events the first loop's events start at
// index 19.
QString EventName(TForm1& form, int e) { return zv::FromCp1251(form.Config().EventList[size_t(e)].Name); }

// The events of a saved settings file as zuzavizar-cli of the build tree shows them.
QJsonArray CliEvents(const QString& path) {
  // Starts the command-line tool found beside the delivered defaults file: the path comes from
  // replacing "ZavIved.ini" in that file's path with "zuzavizar-cli".
  QProcess cli;
  cli.start(DeliveredDefaultsFile().replace(QStringLiteral("ZavIved.ini"), QStringLiteral("zuzavizar-cli")),
            {QStringLiteral("show"), path});
  // A run that takes over 30 seconds or exits non-zero gives an empty array, so the caller's size
  // check fails instead of the test hanging.
  if (!cli.waitForFinished(30000) || cli.exitCode() != 0) return {};
  // The tool prints one JSON object; only its "EventList" array is kept, in the same order as the
  // form's EventList, so indexes line up with EventName.
  return QJsonDocument::fromJson(cli.readAllStandardOutput()).object().value("EventList").toArray();
}

// A file that cannot be opened reads as an empty array, so two such reads compare equal.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Each test gets a fresh session from init, deleted in cleanup; form_ and tree_ point into that
// session and are only valid between the two.
class LoopsPageTest : public QObject {
  Q_OBJECT

  GuiSession* session_ = nullptr;
  TForm1* form_ = nullptr;
  QTreeWidget* tree_ = nullptr;

  TForm1& Form() { return *form_; }
  template <class W>
  W* Find(const char* name) {
    // A missing control ends the whole run through qFatal rather than failing just the one test.
    W* w = form_->findChild<W*>(QLatin1String(name));
    if (!w) qFatal("no %s", name);
    return w;
  }
  // k is zero-based: SelectLoop(0) selects the item captioned "Шлейф 1".
  void SelectLoop(int k) { tree_->setCurrentItem(tree_->topLevelItem(k)); }
  // The loop's kind menu, then one of its items.
  bool ChooseKind(int k, const char* kind) {
    // Right-clicking the loop's item opens the kind menu that DestMenu returns; Choose then picks
    // the item whose caption matches and reports whether one was found.
    RightClick(tree_, tree_->topLevelItem(k));
    return Choose(DestMenu(Form()), U(kind));
  }
  QStringList IntervalMenu() {
    // The label's context-menu signal is emitted directly, so the interval menu opens without a
    // real mouse event.
    emit Find<QLabel>("Label21")->customContextMenuRequested(QPoint(2, 2));
    QStringList captions = Captions(DestMenu(Form()));
    // The menu is hidden after its captions are read, so the next request opens it again from the
    // start.
    DestMenu(Form())->hide();
    return captions;
  }
  bool ChooseInterval(const char* table) {
    emit Find<QLabel>("Label21")->customContextMenuRequested(QPoint(2, 2));
    return Choose(DestMenu(Form()), U(table));
  }
  // Reads byte k of the general parameter block, where the loop page keeps each loop's kind,
  // tables and options.
  uint8_t Param(int k) { return Form().Config().General.Params(k); }

 private slots:
  // The loops page is TabSheet3; it is shown before HsTree is looked up so the tests start on it.
  void init() {
    session_ = new GuiSession;
    QVERIFY(session_->Start());
    form_ = &session_->Form();
    form_->show();
    ShowPage(Form(), "TabSheet3");
    tree_ = Find<QTreeWidget>("HsTree");
  }
  void cleanup() {
    delete session_;
    session_ = nullptr;
  }

  void newConfigurationShowsControlInputsAndTheirEvents() {
    // After N3Click there are four loops, all of the control kind, and the loop panel stays hidden
    // until a loop is selected.
    Form().N3Click();
    QCOMPARE(tree_->topLevelItemCount(), 4);
    for (int k = 0; k < 4; ++k)
      QCOMPARE(tree_->topLevelItem(k)->text(0), U("Шлейф %1: Контрольный").arg(k + 1));
    QVERIFY(!Find<QWidget>("HsPanel")->isVisible());
    // Each loop adds four events after the 19 general ones: loop 1 holds indexes 19 to 22 and loop
    // 2 starts at 23.
    QCOMPARE(Form().Config().GeneralEventCount, 19);
    QCOMPARE(EventName(Form(), 19), U("Шлейф1: Норма"));
    QCOMPARE(EventName(Form(), 20), U("Шлейф1: Сработка КВ"));
    QCOMPARE(EventName(Form(), 21), U("Шлейф1: Обрыв"));
    QCOMPARE(EventName(Form(), 22), U("Шлейф1: Короткое замыкание"));
    QCOMPARE(EventName(Form(), 23), U("Шлейф2: Норма"));
    auto& events = Form().Config().EventList;
    QCOMPARE(events[19].Code(), 150);
    QCOMPARE(events[19].Section(), 1);
    QCOMPARE(events[19].Zone(), 1);
    QCOMPARE(events[20].Flags(), 64);
    QCOMPARE(events[20].Code(), 150);
    QCOMPARE(events[21].Code(), 380);
    QCOMPARE(events[22].Code(), 380);

    // The chooser answers N5Click's save dialog with a file in the session folder, and is removed
    // afterwards so later actions cannot reuse the answer.
    ScriptedChooser chooser;
    chooser.Answer = session_->Folder.File("new.dat");
    Form().SetFileChooser(&chooser);
    Form().N5Click();
    Form().SetFileChooser(nullptr);
    const QJsonArray shown = CliEvents(chooser.Answer);
    // 19 general events plus 4 loops times 4 events gives the 35 events the saved file must hold.
    QCOMPARE(shown.size(), 35);
    for (int e = 19; e <= 23; ++e) {
      const QJsonObject event = shown[e].toObject();
      QCOMPARE(event["Name"].toString(), EventName(Form(), e));
      QCOMPARE(event["Code"].toInt(), events[size_t(e)].Code());
      QCOMPARE(event["Flags"].toInt(), events[size_t(e)].Flags());
      QCOMPARE(event["Section"].toInt(), events[size_t(e)].Section());
    }

    // Selecting loop 1 shows its panel; for the control kind the button stub is visible and the
    // guard stub hidden.
    SelectLoop(0);
    QVERIFY(Find<QWidget>("HsPanel")->isVisible());
    QVERIFY(Find<QWidget>("ButtonStub")->isVisible());
    QVERIFY(!Find<QWidget>("GuardStub")->isVisible());
    QCOMPARE(Find<QLabel>("Label21")->text(), U("Интервалы: Контрольный вход: норма, сработка, обрыв, КЗ"));
    auto* intervals = Find<QTreeWidget>("IntList");
    QCOMPARE(intervals->topLevelItemCount(), 4);
    QCOMPARE(intervals->topLevelItem(1)->text(0), U("Сработка КВ"));
    // Row 1 of the interval table shows the trip interval bounds as one text cell.
    QCOMPARE(intervals->topLevelItem(1)->text(1), U("700,900"));
    QCOMPARE(Find<QComboBox>("ComboBox14")->currentText(), U("60 мс."));
  }

  void intervalMenuOffersTheKindsTables() {
    // The interval menu depends on the selected loop's kind: two tables for the control kind, two
    // for the guard kind, and a disabled entry plus any dry-contact entry in every case that
    // offers one.
    SelectLoop(0);
    QCOMPARE(IntervalMenu(), QStringList({U("Шлейф отключен"),
                                          U("Контрольный вход: норма, сработка, обрыв, КЗ"),
                                          U("Сухой контакт без контроля линии")}));
    QVERIFY(ChooseKind(0, "Охранный шлейф"));
    QCOMPARE(IntervalMenu(), QStringList({U("Шлейф отключен"), U("Охранный: норма, тревога, обрыв, КЗ"),
                                          U("Охранный: два датчика в шлейфе"),
                                          U("Сухой контакт без контроля линии")}));
    QVERIFY(ChooseKind(0, "Пожарный шлейф"));
    QCOMPARE(IntervalMenu(), QStringList({U("Шлейф отключен"), U("Пожарный: норма, пожар, обрыв, КЗ"),
                                          U("Пожарный: два порога (внимание, пожар)")}));
  }

  void guardKindAndALargerTable() {
    auto& c = Form().Config();
    // A time event that points into loop 2's events is used to check that references follow when
    // loop 1's event count changes.
    c.TimeEventList.resize(1);
    c.TimeEventList[0].TargetEvent() = 24;  // loop 2's first sub-event
    SelectLoop(0);
    QVERIFY(ChooseKind(0, "Охранный шлейф"));
    QVERIFY(session_->Recorder.Messages.empty());  // nothing edited: no question
    // Choosing the guard kind writes its defaults: kind byte 4 and the 15 and 30 values shown by
    // the combos below.
    QCOMPARE(Param(50), uint8_t(4));
    QCOMPARE(Param(70), uint8_t(15));
    QCOMPARE(Param(74), uint8_t(30));
    QCOMPARE(tree_->topLevelItem(0)->text(0), U("Шлейф 1: Охранный"));
    QVERIFY(Find<QWidget>("GuardStub")->isVisible());
    QCOMPARE(Find<QComboBox>("ComboBox11")->currentText(), U("15 секунд"));
    QCOMPARE(Find<QComboBox>("ComboBox29")->currentText(), U("нет"));
    QCOMPARE(Find<QComboBox>("ComboBox28")->currentText(), U("отключено"));
    const char* names[] = {"Шлейф1: Тревога", "Шлейф1: Обрыв", "Шлейф1: Короткое замыкание"};
    const int codes[] = {130, 371, 372};
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(EventName(Form(), 20 + i), U(names[i]));
      QCOMPARE(c.EventList[size_t(20 + i)].Code(), codes[i]);
    }

    QVERIFY(ChooseInterval("Охранный: два датчика в шлейфе"));
    // The two-sensor table gives loop 1 one more event: 35 becomes 36, and loop 1's short circuit
    // moves from index 22 to 23.
    QCOMPARE(c.EventList.size(), size_t(36));
    // Every reference to a later event moves by one, both parameter slots and the time event: 24
    // becomes 25.
    QCOMPARE(Param(59), uint8_t(24));  // loop 2's main slot
    QCOMPARE(Param(63), uint8_t(25));
    QCOMPARE(c.TimeEventList[0].TargetEvent(), 25);
    QCOMPARE(EventName(Form(), 23), U("Шлейф1: Короткое замыкание"));
    QCOMPARE(Find<QTreeWidget>("IntList")->topLevelItemCount(), 5);
    QVERIFY(ChooseInterval("Охранный: норма, тревога, обрыв, КЗ"));
    // Going back to the four-event table removes that event, the references return to 24, and
    // index 24 again names loop 2's second event.
    QCOMPARE(c.EventList.size(), size_t(35));
    QCOMPARE(Param(63), uint8_t(24));
    QCOMPARE(c.TimeEventList[0].TargetEvent(), 24);
    QCOMPARE(EventName(Form(), 24), U("Шлейф2: Сработка КВ"));
  }

  void commonLoopsMirrorTheOwnDisarmDelay() {
    // Loop 2 is made a guard loop; its own box in the common-loop row cannot be cleared by hand.
    QVERIFY(ChooseKind(1, "Охранный шлейф"));
    SelectLoop(1);
    auto* own = Find<QCheckBox>("CheckBox25");  // "2"
    QVERIFY(!own->isEnabled());
    QVERIFY(Find<QCheckBox>("CheckBox21")->isEnabled());
    Find<QCheckBox>("CheckBox29")->click();
    // After clicking CheckBox29, Param(55) holds 0x04 and loop 2's own box shows checked as well.
    QCOMPARE(Param(55), uint8_t(0x04));
    QVERIFY(own->isChecked());
    Find<QCheckBox>("CheckBox27")->click();  // loop 4 into loop 2's common loops
    // Loop 4 adds bit 0x01 to the same byte: 0x04 | 0x01 = 0x05.
    QCOMPARE(Param(55), uint8_t(0x05));
    Find<QCheckBox>("CheckBox20")->click();
    QCOMPARE(Param(51), uint8_t(0x84));
    QVERIFY(ChooseKind(3, "Пожарный шлейф"));  // loop 4 leaves every common group
    // Making loop 4 a fire loop clears its bit, so the byte is back to 0x04.
    QCOMPARE(Param(55), uint8_t(0x04));
  }

  void separateNormEventMarksTheRoutingListsStale() {
    SelectLoop(2);
    auto& marks = Form().Config().Marks;
    // Both marks are cleared first so that the click alone must set them.
    marks.EventsStale = marks.ReportsStale = false;
    Find<QCheckBox>("CheckBox36")->click();
    // Bit 0x20 is set on top of loop 3's previous byte value of 24, giving 56.
    QCOMPARE(Param(52), uint8_t(24 | 0x20));
    QVERIFY(marks.EventsStale && marks.ReportsStale);
  }

  void editedRelaysAskBeforeAKindChange() {
    const QString before = session_->Folder.File("before.dat");
    const QString after = session_->Folder.File("after.dat");
    ScriptedChooser chooser;
    Form().SetFileChooser(&chooser);
    // One relay reaction is added for loop 1 on the relays page (TabSheet4), which marks loop 1's
    // relay parameters as edited.
    ShowPage(Form(), "TabSheet4");
    auto* relays = Find<QTreeWidget>("RelayTree");
    relays->setCurrentItem(relays->topLevelItem(0)->child(0));
    Find<QListWidget>("RelayHs1")->item(5)->setCheckState(Qt::Checked);  // "пожарная тревога"
    QCOMPARE(Form().Config().RelayItems(0, 0).size(), size_t(1));
    ShowPage(Form(), "TabSheet3");
    chooser.Answer = before;
    // The configuration is saved before the question so the file after a cancelled change can be
    // compared byte for byte.
    Form().N5Click();

    // The queued Cancel answers the question that the kind change raises because of the edited
    // relays.
    session_->Recorder.Answers = {zv::MessageAnswer::Cancel};
    SelectLoop(0);
    QVERIFY(ChooseKind(0, "Охранный шлейф"));
    QCOMPARE(session_->Recorder.Messages.size(), size_t(1));
    const auto& question = session_->Recorder.Messages[0];
    QCOMPARE(question.Text, std::string("Следующие параметры будут установленны по умолчанию:\n"
                                        "   Шлейф1: параметры реле"));
    QCOMPARE(question.Caption, std::string("Внимание"));
    QCOMPARE(question.Buttons, zv::MessageButtons::OkCancel);
    chooser.Answer = after;
    Form().N5Click();
    // Identical files show that cancelling left the kind and the relay items as they were.
    QCOMPARE(ReadAll(after), ReadAll(before));

    session_->Recorder.Answers = {zv::MessageAnswer::Ok};
    QVERIFY(ChooseKind(0, "Охранный шлейф"));
    // With Ok the kind is applied, the relay items fall back to empty and the edit mark is
    // cleared.
    QCOMPARE(Param(50), uint8_t(4));
    QVERIFY(Form().Config().RelayItems(0, 0).empty());
    QVERIFY(!Form().Config().Marks.RelayEdited(0));
    session_->Recorder.Messages.clear();
    // Because the mark is cleared, a second kind change asks nothing.
    QVERIFY(ChooseKind(0, "Контрольный вход"));  // marks cleared: no second question
    QVERIFY(session_->Recorder.Messages.empty());
    Form().SetFileChooser(nullptr);
  }

  void editableCombosStoreWhatTheyShow() {
    QVERIFY(ChooseKind(0, "Охранный шлейф"));
    SelectLoop(0);
    auto& c = Form().Config();
    struct Case {
      const char* Box;
      const char* Typed;
      std::function<int()> Stored;
      int Expected;
      const char* Shown;
    };
    // Rows run in order and each starts from what the row before stored: "5000" keeps the 1 that
    // "0" left, "300" keeps 12, and "xyz" keeps 68. ComboBox14 stores tens of milliseconds, so
    // "1234" stores 123 and shows "1230 мс.".
    const Case cases[] = {
        {"ComboBox14", "0", [&] { return int(Param(66)); }, 1, "10 мс."},
        {"ComboBox14", "5000", [&] { return int(Param(66)); }, 1, "10 мс."},
        {"ComboBox14", "1234", [&] { return int(Param(66)); }, 123, "1230 мс."},
        {"ComboBox11", "12", [&] { return int(Param(70)); }, 12, "12 секунд"},
        {"ComboBox11", "300", [&] { return int(Param(70)); }, 12, "12 секунд"},
        {"ComboBox12", "2", [&] { return int(Param(74)); }, 2, "2 секунды"},
        {"ComboBox29", "на 5 сек", [&] { return int(c.LoopOptions[0]); }, 68, " на 5 сек"},
        {"ComboBox29", "xyz", [&] { return int(c.LoopOptions[0]); }, 68, " на 5 сек"},
        {"ComboBox29", "до сн", [&] { return int(c.LoopOptions[0]); }, 255, "до снятия"},
        {"ComboBox28", "через 2 мин", [&] { return int(c.LoopOptions[1]); }, 193, "2 мин"},
        {"ComboBox28", "откл", [&] { return int(c.LoopOptions[1]); }, 0, "отключено"},
    };
    for (const Case& e : cases) {
      auto* box = Find<QComboBox>(e.Box);
      TypeAndEnter(box, U(e.Typed));
      QVERIFY2(e.Stored() == e.Expected, e.Typed);
      QCOMPARE(box->currentText(), U(e.Shown));
    }
    auto* reaction = Find<QComboBox>("ComboBox14");
    // List index 1 is "400 мс.", stored as 40 in tens of milliseconds.
    emit reaction->activated(1);  // "400 мс." chosen from the list
    QCOMPARE(Param(66), uint8_t(40));
    auto* letters = Find<QComboBox>("ComboBox14");
    // Typed letters are refused, so Enter leaves the 40 that the list choice stored.
    TypeAndEnter(letters, U("abc"));  // letters are refused as they are typed
    QCOMPARE(Param(66), uint8_t(40));
  }

  void defaultIntervalsFollowTheKinds() {
    QVERIFY(ChooseKind(0, "Охранный шлейф"));
    QVERIFY(ChooseKind(2, "Пожарный шлейф"));
    SelectLoop(0);
    QVERIFY(ChooseInterval("Охранный: два датчика в шлейфе"));
    // The event mark makes N9Click ask before it resets events to their defaults.
    Form().Config().Marks.SetEventEdited(1, true);
    session_->Recorder.Answers = {zv::MessageAnswer::Cancel};
    Form().N9Click();
    QCOMPARE(session_->Recorder.Messages.size(), size_t(1));
    // With Cancel the extra event that the two-sensor table added stays: still 36 events.
    QCOMPARE(Form().Config().EventList.size(), size_t(36));  // cancelled: nothing changed

    session_->Recorder.Answers = {zv::MessageAnswer::Ok};
    Form().N9Click();
    auto& c = Form().Config();
    // With Ok each loop gets its kind's default table: loop 1 is back to four events, giving 35,
    // and the table bytes for loops 1 to 3 read 1, 2 and 3.
    QCOMPARE(c.EventList.size(), size_t(35));
    QCOMPARE(Param(78), uint8_t(1));
    QCOMPARE(Param(79), uint8_t(2));
    QCOMPARE(Param(80), uint8_t(3));
    QCOMPARE(EventName(Form(), 20), U("Шлейф1: Тревога"));
    QCOMPARE(EventName(Form(), 24), U("Шлейф2: Сработка КВ"));
    QCOMPARE(EventName(Form(), 28), U("Шлейф3: Пожар"));
    // Loop 3 is now a fire loop, so its second event, at index 28, is named for a fire and carries
    // code 110.
    QCOMPARE(c.EventList[28].Code(), 110);
    QCOMPARE(tree_->topLevelItem(2)->text(0), U("Шлейф 3: Пожарный"));
    QVERIFY(!Find<QWidget>("HsPanel")->isVisible());
  }

  void missingTableIsReportedOnTheLabel() {
    // With byte 78 set to 200, selecting loop 1 shows the error text on the label and leaves the
    // interval list empty.
    Form().Config().General.Params(78) = 200;
    SelectLoop(0);
    QCOMPARE(Find<QLabel>("Label21")->text(), U("Ощибка: интервал не определён"));
    QCOMPARE(Find<QTreeWidget>("IntList")->topLevelItemCount(), 0);
  }
};

// QTEST_MAIN builds a main that runs every private slot in turn, calling init before each one and
// cleanup after it.
QTEST_MAIN(LoopsPageTest)
#include "loops_page_test.moc"
