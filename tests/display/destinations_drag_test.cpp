// Drags in the destinations tree with a real pointer on a real X display: the drag loop moves on
// the pointer motion of the X server (warped by QCursor::setPos), and afterwards the tree must
// show the configuration's destinations and phones node for node.
#include <QCursor>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "app/main_window.h"
#include "editor/destinations_page.h"
#include "editor/qt_text.h"
#include "model/destination_rules.h"
#include "support/gui_session.h"
#include "support/xvfb_display.h"

using zv::U;
using namespace zv::test;

namespace {

// The tree as text, one line per node, phones indented.
QStringList TreeLines(const QTreeWidget* tree) {
  QStringList lines;
  for (int d = 0; d < tree->topLevelItemCount(); ++d) {
    const QTreeWidgetItem* root = tree->topLevelItem(d);
    lines << root->text(0);
    for (int p = 0; p < root->childCount(); ++p) lines << QStringLiteral("  ") + root->child(p)->text(0);
  }
  return lines;
}

// The configuration's destinations and phones in the same form.
QStringList ListLines(const zv::Configuration& c) {
  QStringList lines;
  for (const zv::DestinationRec& d : c.DestinationList) {
    lines << zv::FromCp1251(d.Name);
    for (const zv::PhoneRec& p : d.Phones) lines << QStringLiteral("  ") + zv::FromCp1251(p.Name);
  }
  return lines;
}

}  // namespace

class DestinationsDragTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    session_ = std::make_unique<GuiSession>();
    QVERIFY(session_->StartShown());
    form_ = &session_->Form();
    form_->PageControl1->setCurrentWidget(form_->TabSheet2);
    tree_ = form_->TabSheet2->findChild<QTreeWidget*>(QStringLiteral("Dest"));
    QVERIFY(tree_);
    zv::Configuration& c = form_->Config();
    c.DestinationList.clear();
    for (int i = 0; i < 3; ++i) {
      zv::DestinationRec d = zv::NewDestination(c);
      for (int p = 0; p < 3; ++p) d.Phones.push_back(zv::NewPhone(d));
      c.DestinationList.push_back(d);
    }
    form_->RefreshPages();
    QVERIFY(QTest::qWaitForWindowActive(form_) || QTest::qWaitForWindowExposed(form_));
  }
  void cleanup() { session_.reset(); }

  // Each drag ends with the tree and the list in step, and the next edit of the selected node
  // goes to the record that was dragged.
  void dragsKeepTheTreeAndTheListInStep() {
    struct Case {
      const char* what;
      // Source and target as (destination, phone or -1).
      int fromDest, fromPhone, toDest, toPhone;
      QStringList destinations;  // the destination order afterwards
    } cases[] = {
        {"destination 1 onto destination 3", 0, -1, 2, -1,
         {U("Адресат2"), U("Адресат1"), U("Адресат3")}},
        {"destination 3 onto destination 1", 2, -1, 0, -1,
         {U("Адресат3"), U("Адресат2"), U("Адресат1")}},
        {"phone 3 onto phone 1", 0, 2, 0, 0, {}},
        {"phone 1 onto phone 3", 1, 0, 1, 2, {}},
    };
    const zv::Configuration& c = form_->Config();
    for (const Case& k : cases) {
      QTreeWidgetItem* from = Node(k.fromDest, k.fromPhone);
      QTreeWidgetItem* to = Node(k.toDest, k.toPhone);
      QVERIFY2(from && to, k.what);
      const QString dragged = from->text(0);
      Drag(from, to);
      QVERIFY2(TreeLines(tree_) == ListLines(c),
               qPrintable(QString::fromUtf8(k.what) + QStringLiteral(": ") +
                          TreeLines(tree_).join(QLatin1Char('|')) + QStringLiteral(" / ") +
                          ListLines(c).join(QLatin1Char('|'))));
      if (!k.destinations.isEmpty()) {
        QStringList order;
        for (const zv::DestinationRec& d : c.DestinationList) order << zv::FromCp1251(d.Name);
        QVERIFY2(order == k.destinations, k.what);
      }
      QVERIFY2(tree_->currentItem() && tree_->currentItem()->text(0) == dragged, k.what);
    }
  }

 private:
  QTreeWidgetItem* Node(int dest, int phone) const {
    QTreeWidgetItem* root = tree_->topLevelItem(dest);
    return root && phone >= 0 ? root->child(phone) : root;
  }

  QPoint GlobalCentre(QTreeWidgetItem* item) const {
    return tree_->viewport()->mapToGlobal(tree_->visualItemRect(item).center());
  }

  // Presses on `from`, moves past the drag distance so that the view starts its drag, then lets
  // the X server move the pointer onto `to` in steps and releases there.
  void Drag(QTreeWidgetItem* from, QTreeWidgetItem* to) {
    QWidget* viewport = tree_->viewport();
    const QPoint start = GlobalCentre(from), end = GlobalCentre(to);
    QCursor::setPos(start);
    QTest::qWait(50);
    QTest::mousePress(viewport, Qt::LeftButton, {}, viewport->mapFromGlobal(start));
    bool released = false;
    // The view's drag runs its own loop until the release; these steps run inside it.
    QTimer::singleShot(100, this, [&] {
      const int steps = 10;
      for (int i = 1; i <= steps; ++i) {
        QCursor::setPos(start + (end - start) * i / steps);
        QTest::qWait(30);
      }
      QTest::qWait(100);
      QTest::mouseRelease(viewport, Qt::LeftButton, {}, viewport->mapFromGlobal(end));
      released = true;
    });
    const int distance = QApplication::startDragDistance() + 4;
    QTest::mouseMove(viewport, viewport->mapFromGlobal(start) + QPoint(0, distance > 0 ? 2 : 0));
    QTest::mouseMove(viewport, viewport->mapFromGlobal(start) + QPoint(distance, distance));
    QTRY_VERIFY_WITH_TIMEOUT(released, 5000);
    QTest::qWait(100);
  }

  std::unique_ptr<GuiSession> session_;
  zv::TForm1* form_ = nullptr;
  QTreeWidget* tree_ = nullptr;
};

int main(int argc, char** argv) { return RunOnXvfb<DestinationsDragTest>(argc, argv); }

#include "destinations_drag_test.moc"
