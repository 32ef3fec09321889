// The relays page: the tree of outputs, nodes and items, the check lists that add and remove
// items, the options of an item, the output's contact and time limit, the popup menus, and
// items that no list shows.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

#include "app/main_window.h"
#include "editor/qt_text.h"
#include "model/settings_file.h"
#include "support/gui_session.h"
#include "support/page_driver.h"

using zv::TForm1;
using zv::U;
using namespace zv::test;

// Each test gets a fresh session whose window is shown on the relays page, drives the tree, check
// lists and popup menus, and checks the live Configuration after each action; init creates the
// session and cleanup deletes it.
class RelaysPageTest : public QObject {
  Q_OBJECT

  GuiSession* session_ = nullptr;
  TForm1* form_ = nullptr;
  QTreeWidget* tree_ = nullptr;

  TForm1& Form() { return *form_; }
  zv::Configuration& Config() { return form_->Config(); }
  // Looks the widget up by object name anywhere under the form; qFatal ends the whole run, not
  // just the current test, so a renamed widget stops every test at once.
  template <class W>
  W* Find(const char* name) {
    W* w = form_->findChild<W*>(QLatin1String(name));
    if (!w) qFatal("no %s", name);
    return w;
  }
  // relay picks the output (0 "Реле 1", 1 "Реле 2", 2 "OK") and node its child (0–3 the loops, 4
  // "Общие"); both must be in range.
  QTreeWidgetItem* Node(int relay, int node) { return tree_->topLevelItem(relay)->child(node); }
  // Returns the menu that DestMenu gives for the form after the right click, so the caller sees
  // the menu built for this item.
  QMenu* PopupOver(QTreeWidgetItem* item) {
    RightClick(tree_, item);
    return DestMenu(Form());
  }

 private slots:
  // The page is made current before the tests run because their isVisible checks only hold for
  // widgets on the shown page.
  void init() {
    session_ = new GuiSession;
    QVERIFY(session_->Start());
    form_ = &session_->Form();
    form_->show();
    ShowPage(Form(), "TabSheet4");
    tree_ = Find<QTreeWidget>("RelayTree");
  }
  void cleanup() {
    delete session_;
    session_ = nullptr;
  }

  void freshTreeHasThreeOutputsWithLoopNodes() {
    QCOMPARE(tree_->topLevelItemCount(), 3);
    const char* roots[] = {"Реле 1", "Реле 2", "OK"};
    for (int r = 0; r < 3; ++r) {
      QTreeWidgetItem* root = tree_->topLevelItem(r);
      QCOMPARE(root->text(0), U(roots[r]));
      QVERIFY(root->isExpanded());
      QCOMPARE(root->childCount(), 5);
      for (int k = 0; k < 4; ++k) {
        QCOMPARE(root->child(k)->text(0), U("Шлейф%1: Контрольный").arg(k + 1));
        QCOMPARE(root->child(k)->childCount(), 0);
      }
      QCOMPARE(root->child(4)->text(0), U("Общие"));
    }
  }

  // Item words as these tests use them: Words[1] the event code, Words[2] the reaction, Words[3]
  // the priority. Entry 5 of RelayHs1 adds code 25.
  void tickingAnEventAddsAnItemAndItsOptions() {
    tree_->setCurrentItem(Node(0, 0));
    QVERIFY(Find<QWidget>("RelParam")->isVisible());
    QCOMPARE(Find<QGroupBox>("GroupBox1")->title(), U("Тип реле 1"));
    auto* hs1 = Find<QListWidget>("RelayHs1");
    auto* hs2 = Find<QListWidget>("RelayHs2");
    QVERIFY(hs1->isVisible() && hs2->isVisible() && !Find<QListWidget>("RelayReact")->isVisible());
    QCOMPARE(hs2->count(), 4);
    QCOMPARE(hs2->item(1)->text(), U("Сработка КВ"));
    QVERIFY(!Find<QComboBox>("ComboBox19")->isEnabled());

    QCOMPARE(hs1->item(5)->text(), U("пожарная тревога"));
    hs1->item(5)->setCheckState(Qt::Checked);
    // A reference to the live list, so later checks see what the option widgets write without
    // fetching it again.
    const auto& items = Config().RelayItems(0, 0);
    QCOMPARE(items.size(), size_t(1));
    QCOMPARE(items[0].Words, (std::array<int32_t, 4>{0, 25, 0, 1}));
    // The edited mark is indexed by list: relay 0, node 0 is list 0.
    QVERIFY(Config().Marks.RelayEdited(0));
    QCOMPARE(Node(0, 0)->childCount(), 1);
    QCOMPARE(Node(0, 0)->child(0)->text(0), U("пожарная тревога"));

    // Its options: "однократно" unticked sets the cyclic bit, which the item then shows.
    hs1->setCurrentRow(5);
    // Selecting the row and emitting itemClicked stands for the user's click on the entry; the
    // options enable only after it.
    emit hs1->itemClicked(hs1->item(5));
    QVERIFY(Find<QComboBox>("ComboBox19")->isEnabled());
    QCOMPARE(Form().PreviewReaction(), 0);
    Find<QCheckBox>("CheckBox40")->click();
    // The reaction is built bit by bit: 0x80 from the cyclic bit, then ComboBox19 at 3 gives 0x80
    // | 3 = 0x83, then CheckBox39 adds 0x40 for 0xC3.
    QCOMPARE(items[0].Words[2], 0x80);
    QCOMPARE(Form().PreviewReaction(), 0x80);
    emit Find<QComboBox>("ComboBox19")->activated(3);
    QCOMPARE(items[0].Words[2], 0x83);
    emit Find<QComboBox>("ComboBox20")->activated(7);
    QCOMPARE(items[0].Words[3], 7);
    tree_->setCurrentItem(Node(0, 0)->child(0));
    QCOMPARE(Form().PreviewReaction(), -1);  // every selection change stops the preview
    QVERIFY(Find<QWidget>("ReactPanel")->isVisible());
    // The item's own panel decodes the same word: bit 0x80 ticks CheckBox38, low bits 3 give
    // ComboBox13 index 3, priority 7 gives ComboBox18 index 7.
    QVERIFY(Find<QCheckBox>("CheckBox38")->isChecked());
    QCOMPARE(Find<QComboBox>("ComboBox13")->currentIndex(), 3);
    QCOMPARE(Find<QComboBox>("ComboBox18")->currentIndex(), 7);
    Find<QCheckBox>("CheckBox39")->click();
    QCOMPARE(items[0].Words[2], 0xC3);

    // Back on the node the entry last clicked is shown again; unticking removes the item.
    tree_->setCurrentItem(Node(0, 0));
    QCOMPARE(hs1->currentRow(), 5);
    QVERIFY(!Find<QCheckBox>("CheckBox41")->isChecked());
    hs1->item(5)->setCheckState(Qt::Unchecked);
    QVERIFY(Config().RelayItems(0, 0).empty());
    QCOMPARE(Node(0, 0)->childCount(), 0);
  }

  // An output has no item options, so RelParam hides. In these tests output r's contact is
  // General.Params(82 + r); index 0 "Нормально замкнутое" stores 1.
  void outputContactAndTimeLimit() {
    tree_->setCurrentItem(tree_->topLevelItem(1));
    QVERIFY(!Find<QWidget>("RelParam")->isVisible());
    auto* limit = Find<QComboBox>("ComboBox30");
    emit limit->activated(limit->findText(U("9 минут")));
    QCOMPARE(Config().RelayOptions[1], uint8_t(6));
    emit Find<QComboBox>("ComboBox10")->activated(0);
    QCOMPARE(Config().General.Params(83), uint8_t(1));
    tree_->setCurrentItem(tree_->topLevelItem(0));
    // Passing through another output and back to a node of output 1 proves the combos reload that
    // output's stored values.
    tree_->setCurrentItem(Node(1, 2));
    QCOMPARE(limit->currentText(), U("9 минут"));
    QCOMPARE(Find<QComboBox>("ComboBox10")->currentText(), U("Нормально замкнутое"));
  }

  // Here the edited mark is RelayEdited(1) because relay 0, node 1 is list 1; an event already in
  // the node drops out of the event submenu, so "взятие" (index 2, code 22) is removed from the
  // expected captions.
  void popupMenusOfNodesItemsAndOutputs() {
    QMenu* menu = PopupOver(Node(0, 1));
    QCOMPARE(Captions(menu),
             QStringList({U("по интервалам"), U("по событиям"), "-", U("Шлейф2: Контрольный: очистить")}));
    QCOMPARE(Captions(Submenu(menu, U("по интервалам"))),
             QStringList({U("Норма"), U("Сработка КВ"), U("Обрыв"), U("Короткое замыкание")}));
    const QStringList events = {U("принуждение"), U("снятие"), U("взятие"), U("задержка на снятие"),
                                U("задержка на взятие"), U("пожарная тревога"), U("охранная тревога"),
                                U("котрольный вход не в норме"), U("неисправность")};
    QCOMPARE(Captions(Submenu(menu, U("по событиям"))), events);
    QVERIFY(Choose(Submenu(menu, U("по событиям")), U("взятие")));
    QCOMPARE(Config().RelayItems(0, 1).size(), size_t(1));
    QCOMPARE(Config().RelayItems(0, 1)[0].Words[1], 22);
    QVERIFY(Config().Marks.RelayEdited(1));
    menu = PopupOver(Node(0, 1));
    QStringList left = events;
    left.removeAt(2);
    QCOMPARE(Captions(Submenu(menu, U("по событиям"))), left);
    menu->hide();

    // The node is expanded so its child item can be right-clicked.
    Node(0, 1)->setExpanded(true);
    menu = PopupOver(Node(0, 1)->child(0));
    QCOMPARE(Captions(menu).last(), U("взятие: удалить"));
    QVERIFY(Choose(menu, U("взятие: удалить")));
    QVERIFY(Config().RelayItems(0, 1).empty());
    QCOMPARE(Node(0, 1)->childCount(), 0);

    menu = PopupOver(Node(2, 4));
    QCOMPARE(Captions(menu), QStringList({U("по событиям"), "-", U("Общие: очистить")}));
    QCOMPARE(Captions(Submenu(menu, U("по событиям"))).mid(0, 7),
             QStringList({U("ручной запуск"), U("тестовое сообщение 1"), U("тестовое сообщение 2"),
                          U("Датчик вскрытия"), U("Touch memory (Поднесение)"),
                          U("Touch memory (Отжатие)"), "-"}));
    menu->hide();
    // Five more popups leave exactly the two submenus under the menu, so each popup rebuilds them
    // instead of adding new ones.
    const int menusBefore = DestMenu(Form())->findChildren<QMenu*>().size();
    for (int i = 0; i < 5; ++i) PopupOver(Node(0, 0))->hide();
    QCOMPARE(DestMenu(Form())->findChildren<QMenu*>().size(), qsizetype(2));  // no submenus pile up
    QVERIFY(menusBefore <= 2);

    // "Очистить реле" on "OK": normally open, all five lists empty.
    Config().General.Params(84) = 1;
    for (int node = 0; node < 5; ++node) Config().RelayItems(2, node).resize(2);
    ShowPage(Form(), "TabSheet3");
    ShowPage(Form(), "TabSheet4");
    QCOMPARE(Node(2, 4)->childCount(), 2);
    menu = PopupOver(tree_->topLevelItem(2));
    QCOMPARE(Captions(menu), QStringList({U("Очистить реле")}));
    QVERIFY(Choose(menu, U("Очистить реле")));
    for (int list = 10; list < 15; ++list) QVERIFY(Config().RelayItemLists[size_t(list)].empty());
    QCOMPARE(Config().General.Params(84), uint8_t(0));
    QCOMPARE(Node(2, 4)->childCount(), 0);
  }

  // "Общие" uses RelayReact instead of the loop lists. Items keep the order of ticking: entry 16
  // first (code 30), then entry 1 (code 41), whose tree text differs from the list's.
  void commonNodeUsesTheReactList() {
    tree_->setCurrentItem(Node(0, 4));
    auto* react = Find<QListWidget>("RelayReact");
    QVERIFY(react->isVisible() && !Find<QListWidget>("RelayHs1")->isVisible());
    QCOMPARE(react->count(), 17);
    react->item(16)->setCheckState(Qt::Checked);  // "авария связи с пультом"
    react->item(1)->setCheckState(Qt::Checked);   // "тестовое извещение 1"
    const auto& items = Config().RelayItems(0, 4);
    QCOMPARE(items.size(), size_t(2));
    QCOMPARE(items[0].Words[1], 30);
    QCOMPARE(items[1].Words[1], 41);
    QCOMPARE(Node(0, 4)->child(1)->text(0), U("тестовое сообщение 1"));
    // A double click on a ticked entry selects its item in the tree and shows that item's panel.
    emit react->itemDoubleClicked(react->item(16));
    QCOMPARE(tree_->currentItem(), Node(0, 4)->child(0));
    QVERIFY(Find<QWidget>("ReactPanel")->isVisible());
  }

  // Values no list offers, read from a file: shown, never written while browsing.
  void foreignItemsAreShownAndKept() {
    auto& c = Config();
    auto item = [](int code, int reaction, int priority) {
      zv::RelayItemRec r;
      r.Words = {77, code, reaction, priority};
      return r;
    };
    c.RelayItems(0, 0) = {item(8, 7, 40), item(35, 0x1FF, 1), item(25, 6, 9)};
    c.RelayItems(0, 4) = {item(3, 5, -1), item(44, 0x47, 10)};
    c.RelayOptions[0] = 14;
    c.General.Params(82) = 7;
    // Seven reactions make ComboBox19 hold seven entries, so reaction 6 shows as index 6 and
    // reaction 7 as none.
    c.ReactionList.resize(7);
    const QString path = session_->Folder.File("foreign.dat");
    std::string error;
    QVERIFY(zv::SaveSettingsFile(c, path.toStdString(), error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bytes as saved before opening; they are compared at the end with what "Сохранить как.."
    // writes.
    const QByteArray opened = file.readAll();
    file.close();
    ScriptedChooser chooser;
    Form().SetFileChooser(&chooser);
    chooser.Answer = path;
    Form().N4Click();

    ShowPage(Form(), "TabSheet4");
    QCOMPARE(Node(0, 0)->child(0)->text(0), U("ошибка: неверный тип"));
    QCOMPARE(Node(0, 0)->child(1)->text(0), U("ошибка: неверный тип"));
    QCOMPARE(Node(0, 4)->child(0)->text(0), U("ошибка: неверный тип"));
    tree_->setCurrentItem(Node(0, 0));
    QCOMPARE(Find<QComboBox>("ComboBox30")->currentIndex(), -1);
    QCOMPARE(Find<QComboBox>("ComboBox10")->currentIndex(), -1);
    auto* hs1 = Find<QListWidget>("RelayHs1");
    int ticked = 0;
    for (QListWidget* list : {hs1, Find<QListWidget>("RelayHs2")})
      for (int i = 0; i < list->count(); ++i) ticked += list->item(i)->checkState() == Qt::Checked;
    QCOMPARE(ticked, 1);  // only "пожарная тревога"
    hs1->setCurrentRow(5);
    emit hs1->itemClicked(hs1->item(5));
    QCOMPARE(Find<QComboBox>("ComboBox19")->count(), 7);
    QCOMPARE(Find<QComboBox>("ComboBox19")->currentIndex(), 6);
    tree_->setCurrentItem(Node(0, 0)->child(2));
    QCOMPARE(Find<QComboBox>("ComboBox13")->currentIndex(), 6);
    QCOMPARE(Find<QComboBox>("ComboBox18")->currentIndex(), 9);
    tree_->setCurrentItem(Node(0, 0)->child(0));
    // Priority 9 is shown as index 9, while 40 and 10 show nothing.
    QCOMPARE(Find<QComboBox>("ComboBox13")->currentIndex(), -1);  // reaction 7 of 7 entries
    QCOMPARE(Find<QComboBox>("ComboBox18")->currentIndex(), -1);  // priority 40
    tree_->setCurrentItem(Node(0, 0)->child(1));
    tree_->setCurrentItem(Node(0, 4)->child(1));
    QCOMPARE(Find<QComboBox>("ComboBox18")->currentIndex(), -1);  // priority 10
    tree_->setCurrentItem(Node(0, 4));
    // Popups over a node and an unknown item, and leaving the page, are part of the browsing that
    // must leave the bytes unchanged.
    PopupOver(Node(0, 0))->hide();
    Node(0, 0)->setExpanded(true);
    PopupOver(Node(0, 0)->child(1))->hide();
    ShowPage(Form(), "TabSheet3");

    chooser.Answer = session_->Folder.File("saved.dat");
    // Equal bytes and no messages show that browsing wrote nothing back, unknown values included.
    Form().N5Click();
    QFile saved(chooser.Answer);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll() == opened);
    QVERIFY(session_->Recorder.Messages.empty());
    Form().SetFileChooser(nullptr);
  }
};

QTEST_MAIN(RelaysPageTest)
#include "relays_page_test.moc"
