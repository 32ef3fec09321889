// The reports page: the routing matrix of events to destinations, its header clicks and double
// clicks, and its stale marks shared with the events page.
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>
#include <memory>

#include "app/main_window.h"
#include "editor/destinations_page.h"
#include "editor/event_params_dialog.h"
#include "editor/events_page.h"
#include "editor/qt_text.h"
#include "editor/reports_page.h"
#include "model/text_1251.h"
#include "support/gui_session.h"
#include "support/report_list_driver.h"

using zv::U;
using namespace zv::test;

// Each slot starts a shown window, finds the routing matrix EventAddres, and sets three
// destinations.
class ReportsPageTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    session_ = std::make_unique<GuiSession>();
    QVERIFY(session_->StartShown());
    form_ = &session_->Form();
    table_ = form_->findChild<QTableWidget*>(QStringLiteral("EventAddres"));
    QVERIFY(table_);
    SetDestinations(3);
  }
  void cleanup() { session_.reset(); }

  // Column d + 1 stands for destination d. With a mask of 0x20, destination 3 gets "+" in column 4
  // and destination 2's column 3 stays empty. Nine destinations give only 8 columns, one for each
  // mask bit.
  void columnsArePerRoutableDestination() {
    QCOMPARE(Headers(), QStringList({"N", U("Событие"), "1", "2", "3"}));
    QVERIFY(table_->columnWidth(1) >= 220);
    QVERIFY(table_->columnWidth(3) >= 21 && table_->columnWidth(3) < table_->columnWidth(1) / 5);
    zv::Configuration& c = form_->Config();
    c.EventList[0].DestMask() = 0x20;
    SetDestinations(9);  // a file may hold more destinations than have bits
    QCOMPARE(table_->columnCount(), 2 + 8);
    const int row = RowOfEvent(table_, 0);
    QCOMPARE(table_->item(row, 1)->text(), zv::FromCp1251(c.EventList[0].Name));
    QCOMPARE(table_->item(row, 4)->text(), QStringLiteral("+"));
    QCOMPARE(table_->item(row, 3)->text(), QString());
  }

  // The destination columns keep their numbers and name their destination in the tip, also
  // after a rename elsewhere.
  void destinationColumnsNameTheirDestinationAsTip() {
    zv::Configuration& c = form_->Config();
    const char* names[] = {"Пульт охраны", "Дежурный", "Хозяин"};
    for (size_t d = 0; d < 3; ++d) c.DestinationList[d].Name = zv::Utf8ToCp1251(names[d]);
    // RefreshPages is needed after the configuration is edited directly, so that the headers and
    // tips are rebuilt.
    form_->RefreshPages();
    QCOMPARE(Headers(), QStringList({"N", U("Событие"), "1", "2", "3"}));
    QCOMPARE(Tips(), QStringList({"", "", U(names[0]), U(names[1]), U(names[2])}));

    // The rename is made while the reports page is shown. Leaving for TabSheet2 and coming back
    // rebuilds the tips, and that rebuild is what picks up "Сторож".
    form_->PageControl1->setCurrentWidget(form_->TabSheet6);
    c.DestinationList[1].Name = zv::Utf8ToCp1251("Сторож");
    form_->PageControl1->setCurrentWidget(form_->TabSheet2);
    form_->PageControl1->setCurrentWidget(form_->TabSheet6);
    QCOMPARE(Tips(), QStringList({"", "", U(names[0]), U("Сторож"), U(names[2])}));
  }

  void headerClickRoutesEveryListedEventAndLeavesHiddenOnes() {
    zv::Configuration& c = form_->Config();
    // The event numbered by the LoopMainSlot parameter is not listed, so the header click below
    // must leave its mask at 0.
    const int hidden = c.General.Params(zv::param::LoopMainSlot);  // filtered out
    QCOMPARE(RowOfEvent(table_, hidden), -1);
    // EventsStale is cleared first so that its true value afterwards can only come from this
    // click.
    c.Marks.EventsStale = false;
    ClickHeader(3);  // destination "2"
    for (int row = 0; row < table_->rowCount(); ++row) {
      const int event = table_->item(row, 0)->text().toInt();
      QCOMPARE(c.EventList[size_t(event)].DestMask(), 0x40);
      QCOMPARE(table_->item(row, 3)->text(), QStringLiteral("+"));
    }
    QCOMPARE(c.EventList[size_t(hidden)].DestMask(), 0);
    QVERIFY(c.Marks.EventsStale);
    // Routing a loop's sub-events marks their loop's event parameters.
    QVERIFY(c.Marks.EventEdited(0));

    // A second click on the same header clears the bit again in every listed row. Clicks on the
    // "Событие" and "N" headers change no mask.
    ClickHeader(3);
    for (int row = 0; row < table_->rowCount(); ++row) {
      const int event = table_->item(row, 0)->text().toInt();
      QCOMPARE(c.EventList[size_t(event)].DestMask(), 0);
    }
    ClickHeader(1);  // "Событие": nothing
    ClickHeader(0);
    for (const zv::EventRec& e : c.EventList) QCOMPARE(e.DestMask(), 0);
  }

  // A double click on the name column toggles all three destinations at once, 0x80 | 0x40 | 0x20 =
  // 0xE0, and column 0 does the same. Column 3 toggles only destination 2, so 0xE0 becomes 0xA0.
  void doubleClicksToggleACellOrTheWholeRow() {
    zv::Configuration& c = form_->Config();
    const int row = RowOfEvent(table_, 0);
    DoubleClickCell(table_, row, 1);
    QCOMPARE(c.EventList[0].DestMask(), 0xE0);
    QCOMPARE(table_->item(row, 4)->text(), QStringLiteral("+"));
    DoubleClickCell(table_, row, 1);
    QCOMPARE(c.EventList[0].DestMask(), 0);
    DoubleClickCell(table_, row, 0);
    QCOMPARE(c.EventList[0].DestMask(), 0xE0);
    DoubleClickCell(table_, row, 3);
    QCOMPARE(c.EventList[0].DestMask(), 0xA0);
    QCOMPARE(table_->item(row, 3)->text(), QString());
    QVERIFY(!c.Marks.Flags);  // a general event belongs to no loop
    // Below the last row nothing is hit.
    DoubleClickAt(table_, QPoint(30, table_->viewport()->height() + 50));
    QCOMPARE(c.EventList[0].DestMask(), 0xA0);
  }

  // Narrowed to 200 px, the table scrolls. The click point is taken from the section's position in
  // the viewport, so destination 8 (bit 0x01) is hit at its scrolled place.
  void scrolledTableTogglesTheColumnUnderTheMouse() {
    SetDestinations(8);
    table_->setFixedWidth(200);
    QCoreApplication::processEvents();
    QScrollBar* bar = table_->horizontalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    const int column = 2 + 7;  // destination "8"
    const int x = table_->horizontalHeader()->sectionViewportPosition(column) + 10;
    QVERIFY(x > 0 && x < table_->viewport()->width());
    const int row = RowOfEvent(table_, 1);
    const int y = table_->visualItemRect(table_->item(row, 0)).center().y();
    DoubleClickAt(table_, QPoint(x, y));
    QCOMPARE(form_->Config().EventList[1].DestMask(), 0x01);
    QCOMPARE(table_->item(row, column)->text(), QStringLiteral("+"));
  }

  // A header click on the reports page shows as "Есть" in column 8 of the events page. Ticking
  // list item 2 in the dialog adds destination 3, so 0x80 | 0x20 = 0xA0.
  void theTwoPagesShowEachOthersChanges() {
    zv::Configuration& c = form_->Config();
    auto* events = form_->findChild<QTableWidget*>(QStringLiteral("Event"));
    form_->PageControl1->setCurrentWidget(form_->TabSheet6);
    ClickHeader(2);  // destination "1" on every listed event
    form_->PageControl1->setCurrentWidget(form_->TabSheet5);
    QCOMPARE(events->item(RowOfEvent(events, 0), 8)->text(), U("Есть"));

    // The events dialog's destination list marks the table.
    DoubleClickCell(events, RowOfEvent(events, 0), 0);
    auto* destinations = form_->Dialogs().Form2->findChild<QListWidget*>(QStringLiteral("evDestList"));
    destinations->item(2)->setCheckState(Qt::Checked);
    QCOMPARE(c.EventList[0].DestMask(), 0xA0);
    // Showing every event there shows them here too.
    ContextMenuAt(events, CellCentre(events, 0, 1));
    auto* menu = form_->findChild<QMenu*>(QStringLiteral("DestMenu"));
    // The context menu is hidden and its third action triggered directly. That action lists every
    // event, so the reports page then has one row for each entry of EventList.
    menu->hide();
    menu->actions()[2]->trigger();
    form_->PageControl1->setCurrentWidget(form_->TabSheet6);
    QCOMPARE(table_->rowCount(), int(c.EventList.size()));
    QCOMPARE(table_->item(RowOfEvent(table_, 0), 4)->text(), QStringLiteral("+"));
  }

 private:
  // SetDestinations resizes the list and calls RefreshPages, so the columns follow the new count.
  void SetDestinations(int count) {
    zv::Configuration& c = form_->Config();
    c.DestinationList.resize(size_t(count));
    form_->RefreshPages();
  }
  QStringList Headers() const {
    QStringList captions;
    for (int column = 0; column < table_->columnCount(); ++column)
      captions << table_->horizontalHeaderItem(column)->text();
    return captions;
  }
  QStringList Tips() const {
    QStringList tips;
    for (int column = 0; column < table_->columnCount(); ++column)
      tips << table_->model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
    return tips;
  }
  // ClickHeader clicks the middle of the section in header-viewport coordinates, which stays right
  // when the table is scrolled.
  void ClickHeader(int column) {
    QHeaderView* header = table_->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  }

  std::unique_ptr<GuiSession> session_;
  zv::TForm1* form_ = nullptr;
  QTableWidget* table_ = nullptr;
};

QTEST_MAIN(ReportsPageTest)
#include "reports_page_test.moc"
