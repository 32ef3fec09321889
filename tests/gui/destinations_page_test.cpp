// The destinations page and the destination settings dialog: the tree with its popup, adding
// and its limit, the options of destinations and phones, the masks kept in step by deleting and
// moving, and what a saved file and the device keep of a typed number.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "app/main_window.h"
#include "editor/dest_settings_dialog.h"
#include "editor/destinations_page.h"
#include "editor/qt_text.h"
#include "model/destination_rules.h"
#include "model/text_1251.h"
#include "support/child_process.h"
#include "support/gui_session.h"

using zv::U;
using namespace zv::test;

namespace {

// Types text as key presses, also characters outside Latin-1.
void Type(QWidget* widget, const QString& text) {
  // Each character goes as a key press with Qt::Key_unknown and the character as its text, so
  // Cyrillic letters reach the widget's key handling; no release event is sent.
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
  }
}

// Return commits a typed combo-box value, which the wait and repeat checks rely on.
void Enter(QWidget* widget) { QTest::keyClick(widget, Qt::Key_Return); }

void Choose(QComboBox* box, int index) {
  box->setCurrentIndex(index);
  // setCurrentIndex alone emits no activated signal, which Qt sends only on a user's choice;
  // emitting it by hand runs the handlers that store the choice.
  emit box->activated(index);
}

QStringList ActionTexts(const QMenu* menu) {
  QStringList texts;
  // Separators are listed as "-" so an expected popup can show where they fall.
  for (const QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return texts;
}

// Names and dial strings in the configuration are held as Windows-1251 bytes, so expected values
// are converted from the UTF-8 literals first.
std::string Cp(const char* utf8) { return zv::Utf8ToCp1251(utf8); }

}  // namespace

class DestinationsPageTest : public QObject {
  Q_OBJECT

 private slots:
  // Each test gets a new session and so a fresh configuration; the chooser stands in for the file
  // dialogs of the open and save actions, and the destinations page is made current before its
  // widgets are looked up.
  void init() {
    session_ = std::make_unique<GuiSession>();
    QVERIFY(session_->Start());
    form_ = &session_->Form();
    form_->SetFileChooser(&chooser_);
    form_->show();
    form_->PageControl1->setCurrentWidget(form_->TabSheet2);
    page_ = form_->TabSheet2;
    tree_ = page_->findChild<QTreeWidget*>(QStringLiteral("Dest"));
    menu_ = form_->findChild<QMenu*>(QStringLiteral("DestMenu"));
    QVERIFY(tree_ && menu_);
  }
  // Destroying the session after each test keeps one test's destinations and messages out of the
  // next.
  void cleanup() { session_.reset(); }

  void freshStartAddingAndTheLimit() {
    zv::Configuration& c = form_->Config();
    // With no destination the tree holds one hint node, and its popup offers only adding.
    QCOMPARE(tree_->topLevelItemCount(), 1);
    QCOMPARE(tree_->topLevelItem(0)->text(0), U("Правый клик"));
    QCOMPARE(Popup(tree_->topLevelItem(0)), QStringList{U("Добавить адресат")});
    // Button1 accepts the dialog; the count below stays one because the first destination replaces
    // the hint node.
    AnswerForm5([](zv::TForm5* dialog) { Button(dialog, "Button1")->click(); });
    Pick(tree_->topLevelItem(0), "Добавить адресат");
    QCOMPARE(tree_->topLevelItemCount(), 1);
    QCOMPARE(tree_->topLevelItem(0)->text(0), U("Адресат1"));
    QCOMPARE(tree_->topLevelItem(0)->childCount(), 1);
    QCOMPARE(tree_->topLevelItem(0)->child(0)->text(0), U("Телефон 1"));
    QCOMPARE(c.DestinationList.size(), size_t(1));
    const zv::DestinationRec& d = c.DestinationList[0];
    QCOMPARE(d.AutoNo(), 1);
    QCOMPARE(d.DeliveryLimit(), 1);
    QCOMPARE(d.ConfirmWait(), 30);
    QCOMPARE(d.DestFlags(), uint8_t(0x88));
    QCOMPARE(d.Phones.size(), size_t(1));
    QCOMPARE(d.Phones[0].PhoneFlags(), uint8_t(0xF0));
    QCOMPARE(d.Phones[0].AutoNo(), 1);

    // The new phone has nothing to reach it by: shown switched off, not to be switched on.
    tree_->setCurrentItem(tree_->topLevelItem(0)->child(0));
    QVERIFY(Find<QWidget>("FhoneGroup")->isVisible());
    QVERIFY(Find<QCheckBox>("CheckBox19")->isChecked());
    QVERIFY(!Find<QCheckBox>("CheckBox19")->isEnabled());

    // The popups of a destination, of its only phone, and of one of two phones.
    const QStringList destination = {U("Добавить адресат"), U("Удалить адресат"), U("Удалить все адресаты"),
                                     U("Переименовать адресат"), "-", U("Адресат1 : добавить телефон.")};
    QCOMPARE(Popup(tree_->topLevelItem(0)), destination);
    const QStringList onlyPhone = {U("Переименовать телефон"), "-", U("Адресат1 : добавить телефон.")};
    QCOMPARE(Popup(tree_->topLevelItem(0)->child(0)), onlyPhone);
    Pick(tree_->topLevelItem(0)->child(0), "Адресат1 : добавить телефон.");
    QCOMPARE(tree_->currentItem()->text(0), U("Телефон 2"));
    // A second phone adds a delete item for itself in front of the items an only phone gets.
    QCOMPARE(Popup(tree_->currentItem()), QStringList{U("Телефон 2 : удалить телефон.")} + onlyPhone);
    Pick(tree_->currentItem(), "Телефон 2 : удалить телефон.");
    QCOMPARE(c.DestinationList[0].Phones.size(), size_t(1));
    tree_->setCurrentItem(nullptr);
    QCOMPARE(Popup(nullptr), QStringList{});  // nothing selected: no items

    // Seven more without the dialog, then the ninth is refused.
    c.ConfirmDestDialog = false;
    // With ConfirmDestDialog false each add skips the dialog; eight is the limit, so the ninth
    // attempt leaves list and tree as they were and records one error message.
    for (int i = 0; i < 7; ++i) Pick(tree_->topLevelItem(0), "Добавить адресат");
    QCOMPARE(c.DestinationList.size(), size_t(8));
    QCOMPARE(tree_->topLevelItem(7)->text(0), U("Адресат8"));
    QVERIFY(session_->Recorder.Messages.empty());
    Pick(tree_->topLevelItem(0), "Добавить адресат");
    QCOMPARE(c.DestinationList.size(), size_t(8));
    QCOMPARE(tree_->topLevelItemCount(), 8);
    QCOMPARE(session_->Recorder.Messages.size(), size_t(1));
    QCOMPARE(session_->Recorder.Messages[0].Text, std::string("Адресатов может быть не больше 8"));
    QCOMPARE(session_->Recorder.Messages[0].Caption, std::string("Ошибка"));

    // Deleting every destination brings the hint back.
    Pick(tree_->topLevelItem(3), "Удалить все адресаты");
    QVERIFY(c.DestinationList.empty());
    QCOMPARE(tree_->topLevelItemCount(), 1);
    QCOMPARE(tree_->topLevelItem(0)->text(0), U("Правый клик"));
  }

  // Deleting and moving destinations keep every event's routing with its destination.
  void masksFollowTheirDestinations() {
    // Each case builds three destinations with `mask` on the first event, acts, and checks the
    // mask after. Bit 0x80 is the first destination, 0x40 the second and 0x20 the third: deleting
    // the first turns 0x60 into 0xC0, and dragging the first onto the third leaves it second, so
    // 0x80 becomes 0x40.
    struct Case {
      const char* what;
      int32_t mask;
      std::function<void()> act;
      int32_t expected;
      QStringList names;
    } cases[] = {
        {"delete 0", 0x60, [this] { Pick(tree_->topLevelItem(0), "Удалить адресат"); }, 0xC0,
         {U("Адресат2"), U("Адресат3")}},
        {"delete 1", 0xE0, [this] { Pick(tree_->topLevelItem(1), "Удалить адресат"); }, 0xC0,
         {U("Адресат1"), U("Адресат3")}},
        {"drag 0 onto 2", 0x80, [this] { page_->DestEndDrag(tree_->topLevelItem(0), tree_->topLevelItem(2)); },
         0x40, {U("Адресат2"), U("Адресат1"), U("Адресат3")}},
        {"drag 2 onto 0", 0x20, [this] { page_->DestEndDrag(tree_->topLevelItem(2), tree_->topLevelItem(0)); },
         0x80, {U("Адресат3"), U("Адресат1"), U("Адресат2")}},
        {"delete all", 0xE0, [this] { Pick(tree_->topLevelItem(0), "Удалить все адресаты"); }, 0x00,
         {U("Правый клик")}},
    };
    zv::Configuration& c = form_->Config();
    for (const Case& k : cases) {
      ThreeDestinations(k.mask);
      k.act();
      QVERIFY2(c.EventList[0].DestMask() == k.expected, k.what);
      QVERIFY2(TopTexts() == k.names, k.what);
      // ThreeDestinations clears both marks, so this shows that each act sets them.
      QVERIFY2(c.Marks.EventsStale && c.Marks.ReportsStale, k.what);
    }

    // A phone goes only among the phones of its own destination; a destination only among
    // destinations.
    ThreeDestinations(0xA0);
    Pick(tree_->topLevelItem(0), "Адресат1 : добавить телефон.");
    QTreeWidgetItem* first = tree_->topLevelItem(0);
    QTreeWidgetItem* other = tree_->topLevelItem(1)->child(0);
    // Refused moves: a phone onto another destination's phone or onto a destination, a destination
    // onto a phone, anything onto empty space.
    QVERIFY(!page_->DestDragOver(first->child(0), other));
    QVERIFY(!page_->DestDragOver(first->child(0), tree_->topLevelItem(1)));
    QVERIFY(!page_->DestDragOver(first, other));
    QVERIFY(!page_->DestDragOver(first, nullptr));
    const zv::Configuration before = c;
    // Ending a refused drag anyway changes neither the list, the mask nor the other destination's
    // phones.
    page_->DestEndDrag(first->child(0), other);
    QCOMPARE(c.EventList[0].DestMask(), 0xA0);
    QVERIFY(c.DestinationList == before.DestinationList);
    QCOMPARE(tree_->topLevelItem(1)->childCount(), 1);
    // Dropping the second phone on the first puts it in front, so Phones[0] now carries number 2,
    // and the event mask is untouched.
    QVERIFY(page_->DestDragOver(first->child(1), first->child(0)));
    page_->DestEndDrag(first->child(1), first->child(0));
    QCOMPARE(c.DestinationList[0].Phones[0].AutoNo(), 2);
    QCOMPARE(first->child(0)->text(0), U("Телефон 2"));
    QCOMPARE(c.EventList[0].DestMask(), 0xA0);
  }

  void dialStringsKeepTheDeviceAlphabet() {
    zv::Configuration& c = form_->Config();
    ThreeDestinations(0);
    tree_->setCurrentItem(tree_->topLevelItem(0)->child(0));
    zv::PhoneRec& phone = c.DestinationList[0].Phones[0];
    QLineEdit* dial = Find<QLineEdit>("Edit5");
    dial->setFocus();
    Type(dial, QStringLiteral("8p123#"));
    QCOMPARE(phone.Dial, std::string("8p123#"));
    dial->selectAll();
    QTest::keyClick(dial, Qt::Key_Delete);
    QCOMPARE(phone.Dial, std::string());
    // A pasted text with any character outside the alphabet is refused whole, not filtered:
    // nothing of "12a" arrives.
    QApplication::clipboard()->setText(QStringLiteral("12a"));
    QTest::keyClick(dial, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(dial->text(), QString());
    QCOMPARE(phone.Dial, std::string());
    Type(dial, U("8P1гт"));  // "т" is not in the alphabet
    QCOMPARE(dial->text(), U("8P1г"));
    // The field keeps the typed capital, while the stored dial string is lower case, in
    // Windows-1251.
    QCOMPARE(phone.Dial, Cp("8p1г"));
    Type(Find<QLineEdit>("Edit6"), U("Пп"));
    // The GSM prefix is lowered the same way.
    QCOMPARE(phone.GsmPrefix, Cp("пп"));
    Find<QLineEdit>("Edit6")->selectAll();
    QTest::keyClick(Find<QLineEdit>("Edit6"), Qt::Key_Delete);

    // A usable channel lets the user switch the phone on.
    QCheckBox* off = Find<QCheckBox>("CheckBox19");
    QVERIFY(!off->isEnabled());
    Choose(Find<QComboBox>("ComboBox5"), 3);  // "Sms - текст"
    // Item 3 stores formats 0x40; a usable channel enables the off box, which stays ticked.
    QCOMPARE(phone.Formats(), 0x40u);
    QVERIFY(off->isEnabled() && off->isChecked());
    off->click();
    // Unticking clears bit 0x20 of the new phone's 0xF0.
    QCOMPARE(phone.PhoneFlags(), uint8_t(0xD0));

    // The saved file, and the device's copy read back (which spells "г" as "t").
    chooser_.Answer = session_->Folder.File(QStringLiteral("dial.dat"));
    // N5 saves to the chooser's answer without a dialog.
    form_->findChild<QAction*>(QStringLiteral("N5"))->trigger();
    const std::string cli = BuiltProgram("zuzavizar-cli"), sim = BuiltProgram("virel-sim");
    // Without both helper programs the device half of the test is skipped, after the save has run.
    if (cli.empty() || sim.empty()) QSKIP("zuzavizar-cli and virel-sim are not built");
    QCOMPARE(SavedPhone(cli, chooser_.Answer)[QStringLiteral("Dial")].toString(), U("8p1г"));
    const std::string link = session_->Folder.File(QStringLiteral("com")).toStdString();
    // The simulator serves a link at `link` with the given password; the test waits for that path
    // to appear before running the command-line tool.
    BackgroundProcess device(sim, {"--link", link, "--password", "135790"});
    QVERIFY(device.Started() && WaitForPath(link));
    const EnvChanges env = {{"ZV_PASSWORD", "135790"}};
    // The command-line tool programs the saved file into the simulator and reads it back into
    // read.dat, both times taking the password from ZV_PASSWORD.
    ProcessResult r = RunProcess(cli, {"program", chooser_.Answer.toStdString(), "--port", link}, env);
    QVERIFY2(r.ExitCode == 0, r.Err.c_str());
    const QString read = session_->Folder.File(QStringLiteral("read.dat"));
    r = RunProcess(cli, {"read", "--port", link, "-o", read.toStdString()}, env);
    QVERIFY2(r.ExitCode == 0, r.Err.c_str());
    QCOMPARE(SavedPhone(cli, read)[QStringLiteral("Dial")].toString(), QStringLiteral("8p1t"));
  }

  void settingsDialogOfANewDestination() {
    zv::Configuration& c = form_->Config();
    // "Отмена" adds nothing; the next attempt offers the same name.
    AnswerForm5([](zv::TForm5* dialog) {
      // A fresh dialog offers the next automatic name with CheckBox2 ticked, CheckBox1 not, the
      // first items chosen and the wait combo hidden.
      QCOMPARE(Edit(dialog, "Edit1")->text(), U("Адресат1"));
      QVERIFY(Box(dialog, "CheckBox2")->isChecked());
      QVERIFY(!Box(dialog, "CheckBox1")->isChecked());
      QCOMPARE(Combo(dialog, "ComboBox1")->currentIndex(), 0);
      QCOMPARE(Combo(dialog, "ComboBox31")->currentIndex(), 0);
      QVERIFY(!Combo(dialog, "ComboBox2")->isVisible());
      Edit(dialog, "Edit1")->setFocus();
      Type(Edit(dialog, "Edit1"), U("Охрана"));
      // Button2 cancels, so the typed name is dropped.
      Button(dialog, "Button2")->click();
    });
    Pick(tree_->topLevelItem(0), "Добавить адресат");
    QVERIFY(c.DestinationList.empty());
    QCOMPARE(TopTexts(), QStringList{U("Правый клик")});
    QVERIFY(c.Marks.ReportsStale);

    // Options set in the dialog reach the added destination.
    AnswerForm5([](zv::TForm5* dialog) {
      QCOMPARE(Edit(dialog, "Edit1")->text(), U("Адресат1"));
      Choose(Combo(dialog, "ComboBox1"), 1);  // "с подтвержением"
      QComboBox* wait = Combo(dialog, "ComboBox2");
      QVERIFY(wait->isVisible() && dialog->findChild<QLabel*>(QStringLiteral("Label5"))->isVisible());
      QCOMPARE(wait->currentText(), U("60 сек."));
      wait->setFocus();
      // 45 typed and confirmed shows as 44 seconds and is stored as 22: the wait keeps even
      // seconds at half value.
      Type(wait, QStringLiteral("45"));
      Enter(wait);
      QCOMPARE(wait->currentText(), U("44 сек."));
      Choose(Combo(dialog, "ComboBox31"), 3);  // "1 час"
      Box(dialog, "CheckBox1")->click();
      Box(dialog, "CheckBox3")->click();  // ticked and unticked again: still offered
      Box(dialog, "CheckBox3")->click();
      Edit(dialog, "Edit1")->selectAll();
      Type(Edit(dialog, "Edit1"), U("Охрана"));
      Button(dialog, "Button1")->click();
    });
    Pick(tree_->topLevelItem(0), "Добавить адресат");
    QCOMPARE(c.DestinationList.size(), size_t(1));
    const zv::DestinationRec& d = c.DestinationList[0];
    QCOMPARE(d.Name, Cp("Охрана"));
    QCOMPARE(d.ConfirmWait(), 22);
    QCOMPARE(d.DeliveryLimit(), 8);
    // 0x88 are a new destination's flags; the other two bits come from the options set in the
    // dialog.
    QCOMPARE(d.DestFlags(), uint8_t(0x88 | 0x40 | 0x04));
    QCOMPARE(d.Phones.size(), size_t(1));
    QCOMPARE(TopTexts(), QStringList{U("Охрана")});
    QVERIFY(c.ConfirmDestDialog);

    // Ticked "больше не показывать" and "Отмена": nothing added, no dialog until "Новый".
    AnswerForm5([](zv::TForm5* dialog) {
      Box(dialog, "CheckBox3")->click();
      dialog->close();  // closing is "Отмена"
    });
    Pick(tree_->topLevelItem(0), "Добавить адресат");
    QCOMPARE(c.DestinationList.size(), size_t(1));
    QVERIFY(!c.ConfirmDestDialog);
    Pick(tree_->topLevelItem(0), "Добавить адресат");  // at once, no dialog
    QCOMPARE(c.DestinationList.size(), size_t(2));
    // The skipped dialog means the next automatic name is used as it stands.
    QCOMPARE(c.DestinationList[1].Name, Cp("Адресат2"));
    form_->findChild<QAction*>(QStringLiteral("N3"))->trigger();
    QVERIFY(c.ConfirmDestDialog);
  }

  void phoneOptionsAndTheTelephoneLineSwitch() {
    zv::Configuration& c = form_->Config();
    ThreeDestinations(0);
    auto& phones = c.DestinationList[0].Phones;
    phones[0].Dial = "123";
    phones[0].SetFormats(0x01);  // line Contact-ID only
    phones[0].PhoneFlags() = 0x80;
    phones.push_back(phones[0]);
    phones[1].SetFormats(0x27);  // GSM code 2, line code 7: no items
    phones[1].PhoneFlags() = 0xC9;  // repeat index 9: no item
    phones.push_back(phones[0]);
    phones[2].SetFormats(0xC3);  // GSM code 12
    c.General.LineFlags() |= 0x08;  // telephone line switched off
    page_->Refresh();

    tree_->setCurrentItem(tree_->topLevelItem(0)->child(0));
    QVERIFY(Find<QCheckBox>("CheckBox19")->isChecked());
    QVERIFY(!Find<QCheckBox>("CheckBox19")->isEnabled());
    // Selecting a phone with no usable channel forces it off: bit 0x20 is added to 0x80.
    QCOMPARE(phones[0].PhoneFlags(), uint8_t(0xA0));
    // With the telephone line switched off, RadioButton1 cannot be chosen.
    QVERIFY(!Find<QRadioButton>("RadioButton1")->isEnabled());
    QVERIFY(Find<QRadioButton>("RadioButton2")->isChecked());
    QCOMPARE(Find<QComboBox>("ComboBox6")->currentIndex(), 1);

    tree_->setCurrentItem(tree_->topLevelItem(0)->child(1));
    QComboBox* gsm = Find<QComboBox>("ComboBox5");
    QComboBox* line = Find<QComboBox>("ComboBox6");
    // Codes without an item leave both format combo boxes unselected with a placeholder, and
    // repeat index 9 leaves ComboBox8 unselected.
    QCOMPARE(gsm->currentIndex(), -1);
    QCOMPARE(gsm->placeholderText(), U("Сорвел-Т (\?\?\?)"));
    QCOMPARE(line->currentIndex(), -1);
    QCOMPARE(line->placeholderText(), U("неподдерживаемый тип"));
    QCOMPARE(Find<QComboBox>("ComboBox8")->currentIndex(), -1);
    QCOMPARE(phones[1].PhoneFlags(), uint8_t(0xC9));  // a usable GSM channel: as it was
    tree_->setCurrentItem(tree_->topLevelItem(0)->child(2));
    QCOMPARE(gsm->placeholderText(), U("неподдерживаемый тип"));
    Choose(line, 2);
    // The line item replaces only the low four bits: 0xC3 becomes 0xC2, keeping GSM code 12.
    QCOMPARE(phones[2].Formats(), 0xC2u);
    c.General.LineFlags() &= ~0x08;
    // Switching the line back on takes a Refresh and a new selection before RadioButton1 is
    // enabled.
    page_->Refresh();
    tree_->setCurrentItem(tree_->topLevelItem(0)->child(2));
    QVERIFY(Find<QRadioButton>("RadioButton1")->isEnabled());
    Find<QRadioButton>("RadioButton1")->click();
    // RadioButton1 clears bit 0x80; CheckBox17 below sets 0x40.
    QCOMPARE(phones[2].PhoneFlags() & 0x80, 0);
    Find<QCheckBox>("CheckBox17")->click();
    QCOMPARE(phones[2].PhoneFlags() & 0x40, 0x40);

    // The destination's name edit writes the destination and its node only.
    QLineEdit* name = Find<QLineEdit>("Edit26");
    name->setFocus();
    name->selectAll();
    Type(name, U("Пульт"));
    QCOMPARE(c.DestinationList[0].Name, Cp("Пульт"));
    QCOMPARE(tree_->topLevelItem(0)->text(0), U("Пульт"));
    // All three phones were copied from the first, so the third is named "Телефон 1" as well; only
    // the destination's name changed.
    QCOMPARE(tree_->topLevelItem(0)->child(2)->text(0), U("Телефон 1"));
    QCOMPARE(phones[2].Name, Cp("Телефон 1"));
    // Without selecting first, the typed letter is appended to the phone name, and only the phone
    // and its node change.
    Type(Find<QLineEdit>("Edit25"), U("А"));
    QCOMPARE(phones[2].Name, Cp("Телефон 1А"));
    QCOMPARE(tree_->topLevelItem(0)->child(2)->text(0), U("Телефон 1А"));
    QCOMPARE(c.DestinationList[0].Name, Cp("Пульт"));
  }

  void destinationOptionsAndTypedNumbers() {
    zv::Configuration& c = form_->Config();
    ThreeDestinations(0);
    zv::DestinationRec& d = c.DestinationList[1];
    d.SetDeliveryLimit(40);
    d.DestFlags() = 0x41;  // both delivery bits: the preliminary call wins
    tree_->setCurrentItem(tree_->topLevelItem(1));
    QCOMPARE(Find<QComboBox>("ComboBox31")->currentIndex(), 5);
    // Showing the destination snaps the stored limit 40 to 61, the value behind item 5.
    QCOMPARE(d.DeliveryLimit(), 61);
    // Both delivery bits show as item 2, and the confirmation options stay off until item 1 is
    // chosen, which leaves only 0x40.
    QCOMPARE(Find<QComboBox>("ComboBox7")->currentIndex(), 2);
    QVERIFY(!Find<QCheckBox>("CheckBox15")->isEnabled());
    QVERIFY(!Find<QComboBox>("ComboBox21")->isVisible());
    Choose(Find<QComboBox>("ComboBox7"), 1);
    QCOMPARE(d.DestFlags(), uint8_t(0x40));
    QComboBox* wait = Find<QComboBox>("ComboBox21");
    QVERIFY(wait->isVisible() && Find<QCheckBox>("CheckBox15")->isEnabled());
    // Each typed wait is stored at half value and shown doubled: 7 is stored as 3 and shown as 6
    // seconds; 0 and 300 both end at 1, shown as 2; 120 is stored as 60.
    struct Typed { const char* text; int32_t stored; const char* shown; } typed[] = {
        {"7", 3, "6 сек."}, {"1", 1, "2 сек."}, {"0", 1, "2 сек."}, {"300", 1, "2 сек."}, {"120", 60, "120 сек."},
    };
    for (const Typed& t : typed) {
      wait->setFocus();
      Type(wait, QString::fromLatin1(t.text));
      Enter(wait);
      QCOMPARE(d.ConfirmWait(), t.stored);
      QCOMPARE(wait->currentText(), U(t.shown));
    }
    Find<QCheckBox>("CheckBox13")->click();
    // CheckBox13 adds 0x10 to 0x40.
    QCOMPARE(d.DestFlags(), uint8_t(0x50));
    Choose(Find<QComboBox>("ComboBox31"), 7);
    QCOMPARE(d.DeliveryLimit(), 181);

    // The repeat counts: typing replaces the selected entry's count for every phone.
    tree_->setCurrentItem(tree_->topLevelItem(1)->child(0));
    QComboBox* repeat = Find<QComboBox>("ComboBox8");
    QCOMPARE(repeat->currentIndex(), 0);
    repeat->setFocus();
    Type(repeat, QStringLiteral("25"));
    Enter(repeat);
    // Typing into the repeat combo writes table entry 0, which the selected item points to, and
    // relabels that item; the phone keeps 0xF0.
    QCOMPARE(c.General.Params(zv::param::VoiceRepeatTable), uint8_t(25));
    QCOMPARE(repeat->itemText(0), QStringLiteral("0: 25"));
    QCOMPARE(c.DestinationList[1].Phones[0].PhoneFlags(), uint8_t(0xF0));
    Choose(repeat, 3);
    // Choosing item 3 puts 3 in the phone's low four bits, 0xF0 to 0xF3; entry 3 of the table
    // holds 40.
    QCOMPARE(c.DestinationList[1].Phones[0].PhoneFlags(), uint8_t(0xF3));
    QCOMPARE(c.General.Params(zv::param::VoiceRepeatTable + 3), uint8_t(40));

    // Renaming in the tree: the name is stored and no longer holds a number.
    Pick(tree_->topLevelItem(0), "Переименовать адресат");
    // Renaming opens an item editor inside the tree's viewport.
    auto* editor = tree_->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText(U("Охрана"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the view commits an edit once the key is handled
    QCOMPARE(c.DestinationList[0].Name, Cp("Охрана"));
    // A typed name drops the automatic number to 0.
    QCOMPARE(c.DestinationList[0].AutoNo(), 0);
    QCOMPARE(tree_->topLevelItem(0)->text(0), U("Охрана"));
    QCOMPARE(Find<QLineEdit>("Edit26")->text(), U("Охрана"));
    // With the third number cleared only the second destination holds one, 2; the new destination
    // is named "Адресат3", not after the count of destinations, which would give 4.
    c.DestinationList[2].SetAutoNo(0);
    c.ConfirmDestDialog = false;
    Pick(tree_->topLevelItem(0), "Добавить адресат");  // only "Адресат2" holds a number
    QCOMPARE(tree_->topLevelItem(3)->text(0), U("Адресат3"));
  }

 private:
  template <class W>
  W* Find(const char* name) {
    W* widget = page_->findChild<W*>(QString::fromLatin1(name));
    // A missing widget ends the whole run with a message naming it.
    if (!widget) qFatal("no %s", name);
    return widget;
  }
  // These return null when no child has the name.
  static QPushButton* Button(QWidget* dialog, const char* name) { return dialog->findChild<QPushButton*>(name); }
  static QCheckBox* Box(QWidget* dialog, const char* name) { return dialog->findChild<QCheckBox*>(name); }
  static QComboBox* Combo(QWidget* dialog, const char* name) { return dialog->findChild<QComboBox*>(name); }
  static QLineEdit* Edit(QWidget* dialog, const char* name) { return dialog->findChild<QLineEdit*>(name); }

  // The next showing of the destination settings dialog runs `answer` (which must close it).
  void AnswerForm5(std::function<void(zv::TForm5*)> answer) {
    zv::TForm5* dialog = form_->Dialogs().Form5;
    // The zero-delay timer runs once events are processed, which the QVERIFY expects to be while
    // the dialog is open; rejecting a dialog still shown keeps a forgotten close from blocking the
    // test, and the timer goes with the dialog if it is destroyed.
    QTimer::singleShot(0, dialog, [dialog, answer] {
      QVERIFY(dialog->isVisible());
      answer(dialog);
      if (dialog->isVisible()) dialog->reject();
    });
  }

  // The popup of a node and the choice of one of its items.
  void Pick(QTreeWidgetItem* item, const char* caption) {
    // The popup must be requested first, since the menu's items depend on the node clicked; a
    // caption with no matching item records a failure naming it.
    Popup(item);
    for (QAction* action : menu_->actions())
      if (action->text() == U(caption)) {
        action->trigger();
        return;
      }
    QFAIL(caption);
  }

  // Three destinations with one phone each and one event routed by `mask`.
  void ThreeDestinations(int32_t mask) {
    zv::Configuration& c = form_->Config();
    c.DestinationList.clear();
    for (int i = 0; i < 3; ++i) {
      // Each destination is made before it is appended, so NewDestination sees the ones before it;
      // the names come out as "Адресат1" to "Адресат3", as the cases above expect.
      zv::DestinationRec d = zv::NewDestination(c);
      d.Phones.push_back(zv::NewPhone(d));
      c.DestinationList.push_back(d);
    }
    c.EventList[0].DestMask() = mask;
    // Both stale marks are cleared so a later check shows what the action set; Refresh rebuilds
    // the tree from the list.
    c.Marks.EventsStale = c.Marks.ReportsStale = false;
    page_->Refresh();
  }

  QStringList TopTexts() const {
    QStringList texts;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) texts << tree_->topLevelItem(i)->text(0);
    return texts;
  }

  static QJsonObject SavedPhone(const std::string& cli, const QString& file) {
    // The command-line tool prints the file as JSON; the first phone of the first destination is
    // taken.
    const ProcessResult shown = RunProcess(cli, {"show", file.toStdString()}, {});
    return QJsonDocument::fromJson(QByteArray::fromStdString(shown.Out))
        .object()[QStringLiteral("DestinationList")]
        .toArray()[0]
        .toObject()[QStringLiteral("Phones")]
        .toArray()[0]
        .toObject();
  }

  // Right click on a node (nullptr: on empty space) and the items the popup offers.
  QStringList Popup(QTreeWidgetItem* item) {
    // Empty space is taken near the viewport's bottom-left corner.
    const QPoint pos = item ? tree_->visualItemRect(item).center() : QPoint(5, tree_->viewport()->height() - 5);
    QTest::mousePress(tree_->viewport(), Qt::RightButton, Qt::NoModifier, pos);
    QTest::mouseRelease(tree_->viewport(), Qt::RightButton, Qt::NoModifier, pos);
    // A right click through QTest sends no context-menu event, so the signal the page listens to
    // is emitted by hand after the press has picked the node.
    emit tree_->customContextMenuRequested(pos);
    const QStringList texts = ActionTexts(menu_);
    // Hiding the menu leaves no popup open for the next step.
    menu_->hide();
    return texts;
  }

  // The session owns the window; form_, page_, tree_ and menu_ point into it and are set again by
  // init.
  std::unique_ptr<GuiSession> session_;
  ScriptedChooser chooser_;
  zv::TForm1* form_ = nullptr;
  zv::DestinationsPage* page_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QMenu* menu_ = nullptr;
};

QTEST_MAIN(DestinationsPageTest)
#include "destinations_page_test.moc"
