// The report in the window: "Файл" → "Сохранить отчёт в PDF…" writes the PDF off the window
// thread into the settings folder under the settings file's name, "Печатать пароли" decides the
// secrets, "Отчёт…" previews it; the pages never split a table row and wrap long names.
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTest>
#include <QTextTable>
#include <memory>

#include "app/main_window.h"
#include "app/report_menu.h"
#include "model/text_1251.h"
#include "report/report.h"
#include "report_render/report_document.h"
#include "support/gui_session.h"
#include "support/report_texts.h"

using zv::test::ScriptedChooser;

namespace {

// U converts a UTF-8 literal to a QString for the Cyrillic menu texts and report words.
QString U(const char* text) { return QString::fromUtf8(text); }

// PdfText runs pdftotext with -raw, writing to standard output ("-"), and waits up to 30 s. If the
// tool cannot run, the text is empty and every contains check fails.
QString PdfText(const QString& path) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The largest configuration with names long enough to wrap in every cell they fill.
zv::Configuration LongNamesConfiguration() {
  // The configuration starts from the rich report configuration, with destinations filled up to
  // kMaxDestinations and each given four phones. Added phones copy the first phone when there is
  // one, and a default PhoneRec otherwise.
  zv::Configuration c = zv::test::RichReportConfiguration();
  c.DestinationList.resize(zv::kMaxDestinations);
  for (size_t d = 0; d < c.DestinationList.size(); ++d) {
    auto& dest = c.DestinationList[d];
    dest.Name = zv::Utf8ToCp1251("Пульт централизованного наблюдения вневедомственной охраны района номер " +
                                 std::to_string(d + 1));
    dest.Phones.resize(4, dest.Phones.empty() ? zv::PhoneRec{} : dest.Phones.front());
    for (size_t p = 0; p < dest.Phones.size(); ++p)
      dest.Phones[p].Name = zv::Utf8ToCp1251("Дежурная часть отдела охраны, резервный телефон " + std::to_string(p + 1));
  }
  // A mask of 0xFF routes every event to all eight destination bits, so each long name appears in
  // every event's routing cells.
  for (auto& e : c.EventList) e.DestMask() = 0xFF;
  return c;
}

}  // namespace

class ReportWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The scripted chooser answers with Answer instead of opening a dialog. CurrentFileName is set
  // so that the suggested PDF name can be derived from "obj 7.dat".
  void init() {
    session_ = std::make_unique<zv::test::GuiSession>();
    QVERIFY(session_->Start());
    form_ = &session_->Form();
    chooser_ = ScriptedChooser();
    form_->SetFileChooser(&chooser_);
    form_->Config() = zv::test::RichReportConfiguration();
    form_->Config().CurrentFileName = session_->Folder.File(QStringLiteral("Settings/obj 7.dat")).toStdString();
  }

  void cleanup() { session_.reset(); }

  // Three report items must stand at exit - 4 to exit - 2, with one more entry between them and
  // N7. "Печатать пароли" must be checkable and start unticked.
  void theItemsStandBeforeExit() {
    const QList<QAction*> items = form_->findChild<QMenu*>(QStringLiteral("FileMenu"))->actions();
    QStringList names;
    for (QAction* item : items) names << item->objectName();
    const int exit = int(names.indexOf(QStringLiteral("N7")));
    QVERIFY(exit > 2);
    QCOMPARE(names.mid(exit - 4, 3), (QStringList{QStringLiteral("ReportPreviewItem"), QStringLiteral("ReportPdfItem"),
                                                  QStringLiteral("ReportSecretsItem")}));
    QCOMPARE(items[exit - 4]->text(), U("Отчёт…"));
    QCOMPARE(items[exit - 3]->text(), U("Сохранить отчёт в PDF…"));
    QCOMPARE(items[exit - 2]->text(), U("Печатать пароли"));
    QVERIFY(items[exit - 2]->isCheckable());
    QVERIFY(!items[exit - 2]->isChecked());
  }

  // Both settings of "Печатать пароли" are tried. The suggested path is the settings file's folder
  // with ".dat" replaced by ".pdf", so "obj 7.dat" becomes "obj 7.pdf".
  void savingWritesThePdfBesideTheSettingsAndKeepsSecretsUnlessTicked() {
    const QString settings = session_->Folder.File(QStringLiteral("Settings"));
    for (const bool secrets : {false, true}) {
      form_->ReportItems->SecretsItem->setChecked(secrets);
      const QString path = settings + (secrets ? QStringLiteral("/with") : QStringLiteral("/without"));
      chooser_.Answer = path;  // no extension: ".pdf" is added
      form_->ReportItems->SaveItem->trigger();
      QCOMPARE(chooser_.LastFolder, settings + QStringLiteral("/obj 7.pdf"));
      QCOMPARE(chooser_.LastFilter, QStringLiteral("*.pdf (*.pdf)"));
      // Built off the window thread: the window goes on while the items wait.
      QVERIFY(form_->ReportItems->Busy());
      QVERIFY(!form_->ReportItems->SaveItem->isEnabled());
      // The test allows 30 s for the background build. The item is then enabled again and no
      // message has been raised.
      QTRY_VERIFY_WITH_TIMEOUT(!form_->ReportItems->Busy(), 30000);
      QVERIFY(form_->ReportItems->SaveItem->isEnabled());
      QVERIFY(session_->Recorder.Messages.empty());
      const QString text = PdfText(path + QStringLiteral(".pdf"));
      QVERIFY(text.contains(U("Адресат 3")));
      QVERIFY(text.contains(U("Страница 1 из ")));
      // With the box ticked, the secret "98765" is printed. Unticked, kHiddenSecret appears in its
      // place.
      QCOMPARE(text.contains(QStringLiteral("98765")), secrets);
      QCOMPARE(text.contains(U(zv::kHiddenSecret)), !secrets);
    }
  }

  // The chosen folder does not exist, so the write fails, a single message captioned "Ошибка" is
  // recorded and no file is left behind.
  void aFailedSaveSaysWhy() {
    chooser_.Answer = session_->Folder.File(QStringLiteral("no such folder/r.pdf"));
    form_->ReportItems->SaveItem->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!form_->ReportItems->Busy(), 30000);
    QCOMPARE(session_->Recorder.Messages.size(), size_t(1));
    QCOMPARE(QString::fromStdString(session_->Recorder.Messages[0].Caption), U("Ошибка"));
    QVERIFY(!QFile::exists(chooser_.Answer));
  }

  // An empty Answer stands for a cancelled chooser, so no build starts and Busy is false at once.
  void cancellingTheSaveDoesNothing() {
    chooser_.Answer.clear();
    form_->ReportItems->SaveItem->trigger();
    QVERIFY(!form_->ReportItems->Busy());
    QVERIFY(session_->Recorder.Messages.empty());
  }

  // The preview dialog is found by its object name ReportPreview, and the test allows 30 s for it
  // to appear and show more than three pages.
  void thePreviewShowsThePages() {
    form_->ReportItems->PreviewItem->trigger();
    QPrintPreviewDialog* dialog = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((dialog = form_->findChild<QPrintPreviewDialog*>(QStringLiteral("ReportPreview"))) &&
                                 dialog->isVisible(),
                             30000);
    auto* preview = dialog->findChild<QPrintPreviewWidget*>();
    QVERIFY(preview);
    QTRY_VERIFY(preview->pageCount() > 3);
    dialog->close();
  }

  // The report is laid out for a 300 dpi PDF writer over an in-memory buffer, so only the layout
  // is checked and nothing is written to disk.
  void pagesNeverSplitARowAndLongNamesWrap() {
    const zv::Configuration c = LongNamesConfiguration();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(300);
    const std::unique_ptr<QTextDocument> document =
        zv::LayOutReport(zv::BuildReport(c, {"long.dat", "13.12.2026 12:00", false}), writer);
    // Row extents are in document coordinates. A row stays on one page when top / page and (bottom
    // - 1) / page truncate to the same index. With page = 3500, a row from 3400 to 3600 gives 0
    // and 1 and fails. The - 1 lets a row that ends exactly on a page edge count on the earlier
    // page.
    const qreal page = document->pageSize().height();
    const qreal width = document->pageSize().width();
    QVERIFY(document->pageCount() > 5);

    const QList<QTextTable*> tables = zv::ReportTables(*document);
    QVERIFY(tables.size() > 20);
    int rowsChecked = 0, eventTables = 0, wrapped = 0;
    for (QTextTable* table : tables) {
      // One unit of slack absorbs rounding in the frame width.
      QVERIFY(document->documentLayout()->frameBoundingRect(table).width() <= width + 1);
      const int header = table->format().headerRowCount();
      // An event table is recognised by a single header row with "Событие" in column 1. Finding
      // more than four of them shows the event listing split over pages.
      if (header == 1 && table->cellAt(0, 1).firstCursorPosition().block().text() == U("Событие")) ++eventTables;
      for (int row = header; row < table->rows(); ++row, ++rowsChecked) {
        const auto [top, bottom] = zv::RowExtent(*document, table, row);
        QVERIFY2(int(top / page) == int((bottom - 1) / page),
                 qPrintable(QStringLiteral("row %1 of a table runs from %2 to %3 over a page of %4")
                                .arg(row).arg(top).arg(bottom).arg(page)));
      }
      // The loop counts cells whose first block starts with the long destination name and is laid
      // out over more than one line.
      for (int row = 0; row < table->rows(); ++row)
        for (int column = 0; column < table->columns(); ++column) {
          const QTextBlock block = table->cellAt(row, column).firstCursorPosition().block();
          if (block.text().startsWith(U("Пульт централизованного")) && block.layout()->lineCount() > 1) ++wrapped;
        }
    }
    QVERIFY(rowsChecked > 300);
    // The events and the routing matrix run over pages, each part under its header row.
    QVERIFY(eventTables > 4);
    QVERIFY(wrapped > 8);   // each destination's name in its event routing cells at least
  }

 private:
  ScriptedChooser chooser_;
  std::unique_ptr<zv::test::GuiSession> session_;
  zv::TForm1* form_ = nullptr;
};

QTEST_MAIN(ReportWindowTest)
#include "report_window_test.moc"
