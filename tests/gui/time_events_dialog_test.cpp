// The time events dialog: the tree of events and times, the menu, the pickers, and the test
// boxes of the general page that follow the time events.
#include "editor/time_events_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

#include "editor/qt_text.h"
#include "model/time_events.h"
#include "support/gui_user.h"

namespace {

QString U(const char* text) { return QString::fromUtf8(text); }

zv::TimeEventRec Time(int day, int hour, int minute, int event) {
  zv::TimeEventRec t = zv::NewTimeEvent(event);
  t.Day() = day;
  t.Hour() = hour;
  t.Minute() = minute;
  return t;
}

}  // namespace

class TimeEventsDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    user_ = std::make_unique<zv::test::UserSession>();
    QVERIFY(user_->Start("TabSheet1"));
    form_ = user_->Form;
    dialog_ = form_->Dialogs().Form4;
    using zv::test::UserSession;
    tree_ = UserSession::Find<QTreeWidget>(dialog_, "EvSelect");
    date_ = UserSession::Find<QComboBox>(dialog_, "Date");
    time_ = UserSession::Find<QTimeEdit>(dialog_, "Time");
    menu_ = UserSession::Find<QMenu>(dialog_, "TimeMenu");
  }
  void cleanup() { user_.reset(); }

  void button11OpensTheDialogModally() {
    bool shownModal = false;
    QTimer::singleShot(0, dialog_, [&] {
      shownModal = dialog_->isVisible() && dialog_->isModal();
      dialog_->reject();
    });
    zv::test::UserSession::Find<QPushButton>(form_, "Button11")->click();
    QVERIFY(shownModal);
    QCOMPARE(dialog_->windowTitle(), U("Настройка событий по времени"));
  }

  // Adding a time to event 1, choosing the 3rd and 14:05; "без снятия трубки" of test 1 is
  // offered while the time exists, with the test period "нет".
  void addSetAndDeleteATime() {
    zv::Configuration& c = form_->Config();
    QCheckBox* offHook1 = form_->findChild<QCheckBox*>(QStringLiteral("CheckBox9"));
    Open();
    QCOMPARE(tree_->topLevelItemCount(), 2);
    QCOMPARE(tree_->topLevelItem(0)->text(0), zv::FromCp1251(c.EventList[1].Name));
    QCOMPARE(tree_->topLevelItem(1)->text(0), zv::FromCp1251(c.EventList[2].Name));
    QCOMPARE(tree_->topLevelItem(0)->childCount() + tree_->topLevelItem(1)->childCount(), 0);
    QVERIFY(!date_->isEnabled() && !time_->isEnabled());
    QCOMPARE(date_->count(), 32);
    QCOMPARE(date_->itemText(0), U("Ежедневно"));
    QCOMPARE(date_->itemText(3), U("3 числа в"));
    QVERIFY(!offHook1->isEnabled());

    QTreeWidgetItem* test1 = tree_->topLevelItem(0);
    const QString name = test1->text(0);
    QCOMPARE(MenuFor(test1), (QStringList{U("Добавить время срабатывания"), U("Добавить событие"), "-",
                                          name + U(": Очистить"), name + U(": Удалить событие")}));
    QVERIFY(Action(U("Добавить время срабатывания"))->isEnabled());
    QVERIFY(!Action(U("Добавить событие"))->isEnabled());
    QVERIFY(!Action(name + U(": Удалить событие"))->isEnabled());
    Action(U("Добавить время срабатывания"))->trigger();
    QCOMPARE(c.TimeEventList.size(), size_t(1));
    QTreeWidgetItem* added = tree_->currentItem();
    QVERIFY(added && added->parent() == test1);
    QCOMPARE(added->text(0), U("00:00:00"));
    QVERIFY(offHook1->isEnabled());
    QVERIFY(date_->isEnabled() && time_->isEnabled());

    ChooseDay(3);
    time_->setTime(QTime(14, 5, 33));
    QCOMPARE(added->text(0), U("03 14:05:00"));
    const zv::TimeEventRec& t = c.TimeEventList[0];
    QCOMPARE((std::vector<int>{t.Day(), t.Hour(), t.Minute(), t.TargetEvent()}),
             (std::vector<int>{3, 14, 5, 1}));

    QCOMPARE(MenuFor(added), (QStringList{U("Добавить время срабатывания"), "-", U("03 14:05:00: Удалить")}));
    Action(U("03 14:05:00: Удалить"))->trigger();
    QVERIFY(c.TimeEventList.empty());
    QCOMPARE(test1->childCount(), 0);
    QVERIFY(!offHook1->isEnabled());
  }

  // The picker shows hours and minutes, as the record keeps them; digits typed after a click
  // into either part go in at once, without choosing a section first.
  void clickAndTypeATime() {
    zv::Configuration& c = form_->Config();
    c.TimeEventList = {Time(0, 8, 30, 1)};
    Open();
    dialog_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog_));
    tree_->setCurrentItem(tree_->topLevelItem(0)->child(0));
    QCOMPARE(time_->text(), QStringLiteral("08:30"));
    QLineEdit* typing = time_->findChild<QLineEdit*>();
    QVERIFY(typing);
    struct Case {
      const char* what;
      int x;  // where the click lands: on the hours, or past the minutes
      const char* typed;
      QTime expected;
    } cases[] = {
        {"hours", 3, "1230", QTime(12, 30)},
        {"minutes", -3, "45", QTime(12, 45)},
    };
    for (const Case& k : cases) {
      const int x = k.x > 0 ? k.x : typing->width() + k.x;
      QTest::mouseClick(typing, Qt::LeftButton, {}, QPoint(x, typing->height() / 2));
      QCoreApplication::processEvents();
      QTest::keyClicks(time_, QString::fromLatin1(k.typed));
      const zv::TimeEventRec& t = c.TimeEventList[0];
      QVERIFY2(QTime(t.Hour(), t.Minute()) == k.expected, k.what);
      QVERIFY2(time_->text() == k.expected.toString(QStringLiteral("HH:mm")), k.what);
      tree_->setFocus();  // the next click brings the focus back
    }
  }

  // Reopening forgets the node the pickers edited: changing them then changes nothing.
  void reopeningForgetsTheNode() {
    zv::Configuration& c = form_->Config();
    c.TimeEventList = {Time(5, 8, 30, 1)};
    Open();
    QTreeWidgetItem* node = tree_->topLevelItem(0)->child(0);
    QCOMPARE(node->text(0), U("05 08:30:00"));
    tree_->setCurrentItem(node);
    QCOMPARE(date_->currentIndex(), 5);
    QCOMPARE(time_->time(), QTime(8, 30));
    dialog_->hide();
    Open();
    QVERIFY(!tree_->currentItem() || !tree_->currentItem()->parent());  // no time selected
    QVERIFY(!date_->isEnabled() && !time_->isEnabled());
    time_->setTime(QTime(10, 10));
    ChooseDay(7);
    QCOMPARE(c.TimeEventList[0].Day(), 5);
    QCOMPARE(c.TimeEventList[0].Hour(), 8);
    QCOMPARE(c.TimeEventList[0].Minute(), 30);
  }

  // Selecting another time shows it without writing it into the one selected before.
  void selectingAnotherTimeKeepsThePrevious() {
    zv::Configuration& c = form_->Config();
    c.TimeEventList = {Time(0, 8, 30, 2), Time(12, 10, 0, 2)};
    Open();
    QTreeWidgetItem* test2 = tree_->topLevelItem(1);
    tree_->setCurrentItem(test2->child(0));
    tree_->setCurrentItem(test2->child(1));
    QCOMPARE(time_->time(), QTime(10, 0));
    QCOMPARE(date_->currentIndex(), 12);
    time_->setTime(QTime(11, 15));
    QCOMPARE(zv::TimeEventText(c.TimeEventList[0]), std::string("08:30:00"));
    QCOMPARE(zv::TimeEventText(c.TimeEventList[1]), std::string("12 11:15:00"));
    QCOMPARE(test2->child(1)->text(0), U("12 11:15:00"));
  }

  // Targets beyond the tests follow them by number; one outside the event list is an error
  // node whose times can still be cleared. "Очистить" on event 2 keeps its node.
  void targetsErrorsAndClearing() {
    zv::Configuration& c = form_->Config();
    const int missing = int(c.EventList.size()) + 40;
    c.TimeEventList = {Time(0, 1, 0, missing), Time(0, 2, 0, 7), Time(0, 3, 0, 2), Time(0, 4, 0, 2)};
    Open();
    QCOMPARE(tree_->topLevelItemCount(), 4);
    QCOMPARE(tree_->topLevelItem(2)->text(0), zv::FromCp1251(c.EventList[7].Name));
    QCOMPARE(tree_->topLevelItem(2)->child(0)->text(0), U("02:00:00"));
    QTreeWidgetItem* error = tree_->topLevelItem(3);
    QCOMPARE(error->text(0), U("Ошибка: событие не определено"));
    QCOMPARE(error->childCount(), 0);
    MenuFor(error);
    QVERIFY(!Action(U("Добавить время срабатывания"))->isEnabled());
    Action(error->text(0) + U(": Очистить"))->trigger();
    QCOMPARE(c.TimeEventList.size(), size_t(3));
    QCOMPARE(tree_->topLevelItemCount(), 3);

    QTreeWidgetItem* test2 = tree_->topLevelItem(1);
    QCOMPARE(test2->childCount(), 2);
    MenuFor(test2);
    Action(test2->text(0) + U(": Очистить"))->trigger();
    QCOMPARE(c.TimeEventList.size(), size_t(1));
    QCOMPARE(tree_->topLevelItemCount(), 3);
    QCOMPARE(tree_->topLevelItem(1)->childCount(), 0);
  }

  // "Новый" leaves no time of the previous configuration.
  void newConfigurationHasNoTimes() {
    form_->Config().TimeEventList = {Time(0, 1, 0, 1)};
    form_->findChild<QAction*>(QStringLiteral("N3"))->trigger();
    QVERIFY(form_->Config().TimeEventList.empty());
  }

 private:
  void Open() {
    dialog_->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog_));
  }

  // Right click on the node; the entries of the menu ("-" for a separator).
  QStringList MenuFor(QTreeWidgetItem* node) {
    emit tree_->customContextMenuRequested(tree_->visualItemRect(node).center());
    QStringList texts;
    for (QAction* a : menu_->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    menu_->hide();
    return texts;
  }

  QAction* Action(const QString& text) {
    for (QAction* a : menu_->actions())
      if (a->text() == text) return a;
    qFatal("no menu entry %s", qPrintable(text));
  }

  void ChooseDay(int day) {
    date_->setCurrentIndex(day);
    emit date_->activated(day);
  }

  std::unique_ptr<zv::test::UserSession> user_;
  zv::TForm1* form_ = nullptr;
  zv::TForm4* dialog_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QComboBox* date_ = nullptr;
  QTimeEdit* time_ = nullptr;
  QMenu* menu_ = nullptr;
};

QTEST_MAIN(TimeEventsDialogTest)
#include "time_events_dialog_test.moc"
