// The events page and the event parameters dialog: the filtered list, the popup menu, the
// dialog that follows the selection and stores only what the user changes.
#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

#include "app/main_window.h"
#include "editor/event_params_dialog.h"
#include "editor/events_page.h"
#include "editor/reports_page.h"
#include "editor/qt_text.h"
#include "editor/sms_editor_dialog.h"
#include "model/settings_file.h"
#include "model/sms_template.h"
#include "model/text_1251.h"
#include "support/child_process.h"
#include "support/gui_session.h"
#include "support/report_list_driver.h"

using zv::U;
using namespace zv::test;

namespace {

// Encodes the whole configuration exactly as a save would, so two snapshots can be compared byte
// for byte. When encoding fails, the result is the error text with a prefix, so a failing
// comparison shows the reason.
std::string Bytes(const zv::Configuration& c) {
  std::string bytes, error;
  return zv::EncodeSettingsFile(c, bytes, error) ? bytes : "cannot encode: " + error;
}

// Returns one string per column of the row. A cell with no item gives an empty string, so the list
// keeps column positions when compared with an expected row.
QStringList RowTexts(const QTableWidget* list, int row) {
  QStringList cells;
  for (int column = 0; column < list->columnCount(); ++column)
    cells << (list->item(row, column) ? list->item(row, column)->text() : QString());
  return cells;
}

// Returns the column 0 texts in row order, which are the event numbers. It dereferences each item
// without a check, so every row must have an item in column 0.
QStringList NumberColumn(const QTableWidget* list) {
  QStringList numbers;
  for (int row = 0; row < list->rowCount(); ++row) numbers << list->item(row, 0)->text();
  return numbers;
}

// Event names are stored in Windows-1251, so the UTF-8 name is converted before comparing. Returns
// the index of the first match, or -1 when no event has that name.
int EventNamed(const zv::Configuration& c, const char* utf8) {
  for (size_t e = 0; e < c.EventList.size(); ++e)
    if (c.EventList[e].Name == zv::Utf8ToCp1251(utf8)) return int(e);
  return -1;
}

// A choice of the user in a drop-down list.
void Choose(QComboBox* box, int index) {
  // Setting the index alone is a change by the program, which the bindings ignore. The activated
  // signal that follows is what makes it count as the user's choice and store it.
  box->setCurrentIndex(index);
  emit box->activated(index);
}

}  // namespace

// Each test gets a fresh session with the main window shown on the events page, with the events
// list and the parameters dialog looked up by object name.
class EventsPageTest : public QObject {
  Q_OBJECT

 private slots:
  // A new session per test keeps edits, marks and the filter switch from leaking between tests.
  // The scripted chooser is installed before any save so that no real file dialog can open.
  void init() {
    session_ = std::make_unique<GuiSession>();
    QVERIFY(session_->StartShown());
    form_ = &session_->Form();
    form_->SetFileChooser(&chooser_);
    form_->PageControl1->setCurrentWidget(form_->TabSheet5);
    list_ = form_->findChild<QTableWidget*>(QStringLiteral("Event"));
    dialog_ = form_->Dialogs().Form2;
    QVERIFY(list_ && dialog_);
  }
  // Dropping the session destroys the window, so the next init starts again from the defaults.
  void cleanup() { session_.reset(); }

  // The filter starts on. An event is hidden when its index equals the main-slot parameter of any
  // of the kLoopCount loops, and the expected list is built by that same rule.
  void filterHidesTheMainSlotsAndThePopupSwitchesIt() {
    zv::Configuration& c = form_->Config();
    QStringList expected;
    QStringList all;
    for (int e = 0; size_t(e) < c.EventList.size(); ++e) {
      all << QString::number(e);
      bool mainSlot = false;
      for (int k = 0; k < zv::kLoopCount; ++k)
        mainSlot |= e == c.General.Params(zv::param::LoopMainSlot + k);
      if (!mainSlot) expected << QString::number(e);
    }
    // With the default filter, the list must hold exactly the events that are not main slots, in
    // index order.
    QCOMPARE(NumberColumn(list_), expected);
    const QStringList headers = {"N", U("Событие"), U("Код"), U("Раздел"), U("Зона"), U("Восст"),
                                 U("Речь"), "Sms", U("Привязка")};
    for (int column = 0; column < headers.size(); ++column)
      QCOMPARE(list_->horizontalHeaderItem(column)->text(), headers[column]);
    QVERIFY(list_->columnWidth(1) >= 220);

    const int opening = EventNamed(c, "Вскрытие корпуса");
    QVERIFY(opening >= 0);
    QCOMPARE(RowTexts(list_, RowOfEvent(list_, opening)),
             QStringList({QString::number(opening), U("Вскрытие корпуса"), "137", "00", "000",
                          U("Есть"), U("Нет"), U("Есть"), U("Нет")}));

    // Cleared first, so that the assertion after the switch proves the switch itself marked the
    // reports stale.
    c.Marks.ReportsStale = false;
    QList<QAction*> items = Popup(0);
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0]->text(), U("Изменить параметры события"));
    QVERIFY(items[1]->isSeparator());
    QCOMPARE(items[2]->text(), U("Показывать все события"));
    // Switching shows every event and turns the shared filter flag off.
    items[2]->trigger();
    QCOMPARE(NumberColumn(list_), all);
    QVERIFY(!session_->Form().Context().EventFilterOn);
    QVERIFY(c.Marks.ReportsStale);  // the reports table obeys the same switch
    // The popup is rebuilt on each opening, so the third item now offers to turn the filter back
    // on.
    items = Popup(0);
    QCOMPARE(items[2]->text(), U("Показывать отфильтрованные события"));
    items[2]->trigger();
    QCOMPARE(NumberColumn(list_), expected);
  }

  // Values outside every dialog item's range show as no selection. Opening the dialog and
  // following the selection must leave the encoded bytes and the marks unchanged.
  void openingAndFollowingTheSelectionStoresNothing() {
    zv::Configuration& c = form_->Config();
    // Values no dialog item holds: they show no selection and stay.
    zv::EventRec& odd = c.EventList[1];
    odd.Code() = 1234;
    odd.Section() = 150;
    odd.Zone() = 9999;
    odd.SmsNew() = 200;
    odd.SmsRestore() = -1;
    odd.VoiceNew() = 17;
    odd.VoiceRestore() = 255;
    // The list is refreshed so that it shows the odd values before the snapshot is taken.
    form_->RefreshPages();
    const std::string before = Bytes(c);
    const uint32_t marks = c.Marks.Flags;

    const int opening = EventNamed(c, "Вскрытие корпуса");
    DoubleClickCell(list_, RowOfEvent(list_, opening), 1);
    QVERIFY(dialog_->isVisible());
    QCOMPARE(dialog_->CurrentEvent(), opening);
    QCOMPARE(dialog_->windowTitle(), U("Параметры события: Вскрытие корпуса"));
    QCOMPARE(Edit("MaskEdit4")->text(), QStringLiteral("137"));
    QCOMPARE(Box("ComboBox1")->currentText(), U("Есть"));
    // The SMS box's index equals the stored message number, because index 0 is the "none" item.
    // That makes 3 here the event's default.
    QCOMPARE(Box("ComboBox5")->currentIndex(), 3);

    // A single click on another row moves the open dialog to that event without closing it.
    ClickCell(list_, RowOfEvent(list_, 1), 0);
    QCOMPARE(dialog_->CurrentEvent(), 1);
    QCOMPARE(Edit("MaskEdit4")->text(), QStringLiteral("1234"));
    QCOMPARE(Edit("MaskEdit1")->text(), QStringLiteral("150"));
    for (const char* name : {"ComboBox3", "ComboBox4", "ComboBox5", "ComboBox6"})
      QVERIFY2(Box(name)->currentIndex() == -1, name);
    // Moving onto a loop's sub-slot event and refreshing the open dialog must also store nothing.
    ClickCell(list_, RowOfEvent(list_, c.General.Params(zv::param::LoopSubSlot)), 0);
    dialog_->RefreshIfOpen();
    QVERIFY(Bytes(c) == before);
    QCOMPARE(c.Marks.Flags, marks);
  }

  // The code field keeps three digits. "1x2" stores 12 (the x is refused) and the list pads it to
  // "012". Then "3" gives 123, and "4" would push out the nonzero 1, so it is refused.
  void typedDigitsAreTheNumbersLastDigits() {
    const int opening = EventNamed(form_->Config(), "Вскрытие корпуса");
    const int row = RowOfEvent(list_, opening);
    DoubleClickCell(list_, row, 0);
    zv::EventRec& e = form_->Config().EventList[size_t(opening)];
    QLineEdit* code = Edit("MaskEdit4");
    code->setFocus();
    code->selectAll();
    QTest::keyClicks(code, "1x2");  // "x" is refused
    QCOMPARE(e.Code(), 12);
    QCOMPARE(list_->item(row, 2)->text(), QStringLiteral("012"));
    QTest::keyClicks(code, "34");  // a fourth digit pushes out no nonzero digit
    QCOMPARE(e.Code(), 123);
    QCOMPARE(code->text(), QStringLiteral("123"));
    code->selectAll();
    // Deleting the whole selection leaves an empty field, which stores 0 at once.
    QTest::keyClick(code, Qt::Key_Delete);
    QCOMPARE(e.Code(), 0);  // an empty field stores 0
    QTest::keyClicks(code, "5");
    // Return only finishes the edit: the text is padded to three digits and no default button
    // fires.
    QTest::keyClick(code, Qt::Key_Return);  // finishing shows the digits padded
    QCOMPARE(code->text(), QStringLiteral("005"));
    QVERIFY(!form_->Dialogs().Form7->isVisible());  // Enter is no click on a button

    // Typed at the end of a full field, the digits shift in from the right.
    QLineEdit* section = Edit("MaskEdit1");
    // The section field is full with two digits, and typing at the end shifts digits in from the
    // right. "00" then "1" gives 1, and "2" then gives 12.
    QCOMPARE(section->text(), QStringLiteral("00"));
    section->setFocus();
    section->end(false);
    QTest::keyClicks(section, "1");
    QCOMPARE(e.Section(), 1);
    QTest::keyClicks(section, "2");
    QCOMPARE(e.Section(), 12);
    QCOMPARE(list_->item(row, 3)->text(), QStringLiteral("12"));
    // The zone field works the same way with three digits: "000" with "12" typed gives 12, shown
    // as "012".
    QLineEdit* zone = Edit("MaskEdit2");
    zone->setFocus();
    zone->end(false);
    QTest::keyClicks(zone, "12");
    QCOMPARE(e.Zone(), 12);
    QCOMPARE(zone->text(), QStringLiteral("012"));
    QCOMPARE(list_->item(row, 4)->text(), QStringLiteral("012"));
  }

  // Three destinations are added and the pages refreshed, so the dialog's destination list has
  // three items to tick.
  void choicesStoreTheirIndexes() {
    zv::Configuration& c = form_->Config();
    c.DestinationList.resize(3);
    for (size_t d = 0; d < 3; ++d) c.DestinationList[d].Name = "Dest " + std::to_string(d + 1);
    form_->RefreshPages();
    const int opening = EventNamed(c, "Вскрытие корпуса");
    const int row = RowOfEvent(list_, opening);
    DoubleClickCell(list_, row, 0);
    zv::EventRec& e = c.EventList[size_t(opening)];

    QComboBox* sms = Box("ComboBox5");
    // Item 0 is "none" and item i is message i-1. Its name is expanded with 0 for the new-event
    // box and with 1 for the restoration box.
    QCOMPARE(sms->count(), int(c.SmsMessageList.size()) + 1);
    QCOMPARE(sms->itemText(0), U("Нет"));
    QCOMPARE(sms->itemText(3), zv::FromCp1251(zv::ExpandTemplate(c.SmsMessageList[2].Name, 0, c)));
    QCOMPARE(Box("ComboBox6")->itemText(3),
             zv::FromCp1251(zv::ExpandTemplate(c.SmsMessageList[2].Name, 1, c)));
    // The Sms column shows yes while either message is set. Clearing only the new-event message
    // keeps it at yes until the restoration message is cleared too.
    Choose(sms, 0);
    QCOMPARE(e.SmsNew(), 0);
    QCOMPARE(list_->item(row, 7)->text(), U("Есть"));  // the restoration's text is still set
    Choose(Box("ComboBox6"), 0);
    QCOMPARE(list_->item(row, 7)->text(), U("Нет"));

    // The voice box has "none" plus 16 voices, and its index is stored as the voice number.
    QCOMPARE(Box("ComboBox4")->itemText(0), U("нет"));
    QCOMPARE(Box("ComboBox4")->count(), 17);
    Choose(Box("ComboBox4"), 3);
    QCOMPARE(e.VoiceNew(), 3);
    QCOMPARE(list_->item(row, 6)->text(), U("Есть"));
    // Choosing item 1 of the first box clears bit 0x40 of the flags, and the restoration column
    // follows.
    Choose(Box("ComboBox1"), 1);
    QCOMPARE(e.Flags() & 0x40, 0);
    QCOMPARE(list_->item(row, 5)->text(), U("Нет"));

    auto* destinations = dialog_->findChild<QListWidget*>(QStringLiteral("evDestList"));
    QCOMPARE(destinations->count(), 3);
    QCOMPARE(destinations->item(1)->text(), QStringLiteral("Dest 2"));
    c.Marks.ReportsStale = false;
    // Ticking the second destination stores mask 0x40 and marks the reports stale. No loop is
    // marked, because this event is not a loop slot.
    destinations->item(1)->setCheckState(Qt::Checked);
    QCOMPARE(e.DestMask(), 0x40);
    QVERIFY(c.Marks.ReportsStale);
    QCOMPARE(list_->item(row, 8)->text(), U("Есть"));
    QVERIFY(!c.Marks.Flags);  // a general event belongs to no loop

    // What the saved file holds.
    chooser_.Answer = session_->Folder.File(QStringLiteral("choices.dat"));
    form_->findChild<QAction*>(QStringLiteral("N5"))->trigger();
    const std::string cli = BuiltProgram("zuzavizar-cli");
    if (cli.empty()) QSKIP("zuzavizar-cli is not built");
    const ProcessResult shown = RunProcess(cli, {"show", chooser_.Answer.toStdString()}, {});
    QCOMPARE(shown.ExitCode, 0);
    // Takes the saved record of this event by its index in EventList.
    const QJsonObject saved = QJsonDocument::fromJson(QByteArray::fromStdString(shown.Out))
                                  .object()[QStringLiteral("EventList")]
                                  .toArray()[opening]
                                  .toObject();
    QCOMPARE(saved[QStringLiteral("DestMask")].toInt(), 0x40);
    QCOMPARE(saved[QStringLiteral("VoiceNew")].toInt(), 3);
    QCOMPARE(saved[QStringLiteral("SmsNew")].toInt(), 0);
    QCOMPARE(saved[QStringLiteral("Code")].toInt(), 137);

    // Unticking the only ticked destination empties the mask, and the binding column shows no.
    destinations->item(1)->setCheckState(Qt::Unchecked);  // the last one: no binding left
    QCOMPARE(list_->item(row, 8)->text(), U("Нет"));
  }

  // Editing an event that is the sub slot of loop 1 marks only loop 1 as edited, and loops 0, 2
  // and 3 stay unmarked.
  void editOfALoopSubEventMarksItsLoop() {
    zv::Configuration& c = form_->Config();
    const int sub = c.General.Params(zv::param::LoopSubSlot + 1);
    DoubleClickCell(list_, RowOfEvent(list_, sub), 0);
    QCOMPARE(dialog_->CurrentEvent(), sub);
    QVERIFY(!c.Marks.Flags);
    Choose(Box("ComboBox3"), 2);
    QCOMPARE(c.EventList[size_t(sub)].VoiceRestore(), 2);
    QVERIFY(c.Marks.EventEdited(1));
    QVERIFY(!c.Marks.EventEdited(0) && !c.Marks.EventEdited(2) && !c.Marks.EventEdited(3));
  }

  // The filter is switched off first so that the last row is the last event, and the dialog is
  // then opened from the popup's first item.
  void theDialogClosesWhenTheEventsGoAway() {
    QList<QAction*> items = Popup(0);
    items[2]->trigger();  // every event
    const int last = list_->rowCount() - 1;
    list_->selectRow(last);
    Popup(last)[0]->trigger();  // "Изменить параметры события"
    QVERIFY(dialog_->isVisible());
    QCOMPARE(dialog_->CurrentEvent(), last);

    // After this trigger the dialog must be hidden and report -1 as its current event.
    form_->findChild<QAction*>(QStringLiteral("N3"))->trigger();
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(dialog_->CurrentEvent(), -1);

    // An open dialog whose event vanished without a refresh stores nothing.
    DoubleClickCell(list_, list_->rowCount() - 1, 0);
    zv::Configuration& c = form_->Config();
    c.EventList.pop_back();
    const std::string before = Bytes(c);
    QTest::keyClicks(Edit("MaskEdit2"), "9");
    Choose(Box("ComboBox4"), 1);
    QVERIFY(Bytes(c) == before);

    // Leaving the page closes the dialog.
    DoubleClickCell(list_, 0, 0);
    QVERIFY(dialog_->isVisible());
    // Switching to another page must hide the open dialog.
    form_->PageControl1->setCurrentWidget(form_->TabSheet6);
    QVERIFY(!dialog_->isVisible());
  }

  // The first SMS button opens the message editor on the event's new-event message, index 3.
  // Closing the editor refills the still-open dialog with the changed text and keeps the
  // selection.
  void smsButtonsOpenTheEditorAndItsChangesShow() {
    zv::Configuration& c = form_->Config();
    const int opening = EventNamed(c, "Вскрытие корпуса");
    DoubleClickCell(list_, RowOfEvent(list_, opening), 0);
    dialog_->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    zv::TForm7* editor = form_->Dialogs().Form7;
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->SelectedSection(), int(zv::TForm7::kMessages));
    QCOMPARE(editor->SelectedIndex(), 3);
    c.SmsMessageList[2].Name = "New text";
    editor->close();  // closing the editor refills the open dialog
    QCOMPARE(Box("ComboBox5")->itemText(3), QStringLiteral("New text"));
    QCOMPARE(Box("ComboBox5")->currentIndex(), 3);
    QVERIFY(dialog_->isVisible());

    // An out-of-range restoration message makes the editor open with index 0 selected.
    c.EventList[size_t(opening)].SmsRestore() = 500;  // no such message: the editor opens on none
    dialog_->RefreshIfOpen();
    dialog_->findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    QCOMPARE(editor->SelectedIndex(), 0);
  }

 private:
  // Opens the list's context menu at the centre of the row's second cell and hides it at once, so
  // the test does not wait on it. Returns the actions that the opening built.
  QList<QAction*> Popup(int row) {
    ContextMenuAt(list_, CellCentre(list_, row, 1));
    auto* menu = form_->findChild<QMenu*>(QStringLiteral("DestMenu"));
    menu->hide();
    return menu->actions();
  }
  // Looks a child up by object name inside the dialog; a missing name gives null.
  QLineEdit* Edit(const char* name) { return dialog_->findChild<QLineEdit*>(QLatin1String(name)); }
  QComboBox* Box(const char* name) { return dialog_->findChild<QComboBox*>(QLatin1String(name)); }

  // Owns the window for one test; it is reset in cleanup.
  std::unique_ptr<GuiSession> session_;
  ScriptedChooser chooser_;
  // These pointers point into the session, so they are valid only until cleanup and are set again
  // by init.
  zv::TForm1* form_ = nullptr;
  QTableWidget* list_ = nullptr;
  zv::TForm2* dialog_ = nullptr;
};

QTEST_MAIN(EventsPageTest)
#include "events_page_test.moc"
