// The lists and trees of the window and its dialogs, as the X display shows them: the text of a
// selected row must stand out from the row's background, whether the list has the focus or
// not, and in a disabled list too.
#include <QAbstractItemView>
#include <QDialog>
#include <QTabWidget>
#include <QTest>
#include <algorithm>

#include "app/main_window.h"
#include "editor/event_params_dialog.h"
#include "editor/sms_editor_dialog.h"
#include "editor/time_events_dialog.h"
#include "support/gui_session.h"
#include "support/rich_configuration.h"
#include "support/xvfb_display.h"

using namespace zv::test;

namespace {

int Luma(QRgb c) { return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000; }

// How far the most distinct pixel of the cell is from the cell's background (its most common
// colour), in luma steps: the text's contrast. 0 when nothing is drawn on the background.
int TextContrast(QAbstractItemView* view, const QModelIndex& index) {
  const QRect cell = view->visualRect(index).adjusted(1, 1, -2, -2);  // without the grid lines
  const QImage image = view->viewport()->grab(cell).toImage();
  std::map<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
  if (counts.empty()) return 0;
  const QRgb background = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                            return a.second < b.second;
                          })->first;
  int contrast = 0;
  for (const auto& [colour, count] : counts) contrast = std::max(contrast, std::abs(Luma(colour) - Luma(background)));
  return contrast;
}

// The first cell of the view with a visible text.
QModelIndex FirstTextCell(const QAbstractItemView* view) {
  const QAbstractItemModel* model = view->model();
  for (int row = 0; model && row < model->rowCount(view->rootIndex()); ++row)
    for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
      const QModelIndex index = model->index(row, column, view->rootIndex());
      if (!index.data().toString().trimmed().isEmpty() && !view->visualRect(index).isEmpty())
        return index;
    }
  return {};
}

}  // namespace

class ListSelectionPixelsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(session_.StartShown());
    form_ = &session_.Form();
    FillRichConfiguration(form_->Config());
    form_->RefreshPages();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_));
  }

  void selectedRowsKeepTheirTextVisible() {
    QStringList faults;
    int checked = 0;
    auto* pages = form_->PageControl1;
    for (int i = 0; i < pages->count(); ++i) {
      pages->setCurrentIndex(i);
      QTest::qWait(20);
      for (QAbstractItemView* view : pages->widget(i)->findChildren<QAbstractItemView*>())
        checked += CheckView(view, faults);
    }
    const zv::DialogSet& dialogs = form_->Dialogs();
    dialogs.Form2->OpenOnEvent(0);
    dialogs.Form4->show();
    dialogs.Form7->ShowEditor();
    for (QDialog* dialog : {static_cast<QDialog*>(dialogs.Form2), static_cast<QDialog*>(dialogs.Form4),
                            static_cast<QDialog*>(dialogs.Form7)}) {
      dialog->activateWindow();
      QTest::qWaitForWindowActive(dialog);
      for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>()) checked += CheckView(view, faults);
      dialog->hide();
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    QVERIFY2(checked >= 10, qPrintable(QStringLiteral("only %1 lists had rows").arg(checked)));
  }

 private:
  // 1 when the view was checked (it is shown and has a text), 0 otherwise.
  int CheckView(QAbstractItemView* view, QStringList& faults) {
    if (!view->isVisible()) return 0;
    const QModelIndex cell = FirstTextCell(view);
    if (!cell.isValid()) return 0;
    view->setCurrentIndex(cell);
    view->selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!view->selectionModel()->isSelected(cell)) return 0;  // a hint row, a list of check boxes
    const QString name = view->objectName().isEmpty() ? QString::fromLatin1(view->metaObject()->className())
                                                      : view->objectName();
    const auto check = [&](const char* state, int least) {
      QTest::qWait(20);
      const int contrast = TextContrast(view, cell);
      if (contrast < least) faults << QStringLiteral("%1 %2: contrast %3").arg(name, QLatin1String(state)).arg(contrast);
    };
    view->setFocus();
    check("selected", kReadable);
    view->clearFocus();
    view->window()->setFocus();
    check("selected without focus", kReadable);
    view->setEnabled(false);
    check("selected and disabled", kReadableDisabled);
    view->setEnabled(true);
    return 1;
  }

  // Luma steps between the text and its background. The style's own lists reach more than
  // 100 when selected; disabled text is drawn fainter on purpose.
  static constexpr int kReadable = 60, kReadableDisabled = 40;
  GuiSession session_;
  zv::TForm1* form_ = nullptr;
};

int main(int argc, char** argv) { return RunOnXvfb<ListSelectionPixelsTest>(argc, argv); }

#include "list_selection_pixels_test.moc"
