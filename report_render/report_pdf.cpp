#include "report_render/report_pdf.h"

#include <QBuffer>
#include <cstdio>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>

#include "report_render/report_document.h"

namespace zv {
namespace {

constexpr int kPdfResolution = 300;
constexpr qreal kMarginMm = 15;

// Laying out text needs the font system of a GUI application. A program without one (the
// command-line tool) gets a display-less one for the rest of its run.
bool EnsureGuiApplication(std::string& error) {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
  if (QCoreApplication::instance()) {
    error = "для PDF нужен графический модуль Qt";
    return false;
  }
  static int argc = 3;
  static char name[] = "zuzavizar", option[] = "-platform", platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  // Qt's own notes (no runtime folder and the like) are not the tool's messages.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) fprintf(stderr, "%s\n", qPrintable(message));
  });
  // Never destroyed: it must outlive every Qt object of the run, static ones included.
  new QGuiApplication(argc, argv);
  return true;
}

}  // namespace

bool ReportPdf(const Report& report, std::string& pdf, std::string& error) {
  if (!EnsureGuiApplication(error)) return false;
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(kPdfResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
    writer.setCreator(QStringLiteral("ZuzAvizar"));
    writer.setTitle(QString::fromStdString(report.Title));
    PaintReport(report, writer);
  }
  if (buffer.data().isEmpty()) {
    error = "PDF не создан";
    return false;
  }
  pdf.assign(buffer.data().constData(), size_t(buffer.data().size()));
  return true;
}

}  // namespace zv
