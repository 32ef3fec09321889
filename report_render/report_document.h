#pragma once
// The report as Qt's text document, laid out for the pages of any paged device: the PDF writer
// and the printer of the print preview get the same pages.
#include <QList>
#include <QTextDocument>
#include <memory>
#include <utility>

#include "report/report.h"

class QPagedPaintDevice;
class QTextTable;

namespace zv {

// The report's document for the device's page (A4 when the device has not chosen another),
// above the footer. Its pages break between table rows, never inside one that fits on a page:
// the report is laid out once without pages, the breaks are chosen from the heights found, and
// the page is made again with them (a table going on over a break repeats its header row).
std::unique_ptr<QTextDocument> LayOutReport(const Report& report, QPagedPaintDevice& device);

// LayOutReport, then every page painted with "Страница n из m" in its footer.
void PaintReport(const Report& report, QPagedPaintDevice& device);

// The tables of a document in its order, and the top and bottom of a row of one as laid out
// (document coordinates, over all its cells).
QList<QTextTable*> ReportTables(QTextDocument& document);
std::pair<qreal, qreal> RowExtent(QTextDocument& document, QTextTable* table, int row);

}  // namespace zv
