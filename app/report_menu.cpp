/*
 * Adds "Отчёт…", "Сохранить отчёт в PDF…" and a secrets tick to a given menu, and builds the
 * report for the preview or the PDF file on a worker thread. Run allows one worker at a time.
 * While it works, both items are disabled and the busy cursor is shown. When it finishes, the done
 * callback runs on the window's thread with the shared Outcome. The destructor waits for a running
 * worker.
 */
#include "app/report_menu.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QThread>

#include "app/app_paths.h"
#include "app/file_chooser.h"
#include "editor/qt_text.h"
#include "model/configuration.h"
#include "model/feedback.h"
#include "model/file_menu.h"
#include "model/replace_file.h"
#include "report/report.h"
#include "report_render/report_document.h"
#include "report_render/report_pdf.h"

namespace zv {

ReportMenu::ReportMenu(QWidget& window, const Configuration& config, Feedback& feedback,
                       Hooks hooks, QMenu& menu, QAction* before)
    : QObject(&window), window_(window), config_(config), feedback_(feedback), hooks_(std::move(hooks)) {
  PreviewItem = new QAction(U("Отчёт…"), &menu);
  PreviewItem->setObjectName(QStringLiteral("ReportPreviewItem"));
  SaveItem = new QAction(U("Сохранить отчёт в PDF…"), &menu);
  SaveItem->setObjectName(QStringLiteral("ReportPdfItem"));
  SecretsItem = new QAction(U(kWithSecretsCaption), &menu);
  SecretsItem->setObjectName(QStringLiteral("ReportSecretsItem"));
  SecretsItem->setCheckable(true);
  menu.insertActions(before, {PreviewItem, SaveItem, SecretsItem});
  menu.insertSeparator(before);
  connect(PreviewItem, &QAction::triggered, this, &ReportMenu::Preview);
  connect(SaveItem, &QAction::triggered, this, &ReportMenu::SavePdf);
}

ReportMenu::~ReportMenu() {
  if (!worker_) return;
  // A QThread must not be destroyed while it still runs, so the menu waits for the report work to
  // end.
  worker_->wait();
  delete worker_;
}

// The report of the configuration as it is now: the worker gets its own copy.
std::function<Report()> ReportMenu::ReportMaker() const {
  const ReportOptions options{ReportOrigin(config_), ReportTimeNow(), SecretsItem->isChecked()};
  // The options, the time and the tick are fixed at the click on this thread, and the
  // configuration is copied, so later edits change neither the report nor what the worker reads.
  return [copy = config_, options] { return BuildReport(copy, options); };
}

void ReportMenu::Run(std::function<Outcome()> work, std::function<void(const Outcome&)> done) {
  // A second request while a report is being made is dropped.
  if (worker_) return;
  // Both the worker and the finished handler hold the outcome, so it lives until done has read it.
  auto outcome = std::make_shared<Outcome>();
  worker_ = QThread::create([work = std::move(work), outcome] { *outcome = work(); });
  PreviewItem->setEnabled(false);
  SaveItem->setEnabled(false);
  QApplication::setOverrideCursor(Qt::BusyCursor);
  // The handler belongs to this object on the window's thread, so it runs there. worker_ is
  // cleared before done, which may therefore start another run; the thread is deleted later, not
  // inside its own finished signal.
  connect(worker_, &QThread::finished, this, [this, outcome, done = std::move(done)] {
    worker_->deleteLater();
    worker_ = nullptr;
    QApplication::restoreOverrideCursor();
    PreviewItem->setEnabled(true);
    SaveItem->setEnabled(true);
    done(*outcome);
  });
  worker_->start();
}

void ReportMenu::Preview() {
  Run([make = ReportMaker()] { return Outcome{make(), {}, true}; },
      [this](const Outcome& outcome) {
        auto report = std::make_shared<Report>(outcome.Made);
        auto* dialog = new QPrintPreviewDialog(&window_);
        dialog->setObjectName(QStringLiteral("ReportPreview"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowTitle(U("Отчёт"));
        dialog->resize(900, 700);
        // paintRequested can fire more than once, so the connection's copy of the pointer keeps
        // the report alive for each repaint.
        connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                [report](QPrinter* printer) { PaintReport(*report, *printer); });
        dialog->setWindowModality(Qt::WindowModal);
        dialog->show();
      });
}

void ReportMenu::SavePdf() {
  const QString proposed = QDir(hooks_.Folder()).filePath(FromLocalPath(ReportFileName(config_)));
  QString chosen = hooks_.Chooser().SaveFileName(&window_, proposed, U("*.pdf (*.pdf)"));
  if (chosen.isEmpty()) return;
  // The extension is settled before MayReplace, so the question is asked about the file that will
  // be written.
  chosen = FromLocalPath(WithDefaultExtension(LocalPath(chosen), ".pdf"));
  if (!MayReplace(chosen, feedback_)) return;
  const bool secrets = SecretsItem->isChecked();
  Run(
      [make = ReportMaker(), path = LocalPath(chosen), secrets] {
        Outcome outcome;
        std::string pdf;
        // && stops at a failed PDF, so no file is written and outcome.Error comes from ReportPdf.
        outcome.Ok = ReportPdf(make(), pdf, outcome.Error) &&
                     ReplaceFileContents(path, pdf, outcome.Error, secrets);
        return outcome;
      },
      [this, chosen](const Outcome& outcome) {
        if (!outcome.Ok) feedback_.Error(chosen.toStdString() + ": " + outcome.Error);
        // Saved is emitted after success and failure alike.
        emit Saved(outcome.Ok);
      });
}

}  // namespace zv
