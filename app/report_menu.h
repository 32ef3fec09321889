#pragma once
// "Файл" → "Отчёт…" (a print preview with printing), "Сохранить отчёт в PDF…" and the tick
// "Печатать пароли". The report is built from a copy of the configuration on a worker thread,
// so that a large configuration never stops the window; the menu items wait meanwhile.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "report/report.h"

class QAction;
class QMenu;
class QThread;
class QWidget;

namespace zv {

class FileChooser;
class Feedback;

class ReportMenu : public QObject {
  Q_OBJECT

 public:
  struct Hooks {
    std::function<FileChooser&()> Chooser;
    std::function<QString()> Folder;  // where the save dialog starts
  };
  // Adds the items to `menu` in front of `before`.
  ReportMenu(QWidget& window, const Configuration& config, Feedback& feedback, Hooks hooks,
             QMenu& menu, QAction* before);
  ~ReportMenu() override;

  QAction* PreviewItem;  // "Отчёт…"
  QAction* SaveItem;     // "Сохранить отчёт в PDF…"
  QAction* SecretsItem;  // "Печатать пароли"

  // Whether a report is being built (the items are disabled until it is done).
  bool Busy() const { return worker_ != nullptr; }

 signals:
  // A save has ended; `written` is false when it failed (already reported) .
  void Saved(bool written);

 private:
  struct Outcome {
    Report Made;
    std::string Error;
    bool Ok = true;
  };
  void Preview();
  void SavePdf();
  // Runs `work` on a worker thread, then `done` on the window thread.
  void Run(std::function<Outcome()> work, std::function<void(const Outcome&)> done);
  std::function<Report()> ReportMaker() const;

  QWidget& window_;
  const Configuration& config_;
  Feedback& feedback_;
  Hooks hooks_;
  QThread* worker_ = nullptr;
};

}  // namespace zv
