// The shared helpers every page builds on: bindings that store only what the user does, the
// editable-combo pattern, the Windows-1251 text edge and the list hit test.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QHeaderView>
#include <QTreeWidget>

#include "editor/bind.h"
#include "editor/editable_combo.h"
#include "editor/list_hit_test.h"
#include "editor/popup_menu.h"
#include "editor/qt_text.h"
#include "support/gui_user.h"

using zv::U;
using zv::test::Type;

class EditorHelpersTest : public QObject {
  Q_OBJECT

 private slots:
  // Filling a control must never store: Qt fires the same signals for the program's changes.
  void fillingStoresNothingUserActionsStore() {
    QWidget window;
    auto* box = new QCheckBox(&window);
    auto* list = new QComboBox(&window);
    list->addItems({"a", "b", "c"});
    auto* edit = new QLineEdit(&window);
    uint8_t flags = 0x04;
    int32_t choice = 7;  // no such item
    std::string text = "\xD2\xE5\xF1\xF2";  // "Тест" in Windows-1251
    int afterCalls = 0;
    zv::Bindings bind;
    bind.Flag(box, [&] { return &flags; }, 2, [&] { ++afterCalls; });
    bind.Index(list, [&] { return &choice; });
    bind.Text(edit, [&] { return &text; });
    window.show();

    bind.FillAll();
    QVERIFY(box->isChecked());
    QCOMPARE(list->currentIndex(), -1);  // shown as no selection, kept as it is
    QCOMPARE(edit->text(), U("Тест"));
    QCOMPARE(flags, uint8_t(0x04));
    QCOMPARE(choice, 7);
    QCOMPARE(afterCalls, 0);

    box->click();  // the user unticks
    QCOMPARE(flags, uint8_t(0x00));
    QCOMPARE(afterCalls, 1);
    list->setCurrentIndex(1);  // the program selects: nothing stored
    QCOMPARE(choice, 7);
    emit list->activated(2);  // the user chooses
    QCOMPARE(choice, 2);

    edit->setFocus();
    edit->selectAll();
    Type(edit, U("Ок"));
    QCOMPARE(text, std::string("\xCE\xEA"));
    Type(edit, U("中"));  // Windows-1251 cannot hold it: refused, not "?"
    QCOMPARE(edit->text(), U("Ок"));
    QCOMPARE(text, std::string("\xCE\xEA"));
  }

  void accessorWithoutRecordShowsAndStoresNothing() {
    QCheckBox box;
    zv::Bindings bind;
    bind.Flag(&box, [] { return static_cast<uint8_t*>(nullptr); }, 0);
    box.setChecked(true);
    bind.FillAll();
    QVERIFY(!box.isChecked());
    box.click();  // no crash, nothing to store
  }

  // "1" + Enter commits 1 even though "120" is an item; the first key empties the text.
  void editableComboCommitsWhatWasTyped() {
    QWidget window;
    auto* combo = new QComboBox(&window);
    auto* other = new QLineEdit(&window);
    combo->addItems({"120", "30 секунд"});
    int typing = 0;
    QString stored = "30 секунд", committed;
    int shows = 0;
    zv::EditableCombo::Behaviour behaviour;
    behaviour.Commit = [&](const QString& t) { committed = t; };
    behaviour.Show = [&] { ++shows; zv::ShowText(combo, stored); };
    behaviour.AcceptsKey = zv::EditableCombo::DigitKey;
    zv::EditableCombo::Attach(combo, typing, behaviour);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    zv::ShowText(combo, stored);
    combo->setFocus();
    QTest::keyClicks(combo, "1x");  // "x" is swallowed
    QCOMPARE(typing, 1);
    QCOMPARE(combo->currentText(), QStringLiteral("1"));
    QTest::keyClick(combo, Qt::Key_Return);
    QCOMPARE(committed, QStringLiteral("1"));
    QCOMPARE(typing, 0);
    QCOMPARE(combo->count(), 2);  // typed texts never become items

    committed.clear();
    QTest::keyClicks(combo, "45");
    other->setFocus();  // leaving drops the typing and shows the stored value again
    QVERIFY2(committed.isEmpty(), qPrintable(committed));
    QCOMPARE(typing, 0);
    QCOMPARE(combo->currentText(), stored);
    QVERIFY(shows > 0);

    emit combo->activated(0);  // choosing an item commits it
    QCOMPARE(committed, QStringLiteral("120"));
  }

  void textCrossingRefusesWhatTheCodePageCannotHold() {
    QCOMPARE(zv::ToCp1251(U("Ёж №5")).value(), std::string("\xA8\xE6 \xB9" "5"));
    QVERIFY(!zv::ToCp1251(U("日本")).has_value());
    QCOMPARE(zv::FromCp1251("\xA8\xE6"), U("Ёж"));
  }

  // The hit test answers the cell under a point after the view was scrolled.
  void hitTestFollowsScrolling() {
    QTreeWidget tree;
    tree.setColumnCount(3);
    tree.resize(300, 120);
    for (int i = 0; i < 50; ++i)
      tree.addTopLevelItem(new QTreeWidgetItem({QString::number(i), "b", "c"}));
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    QTreeWidgetItem* item = tree.topLevelItem(40);
    tree.scrollToItem(item);
    const QRect cell = tree.visualItemRect(item);
    const int secondColumnX = tree.header()->sectionViewportPosition(1) + 2;
    const zv::ListHit hit = zv::HitTest(&tree, QPoint(secondColumnX, cell.center().y()));
    QCOMPARE(hit.Row, 40);
    QCOMPARE(hit.Column, 1);
    QVERIFY(!zv::HitTest(&tree, QPoint(5, 2000)).Valid());
  }

  void popupMenuIsRefilledWithSeparators() {
    QMenu menu;
    int chosen = 0;
    zv::FillPopupMenu(menu, {{"old", nullptr}});
    zv::FillPopupMenu(menu, {{U("Добавить"), [&] { chosen = 1; }},
                             {"-", nullptr},
                             {U("Удалить"), [&] { chosen = 2; }, false}});
    const auto actions = menu.actions();
    QCOMPARE(actions.size(), 3);
    QVERIFY(actions[1]->isSeparator());
    QVERIFY(!actions[2]->isEnabled());
    actions[0]->trigger();
    QCOMPARE(chosen, 1);
  }
};

QTEST_MAIN(EditorHelpersTest)
#include "editor_helpers_test.moc"
