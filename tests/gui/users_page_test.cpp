// The users page against the simulated transmitter behind the window's port: adding and
// removing users through the popup, the loop columns, the password edit, reading a key through
// the "Запрос Кода" dialog with its polling, and reading the users the device holds.
#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "app/main_window.h"
#include "editor/key_read_dialog.h"
#include "editor/users_page.h"
#include "link/com_port.h"
#include "sim/sim_device.h"
#include "sim/sim_port.h"
#include "support/fake_clock.h"
#include "support/gui_session.h"
#include "support/gui_user.h"

namespace {

QString U(const char* text) { return QString::fromUtf8(text); }

// The same digits go into the simulated device's settings and into Edit10, so the window's
// requests carry the password the device was built with.
constexpr const char* kPassword = "1234";
// Edit11 shows this key as "00A60504030201": the six bytes in reverse order (A6 05 04 03 02 01) as
// hex, after a leading "00", 14 digits in all.
const std::array<uint8_t, 6> kKey{0x01, 0x02, 0x03, 0x04, 0x05, 0xA6};

}  // namespace

using zv::test::Find;

// Each test gets a new fake clock, simulated device, port and window from init, so no state
// carries over between tests or data rows.
class UsersPageTest : public QObject {
  Q_OBJECT

 private slots:
  // The device and port are built before the session because the session starts with that port.
  // All three share the fake clock.
  void init() {
    clock_ = std::make_unique<zv::test::FakeClock>();
    zv::sim::SimSettings settings;
    settings.Password = kPassword;
    device_ = std::make_unique<zv::sim::SimDevice>(*clock_, settings);
    port_ = std::make_unique<zv::sim::SimPort>(*device_, *clock_);
    session_ = std::make_unique<zv::test::GuiSession>();
    QVERIFY(session_->Start(port_.get(), *clock_));
    form_ = &session_->Form();
    form_->show();
    Find<QLineEdit>(form_, "Edit10")->setText(QString::fromLatin1(kPassword));
    page_ = form_->TabSheet8;
    form_->PageControl1->setCurrentWidget(page_);
    list_ = Find<QTreeWidget>(page_, "UserList");
    dialog_ = Find<zv::TForm3>(form_, "Form3");
    Find<QTimer>(dialog_, "Timer1")->setInterval(1);  // polls without the real 250 ms
  }

  // The window goes first, then the objects in reverse order of creation: the port was built on
  // references to the device and clock, and the device on the clock.
  void cleanup() {
    session_.reset();
    port_.reset();
    device_.reset();
    clock_.reset();
  }

  // Users 3 and 5 added, a key read for 5, then the same key read for 3 moves it.
  void aKeyReadIsStoredAndMoved() {
    // Row 0 is the existing "Инженер" row, so two additions give three rows. The last user added
    // becomes the current item, with an all-zero key in Edit11.
    AddUser(U("Пользователь 03"));
    AddUser(U("Пользователь 05"));
    QCOMPARE(list_->topLevelItemCount(), 3);
    QCOMPARE(list_->currentItem()->text(0), U("Пользователь 05"));
    QCOMPARE(Edit11()->text(), QStringLiteral("00000000000000"));

    // The key is offered for one read only. ReadKey clicks Button6 and waits until the dialog has
    // closed itself.
    device_->PresentKeyOnce(kKey);
    ReadKey();
    QCOMPARE(Edit11()->text(), QStringLiteral("00A60504030201"));
    // Column 5 carries "+" only for the user whose record holds a key. Row 2 is user 05, the
    // current item during the read.
    QCOMPARE(list_->topLevelItem(2)->text(5), QStringLiteral("+"));
    QCOMPARE(list_->topLevelItem(1)->text(5), QString());
    QVERIFY(!form_->Port().IsOpen());
    QVERIFY(form_->PageControl1->isEnabled());
    QVERIFY(session_->Recorder.Messages.empty());

    // Reading the same key for row 1 moves the mark. User 2's word 3 drops to 0, and user 1's word
    // 9 takes 0xA6, the key's last byte.
    list_->setCurrentItem(list_->topLevelItem(1));
    device_->PresentKeyOnce(kKey);
    ReadKey();
    QCOMPARE(Edit11()->text(), QStringLiteral("00A60504030201"));
    QCOMPARE(list_->topLevelItem(1)->text(5), QStringLiteral("+"));
    QCOMPARE(list_->topLevelItem(2)->text(5), QString());
    const auto& users = form_->Config().UserRecList;
    QCOMPARE(users[2].Words[3], 0);
    QCOMPARE(users[1].Words[9], 0xA6);
  }

  // An empty message means the dialog should keep polling. Any other text is the single message
  // that ends it.
  void polling_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("no key") << "none" << QString();
    QTest::newRow("zero key") << "zeros" << QString();
    QTest::newRow("link dead") << "dead" << U("Отсутствие связи с устройством");
    QTest::newRow("device error")
        << "error" << U("??? : комманда недопустима в текушем режиме работы");
  }

  // Only "no key yet" keeps polling; a reported failure is shown once and ends the dialog.
  void polling() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    // A key of six zero bytes expects the same result as no key at all: the dialog keeps polling.
    if (fault == "zeros") device_->PresentKey({0, 0, 0, 0, 0, 0});
    // With a limit of 0 the device answers no frame.
    if (fault == "dead") device_->Faults.DeadAfterFrames = 0;
    if (fault == "error") {
      // The device answers command 0x26 with error code 13. The expected text is taken verbatim.
      device_->Faults.ErrorCommand = 0x26;
      device_->Faults.ErrorCode = 13;
    }
    list_->setCurrentItem(list_->topLevelItem(0));
    auto* bar = Find<QProgressBar>(dialog_, "PBar");
    Find<QPushButton>(page_, "Button6")->click();
    // While polling, the dialog is up, the port stays open and the page tabs are locked.
    if (message.isEmpty()) {
      QVERIFY(dialog_->isVisible());
      QVERIFY(form_->Port().IsOpen());
      QVERIFY(!form_->PageControl1->isEnabled());
      QTRY_VERIFY(bar->value() >= 3);  // advances
      // Starting the bar at 48 lets a few ticks reach the wrap without waiting through the whole
      // count.
      bar->setValue(48);
      QTRY_VERIFY(bar->value() < 48);  // wrapped past 50
      Find<QPushButton>(dialog_, "Button1")->click();  // "Отмена"
      QVERIFY(session_->Recorder.Messages.empty());
    } else {
      // A failure closes the dialog without any click and reports exactly one message.
      QTRY_VERIFY(!dialog_->isVisible());
      QCOMPARE(session_->Recorder.Messages.size(), size_t(1));
      QCOMPARE(QString::fromStdString(session_->Recorder.LastText()), message);
    }
    // Both branches must end the same way: dialog hidden and enabled, port closed, tabs usable,
    // and user 0 still without a key.
    QVERIFY(!dialog_->isVisible());
    QVERIFY(!form_->Port().IsOpen());
    QVERIFY(form_->PageControl1->isEnabled());
    QVERIFY(dialog_->isEnabled());
    QCOMPARE(form_->Config().UserRecList[0].Words[3], 0);
  }

  // "Считать описания" with seeded tables, its progress on the page while the window is
  // locked, and its message at the end; a read failing halfway changes nothing.
  void readingTheUsers() {
    // User 3 comes back with the password bytes 0x12, 0x34, 0x5F, shown as "12345" in Edit9. Its
    // key 9..4 is shown reversed as "00040506070809".
    device_->SeedUser(3, 0x0C, {9, 8, 7, 6, 5, 4}, {0x12, 0x34, 0x5F});
    device_->SeedUser(28, 0x01, {}, {0xFF, 0xFF, 0xFF});
    auto* bar = Find<QProgressBar>(page_, "ReadProgress");
    auto* windowBar = Find<QProgressBar>(form_, "pBar");
    QVERIFY(!bar->isVisible());
    struct Look {
      int Value;
      bool Shown, PagesLocked, MenuLocked;
    };
    std::vector<Look> during;
    // The read runs inside the click, because the checks right after it need no waiting. Every
    // sample is therefore taken before click returns.
    connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
      during.push_back({value, bar->isVisible(), !form_->PageControl1->isEnabled(),
                        !form_->N4->isEnabled()});
    });
    // The read must report progress on the page's bar only, so the window's pBar has to keep this
    // value.
    const int windowBarBefore = windowBar->value();
    Find<QPushButton>(page_, "Button4")->click();
    QCOMPARE(session_->Recorder.Texts(), std::vector<std::string>{"Описания пользователей считаны"});
    // More than two samples shows the bar moved through several steps rather than jumping to the
    // end.
    QVERIFY(during.size() > 2);
    for (const Look& l : during) QVERIFY(l.Shown && l.PagesLocked && l.MenuLocked);
    QCOMPARE(during.back().Value, bar->maximum());
    QVERIFY(!bar->isVisible());
    QCOMPARE(windowBar->value(), windowBarBefore);
    QVERIFY(form_->PageControl1->isEnabled());
    // Clearing the messages here leaves the later count of one to the failing read alone.
    session_->Recorder.Messages.clear();
    QVERIFY(!form_->Port().IsOpen());
    QCOMPARE(Rows(), QStringList({U("Инженер|||||"), U("Пользователь 03|+|+|||+"),
                                  U("Польз. 28 (Периметр)||||+|")}));
    list_->setCurrentItem(list_->topLevelItem(1));
    QCOMPARE(Find<QLineEdit>(page_, "Edit9")->text(), QStringLiteral("12345"));
    QCOMPARE(Edit11()->text(), QStringLiteral("00040506070809"));

    // The users are copied before the failing read, so the whole list can be compared afterwards:
    // a partial read must not replace any record.
    const auto before = form_->Config().UserRecList;
    device_->SeedUser(5, 0, {}, {0xFF, 0xFF, 0xFF});
    // Access, the address table's address, the table and the flags are answered; then silence.
    device_->Faults.DeadAfterFrames = device_->FramesAnswered + 4;
    Find<QPushButton>(page_, "Button4")->click();
    QCOMPARE(session_->Recorder.Messages.size(), size_t(1));
    QCOMPARE(session_->Recorder.LastText(), std::string("Отсутствие связи с устройством"));
    QVERIFY(form_->Config().UserRecList == before);
    QCOMPARE(list_->topLevelItemCount(), 3);
    QVERIFY(!form_->Port().IsOpen());
    QVERIFY(form_->PageControl1->isEnabled());
  }

  // Row 0 (Инженер) offers no delete entry. The add submenu lists 31 users, and each user added
  // leaves it.
  void popupAndColumns() {
    list_->setCurrentItem(list_->topLevelItem(0));
    PopupMenu();
    QVERIFY(!HasAction(U("Удалить: Инженер")));
    QCOMPARE(AddMenu()->actions().size(), 31);
    QCOMPARE(AddMenu()->actions().at(26)->text(), U("Польз. 27 (\"Ручной запуск\" реле)"));
    // The popup is requested again after each addition so the submenu is rebuilt. After 31
    // additions there are 32 rows and nothing left to add.
    for (int n = 1; n <= 31; ++n) AddMenu()->actions().at(0)->trigger(), PopupMenu();
    QCOMPARE(list_->topLevelItemCount(), 32);
    QVERIFY(AddMenu()->actions().isEmpty());
    QVERIFY(HasAction(U("Удалить: Польз. 31 (Периметр)")));

    // Removing selects the row above.
    list_->setCurrentItem(list_->topLevelItem(5));
    PopupMenu();
    Action(U("Удалить: Пользователь 05"))->trigger();
    QCOMPARE(list_->topLevelItemCount(), 31);
    // Users were added in order, so row i holds user i. Deleting row 5 leaves row 4 current.
    QCOMPARE(list_->currentItem()->text(0), U("Пользователь 04"));
    QCOMPARE(int(form_->Config().UserRecList.size()), 31);

    // Header "2": everybody gets loop 2, then nobody has it.
    QHeaderView* header = list_->header();
    // Five pixels into header section 2 on the header's viewport. A click there sets bit 0x04 in
    // every user's word 2, and a second click clears it.
    const QPoint column2(header->sectionViewportPosition(2) + 5, 5);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, column2);
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
      QCOMPARE(list_->topLevelItem(i)->text(2), QStringLiteral("+"));
    QCOMPARE(form_->Config().UserRecList[0].Words[2], 0x84);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, column2);
    for (auto& user : form_->Config().UserRecList) QCOMPARE(user.Words[2] & 0x04, 0);

    // A double click on a loop cell toggles that loop of the user; on the name, all four.
    list_->scrollToTop();
    QTreeWidgetItem* row = list_->topLevelItem(2);
    const QRect loop3 = list_->visualItemRect(row);
    const QPoint cell3(header->sectionViewportPosition(3) + 5, loop3.center().y());
    QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, cell3);  // the press selects
    QTest::mouseDClick(list_->viewport(), Qt::LeftButton, {}, cell3);
    // A double click on the loop-3 cell sets word 2 of user 2 to exactly 0x02.
    QCOMPARE(form_->Config().UserRecList[2].Words[2], 0x02);
    QCOMPARE(row->text(3), QStringLiteral("+"));
    // x = 10 falls in the name column. The first double click clears all four loop bits (0x00) and
    // the next sets them all (0x0F).
    QTest::mouseDClick(list_->viewport(), Qt::LeftButton, {}, QPoint(10, loop3.center().y()));
    QCOMPARE(form_->Config().UserRecList[2].Words[2], 0x00);
    QTest::mouseDClick(list_->viewport(), Qt::LeftButton, {}, QPoint(10, loop3.center().y()));
    QCOMPARE(form_->Config().UserRecList[2].Words[2], 0x0F);
  }

  // The password takes digits only, at most six, whatever way the text comes.
  void passwordEdit() {
    // User 07 lands in row 1, so the edit writes into UserRecList[1].Name.
    AddUser(U("Пользователь 07"));
    auto* edit = Find<QLineEdit>(page_, "Edit9");
    edit->setFocus();
    // The letter 'a' is refused and typing stops at six digits, which leaves "123456".
    QTest::keyClicks(edit, "12a34567");
    QCOMPARE(edit->text(), QStringLiteral("123456"));
    QCOMPARE(form_->Config().UserRecList[1].Name, std::string("123456"));
    edit->selectAll();
    edit->insert(QStringLiteral("9x"));  // a paste with a letter is refused whole
    QCOMPARE(edit->text(), QStringLiteral("123456"));
    QCOMPARE(form_->Config().UserRecList[1].Name, std::string("123456"));
    edit->end(false);
    // Backspace at the end removes the last digit, and the shorter name is stored at once.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(form_->Config().UserRecList[1].Name, std::string("12345"));
  }

 private:
  QLineEdit* Edit11() { return Find<QLineEdit>(page_, "Edit11"); }
  QMenu* Menu() { return Find<QMenu>(form_, "DestMenu"); }
  // The popup is raised through the tree's context-menu signal and hidden again. Its entries stay
  // readable after it closes.
  void PopupMenu() {
    emit list_->customContextMenuRequested(QPoint(5, 5));
    Menu()->hide();
  }
  QMenu* AddMenu() {
    for (QAction* a : Menu()->actions())
      if (a->menu() && a->text() == U("Добавить пользователя")) return a->menu();
    qFatal("no add menu");
  }
  // This returns nullptr instead of failing, so HasAction can check that an entry is absent.
  QAction* Action(const QString& text) {
    for (QAction* a : Menu()->actions())
      if (a->text() == text) return a;
    return nullptr;
  }
  bool HasAction(const QString& text) { return Action(text) != nullptr; }
  void AddUser(const QString& caption) {
    PopupMenu();
    for (QAction* a : AddMenu()->actions())
      if (a->text() == caption) return a->trigger();
    QFAIL(qPrintable(caption));
  }
  // The dialog closes on its own once a key has been read. QTRY_VERIFY waits for that, up to its
  // default time limit.
  void ReadKey() {
    Find<QPushButton>(page_, "Button6")->click();
    QTRY_VERIFY(!dialog_->isVisible());
  }
  // Six columns joined with '|', so empty cells show as adjacent bars, as in "Инженер|||||".
  QStringList Rows() {
    QStringList rows;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
      QStringList cells;
      for (int c = 0; c < 6; ++c) cells << list_->topLevelItem(i)->text(c);
      rows << cells.join('|');
    }
    return rows;
  }

  // Declared in creation order. The device, port and session hold references to the clock.
  std::unique_ptr<zv::test::FakeClock> clock_;
  std::unique_ptr<zv::sim::SimDevice> device_;
  std::unique_ptr<zv::sim::SimPort> port_;
  std::unique_ptr<zv::test::GuiSession> session_;
  zv::TForm1* form_ = nullptr;
  zv::UsersPage* page_ = nullptr;
  QTreeWidget* list_ = nullptr;
  zv::TForm3* dialog_ = nullptr;
};

QTEST_MAIN(UsersPageTest)
#include "users_page_test.moc"
