// The remote-control page: the work-phone edits with their "???" rule, the tree of commands
// and phone parameters with the phones bound to each, the modes of the call-control item, the
// forwarding flags, and a command password and the flags through program and read over a
// virel-sim on a pseudo-terminal.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "app/main_window.h"
#include "editor/remote_control_page.h"
#include "editor/users_page.h"
#include "support/child_process.h"
#include "support/gui_session.h"
#include "support/gui_user.h"
#include "support/temp_dir.h"

namespace {

// U converts a UTF-8 literal to a QString, so the Cyrillic captions can be compared as written in
// the source.
QString U(const char* text) { return QString::fromUtf8(text); }

}  // namespace

using zv::test::Find;

// Every slot runs on a fresh GuiSession that init builds and cleanup drops, so configuration edits
// made by one slot never reach the next.
class RemoteControlPageTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    session_ = std::make_unique<zv::test::GuiSession>();
    QVERIFY(session_->Start());
    form_ = &session_->Form();
    form_->show();
    // The remote-control page is made current before its widgets are looked up, so the tree, the
    // list and the panel are seen as the user would see them.
    page_ = form_->TabSheet9;
    form_->PageControl1->setCurrentWidget(page_);
    // tree_ and phones_ are cached here because Check and most slots drive the command tree and
    // the phone list through them.
    tree_ = Find<QTreeWidget>(page_, "RemCtrl");
    phones_ = Find<QListWidget>(page_, "RemFhone");
  }
  // Dropping the session ends this slot's window and configuration before init builds the next
  // one.
  void cleanup() { session_.reset(); }

  void workPhoneAnyNumber() {
    auto* edit = Find<QLineEdit>(page_, "Edit12");
    edit->setFocus();
    QTest::keyClick(edit, '?');
    QCOMPARE(edit->text(), QStringLiteral("???"));
    QCOMPARE(form_->Config().WorkPhones[0], std::string("???"));
    QTest::keyClick(edit, '5');
    QCOMPARE(edit->text(), QStringLiteral("5"));
    QCOMPARE(form_->Config().WorkPhones[0], std::string("5"));
    // Sixteen digits typed after the "5" leave "51234567890123". The edit stops at 14 characters,
    // so only the first 13 typed digits are taken.
    QTest::keyClicks(edit, "1234567890123456");  // 14 at most
    QCOMPARE(edit->text(), QStringLiteral("51234567890123"));
    // A letter is refused, so WorkPhones[0] keeps the 14 digits. The Backspace then shows that
    // each keystroke reaches the configuration at once.
    QTest::keyClick(edit, 'a');
    QCOMPARE(form_->Config().WorkPhones[0], std::string("51234567890123"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(form_->Config().WorkPhones[0], std::string("5123456789012"));
    // Edit27 takes the '*' and '#' of a USSD request and stores them in UssdForwardNumber exactly
    // as typed.
    auto* cusd = Find<QLineEdit>(page_, "Edit27");
    cusd->setFocus();
    QTest::keyClicks(cusd, "*100#");
    QCOMPARE(form_->Config().UssdForwardNumber, std::string("*100#"));
  }

  // The tree has two groups, and the "Команды" group has one child for each RemoteCommandList
  // entry. Panel5 stays hidden until a command is current.
  void phonesOfACommandSurviveReselecting() {
    QCOMPARE(tree_->topLevelItem(0)->text(0), U("Команды"));
    QCOMPARE(tree_->topLevelItem(1)->text(0), U("Параметры телефонов"));
    QCOMPARE(tree_->topLevelItem(0)->childCount(),
             int(form_->Config().RemoteCommandList.size()));
    auto* panel = Find<QFrame>(page_, "Panel5");
    QVERIFY(panel->isHidden());
    QTreeWidgetItem* first = tree_->topLevelItem(0)->child(0);
    tree_->setCurrentItem(first);
    QVERIFY(!panel->isHidden());
    // For a command, both labels name the command, the password edit Edit20 is shown and the mode
    // combo ComboBox25 is hidden.
    QCOMPARE(Find<QLabel>(page_, "Label48")->text(),
             U("Привязка ") + first->text(0) + U(" к номерам:"));
    QCOMPARE(Find<QLabel>(page_, "Label47")->text(), U("Пароль для ") + first->text(0));
    QVERIFY(!Find<QLineEdit>(page_, "Edit20")->isHidden());
    QVERIFY(Find<QComboBox>(page_, "ComboBox25")->isHidden());

    // Ticking phone index p sets bit 0x80 >> p of the command's Words[1]. Here p = 1 gives 0x40,
    // and in the pseudo-terminal slot p = 2 gives 0x20.
    Check(1);  // "Тел 2"
    QCOMPARE(form_->Config().RemoteCommandList[0].Words[1], 0x40);
    // Selecting the group hides the panel. Selecting the command again rebuilds the ticks from the
    // stored word, so phone 2 is still ticked and phone 1 is not.
    tree_->setCurrentItem(tree_->topLevelItem(0));
    QVERIFY(panel->isHidden());
    tree_->setCurrentItem(first);
    QCOMPARE(phones_->item(1)->checkState(), Qt::Checked);
    QCOMPARE(phones_->item(0)->checkState(), Qt::Unchecked);

    // A command password refuses the device's padding byte and control characters.
    auto* password = Find<QLineEdit>(page_, "Edit20");
    password->setFocus();
    QTest::keyClicks(password, "12");
    // The key is sent as a bare QKeyEvent that carries only the text. The edit drops it, so "12"
    // followed by "34" reads "1234", and that value is stored as the command's Name.
    QKeyEvent ya(QEvent::KeyPress, 0, Qt::NoModifier, U("я"));  // byte 0xFF, the device's padding
    QApplication::sendEvent(password, &ya);
    QTest::keyClicks(password, "34");
    QCOMPARE(password->text(), QStringLiteral("1234"));
    QCOMPARE(form_->Config().RemoteCommandList[0].Name, std::string("1234"));

    // "Новый" shows the panel for the selected item of the new configuration.
    form_->N3Click();
    QVERIFY(!panel->isHidden());
    QCOMPARE(phones_->item(1)->checkState(), Qt::Unchecked);
    QCOMPARE(password->text(), QString());
  }

  // Child 3 of "Параметры телефонов" is the item with modes. For this item, Label48 carries only
  // the item's text, the password edit hides, and the mode combo shows but stays disabled while no
  // phone is current.
  void callControlModes() {
    QTreeWidgetItem* item = tree_->topLevelItem(1)->child(3);
    QVERIFY(item);
    tree_->setCurrentItem(item);
    QCOMPARE(Find<QLabel>(page_, "Label48")->text(), item->text(0));
    QVERIFY(Find<QLineEdit>(page_, "Edit20")->isHidden());
    auto* mode = Find<QComboBox>(page_, "ComboBox25");
    auto* user = Find<QComboBox>(page_, "ComboBox26");
    QVERIFY(!mode->isHidden());
    QVERIFY(!mode->isEnabled());  // no phone selected
    QCOMPARE(mode->itemText(0), U("\"Ручной запуск\" реле"));
    QCOMPARE(mode->itemText(1), U("Взятие\\Снятие"));

    // Check makes phone 1 current as well as ticked. That enables the mode combo and names the
    // phone in Label40.
    Check(0);  // "Тел 1", checked and current
    QVERIFY(mode->isEnabled());
    QCOMPARE(Find<QLabel>(page_, "Label40")->text(), U("Тел. 1"));
    QCOMPARE(mode->currentIndex(), 0);
    QVERIFY(user->isHidden());
    // Mode 1 shows the user combo ComboBox26 and tags the phone's text with " с\в.". Choosing user
    // index 4 then stores 4 in RemoteCtrlModes[0].
    Choose(mode, 1);
    QVERIFY(!user->isHidden());
    QCOMPARE(phones_->item(0)->text(), U("Тел 1 с\\в."));
    Choose(user, 4);  // user "5"
    QCOMPARE(form_->Config().RemoteCtrlModes[0], 4);

    // After the item is left and selected again, the tags are rebuilt from RemoteCtrlModes. Phone
    // 1 keeps its tag, and the unticked phone 2 has none.
    tree_->setCurrentItem(tree_->topLevelItem(1));
    tree_->setCurrentItem(item);
    QCOMPARE(phones_->item(0)->text(), U("Тел 1 с\\в."));
    QCOMPARE(phones_->item(1)->text(), U("Тел 2"));
    // Mode 0 keeps the user in the low bits and sets 0x80, giving 0x80 | 4 = 0x84, and the tag
    // becomes " у.з.".
    Choose(mode, 0);
    QCOMPARE(form_->Config().RemoteCtrlModes[0], 0x84);
    QCOMPARE(phones_->item(0)->text(), U("Тел 1 у.з."));

    // Other items have no modes.
    tree_->setCurrentItem(tree_->topLevelItem(1)->child(0));
    QVERIFY(mode->isHidden());
    QCOMPARE(phones_->item(0)->text(), U("Тел 1"));
  }

  // CheckBox44 owns bit 0x08 and CheckBox45 owns bit 0x04 of ServiceFlags, and each click toggles
  // only its own bit. The sequence runs 0x08, then 0x0C, then 0x04 once 0x08 is cleared.
  void forwardingFlags() {
    auto* unknown = Find<QCheckBox>(page_, "CheckBox44");
    auto* balance = Find<QCheckBox>(page_, "CheckBox45");
    QVERIFY(!unknown->isChecked());
    unknown->click();
    QCOMPARE(form_->Config().General.ServiceFlags() & 0x0C, 0x08);
    balance->click();
    QCOMPARE(form_->Config().General.ServiceFlags() & 0x0C, 0x0C);
    unknown->click();
    QCOMPARE(form_->Config().General.ServiceFlags() & 0x0C, 0x04);
  }

  // Over virel-sim on a pseudo-terminal: a command password and the forwarding flags survive
  // programming and reading; the users seeded on its command line are read by "Считать
  // описания", and a key presented once is read by "Считать".
  void programReadAndUsersOverPty() {
    // BuiltProgram returns an empty path when the simulator has not been built, and the slot is
    // skipped in that case.
    const std::string sim = zv::test::BuiltProgram("virel-sim");
    if (sim.empty()) QSKIP("virel-sim is not built");
    zv::test::TempDir dir;
    const std::string link = dir.File("com");
    // The simulator serves its port at link, with the device password "1234", two users given on
    // its command line and one key presented once.
    zv::test::BackgroundProcess device(
        sim, {"--link", link, "--password", "1234", "--user", "3:0x0C:0A0B0C0D0E0F:12345F",
              "--user", "28:0x01", "--key-once", "0102030405A6"});
    QVERIFY(device.Started());
    // The link must exist before ZV_COM1 names it. A new session replaces the one from init so
    // that the window opens its ports with this variable set.
    QVERIFY(zv::test::WaitForPath(link));
    qputenv("ZV_COM1", QByteArray::fromStdString(link));
    session_ = std::make_unique<zv::test::GuiSession>();  // the window's own ports now
    QVERIFY(session_->Start());
    form_ = &session_->Form();
    page_ = form_->TabSheet9;
    tree_ = Find<QTreeWidget>(page_, "RemCtrl");
    phones_ = Find<QListWidget>(page_, "RemFhone");
    // Edit10 is given the same password the simulator was started with.
    Find<QLineEdit>(form_, "Edit10")->setText(QStringLiteral("1234"));

    // The users first, before programming writes the tables over.
    form_->PageControl1->setCurrentWidget(form_->TabSheet8);
    auto* users = Find<QTreeWidget>(form_->TabSheet8, "UserList");
    // Button4 reads three user rows. Row 1 is user 3 with the name "12345", and row 2 shows "+" in
    // column 4.
    Find<QPushButton>(form_->TabSheet8, "Button4")->click();
    QCOMPARE(users->topLevelItemCount(), 3);
    QCOMPARE(users->topLevelItem(1)->text(0), U("Пользователь 03"));
    QCOMPARE(users->topLevelItem(2)->text(4), QStringLiteral("+"));
    QCOMPARE(form_->Config().UserRecList[1].Name, std::string("12345"));
    users->setCurrentItem(users->topLevelItem(2));
    auto* dialog = Find<QDialog>(form_, "Form3");
    // Button6 shows the Form3 dialog while it waits for the key. The test allows 10 s for the
    // dialog to close, and Edit11 then holds the key as read.
    Find<QPushButton>(form_->TabSheet8, "Button6")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), 10000);
    QCOMPARE(Find<QLineEdit>(form_->TabSheet8, "Edit11")->text(), QStringLiteral("00A60504030201"));

    form_->PageControl1->setCurrentWidget(page_);
    tree_->setCurrentItem(tree_->topLevelItem(0)->child(0));
    // Check(2) ticks phone 3, which is bit 0x20 of Words[1], as confirmed after the read below.
    Check(2);
    auto* password = Find<QLineEdit>(page_, "Edit20");
    password->setFocus();
    QTest::keyClicks(password, "1234");
    Find<QCheckBox>(page_, "CheckBox44")->click();
    Find<QCheckBox>(page_, "CheckBox45")->click();

    // The message goes on past its first line, so only that first line of the recorder's last text
    // is compared.
    Find<QPushButton>(form_, "Button1")->click();  // "Загрузить", which names its copy of the device
    const std::string programmed = session_->Recorder.LastText();
    QCOMPARE(programmed.substr(0, programmed.find('\n')), std::string("Устройство запрограммированно"));
    // N3Click empties the command, so the "1234" found after "Считать" must come from the device
    // and not from memory.
    form_->N3Click();
    QCOMPARE(form_->Config().RemoteCommandList[0].Name, std::string());
    Find<QPushButton>(form_, "Button3")->click();  // "Считать"
    QCOMPARE(session_->Recorder.LastText(), std::string("Настройки считаны"));
    QCOMPARE(form_->Config().RemoteCommandList[0].Name, std::string("1234"));
    QCOMPARE(form_->Config().RemoteCommandList[0].Words[1], 0x20);
    QCOMPARE(form_->Config().General.ServiceFlags() & 0x0C, 0x0C);
    QCOMPARE(password->text(), QStringLiteral("1234"));  // the panel shows the read record
    QCOMPARE(phones_->item(2)->checkState(), Qt::Checked);
    QCOMPARE(form_->Config().UserRecList.size(), size_t(3));
    QCOMPARE(form_->Config().UserRecList[1].Name, std::string("12345"));
    // The session goes before ZV_COM1 is unset and the simulator is stopped, and the simulator
    // must then exit with code 0.
    session_.reset();
    qunsetenv("ZV_COM1");
    QCOMPARE(device.Stop(), 0);
  }

 private:
  // Check makes the item current before ticking it, because the mode combo in callControlModes
  // follows the current phone.
  void Check(int phone) {
    QListWidgetItem* item = phones_->item(phone);
    phones_->setCurrentItem(item);
    item->setCheckState(Qt::Checked);  // as a click on the box does
  }
  // setCurrentIndex does not emit activated, which Qt raises only for a user's choice. Emitting it
  // here runs the page's handler as a pick from the list would.
  void Choose(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
  }

  std::unique_ptr<zv::test::GuiSession> session_;
  zv::TForm1* form_ = nullptr;
  zv::RemoteControlPage* page_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QListWidget* phones_ = nullptr;
};

QTEST_MAIN(RemoteControlPageTest)
#include "remote_control_page_test.moc"
