#include "report_render/report_document.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextTable>
#include <algorithm>
#include <limits>
#include <vector>

#include "report/report_html.h"

namespace zv {
namespace {

constexpr qreal kPointSize = 8;
constexpr qreal kUnpaged = 1e7;       // a page height no report reaches
constexpr qreal kPageReserve = 0.01;  // of the page height, against rounding in the layout

QFont ReportFont() {
  QFont font(QString::fromUtf8(kReportFontFamily));
  font.setPointSizeF(kPointSize);
  return font;
}

qreal FooterHeight(QPagedPaintDevice& device) { return QFontMetricsF(ReportFont(), &device).height() * 2; }

// The area of a page the document fills, in the device's units.
QSizeF BodySize(QPagedPaintDevice& device) {
  const QSizeF page = device.pageLayout().paintRectPixels(device.logicalDpiX()).size();
  return {page.width(), page.height() - FooterHeight(device)};
}

std::unique_ptr<QTextDocument> Document(const std::string& html, QPagedPaintDevice& device, QSizeF pageSize) {
  auto document = std::make_unique<QTextDocument>();
  document->setDefaultFont(ReportFont());
  // Words are never broken: a cell is at least as wide as its longest word.
  QTextOption option = document->defaultTextOption();
  option.setWrapMode(QTextOption::WordWrap);
  document->setDefaultTextOption(option);
  document->setHtml(QString::fromStdString(html));
  // The layout measures in the device's units, so points stay points on paper.
  document->documentLayout()->setPaintDevice(&device);
  document->setPageSize(pageSize);
  return document;
}

void CollectTables(QTextFrame* frame, QList<QTextTable*>& tables) {
  for (QTextFrame* child : frame->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(child)) tables << table;
    CollectTables(child, tables);
  }
}

// Chooses the page breaks from a layout without pages: a table's headings and header row
// stay with its first row, and a row that does not fit below the rows before it starts a page
// under the header row again.
ReportPageBreaks FindPageBreaks(QTextDocument& flow, qreal pageHeight) {
  ReportPageBreaks breaks;
  const qreal margin = flow.documentMargin();
  const qreal usable = pageHeight * (1 - kPageReserve) - margin;
  qreal y = margin, previousBottom = 0;
  size_t index = 0;
  for (QTextTable* table : ReportTables(flow)) {
    const QRectF frame = flow.documentLayout()->frameBoundingRect(table);
    const int rows = table->rows();
    const int header = std::min(table->format().headerRowCount(), rows);
    std::vector<qreal> tops;
    for (int r = 0; r < rows; ++r) tops.push_back(RowExtent(flow, table, r).first);
    tops.push_back(frame.bottom());
    const auto pitch = [&](int r) { return tops[size_t(r) + 1] - tops[size_t(r)]; };
    const qreal lead = frame.top() - previousBottom;  // the headings and the gap before the table
    const qreal head = tops[size_t(header)] - frame.top();
    const qreal firstRow = header < rows ? pitch(header) : 0;
    if (y > margin && y + lead + head + firstRow > usable) {
      breaks.BeforeTable.insert(index);
      y = margin;
    }
    y += lead + head;
    for (int r = header; r < rows; ++r) {
      if (r > header && y + pitch(r) > usable) {
        breaks.BeforeRow.insert({index, size_t(r - header)});
        y = margin + head;
      }
      y += pitch(r);
    }
    previousBottom = frame.bottom();
    ++index;
  }
  return breaks;
}

}  // namespace

QList<QTextTable*> ReportTables(QTextDocument& document) {
  QList<QTextTable*> tables;
  CollectTables(document.rootFrame(), tables);
  return tables;
}

std::pair<qreal, qreal> RowExtent(QTextDocument& document, QTextTable* table, int row) {
  qreal top = std::numeric_limits<qreal>::max(), bottom = std::numeric_limits<qreal>::lowest();
  for (int column = 0; column < table->columns(); ++column) {
    const QTextTableCell cell = table->cellAt(row, column);
    const int end = cell.lastCursorPosition().position();
    for (QTextBlock block = cell.firstCursorPosition().block(); block.isValid() && block.position() <= end;
         block = block.next()) {
      const QRectF rect = document.documentLayout()->blockBoundingRect(block);
      top = std::min(top, rect.top());
      bottom = std::max(bottom, rect.bottom());
    }
  }
  return {top, bottom};
}

std::unique_ptr<QTextDocument> LayOutReport(const Report& report, QPagedPaintDevice& device) {
  const QSizeF body = BodySize(device);
  const std::unique_ptr<QTextDocument> flow = Document(ReportHtml(report), device, {body.width(), kUnpaged});
  const ReportPageBreaks breaks = FindPageBreaks(*flow, body.height());
  return Document(ReportHtml(report, breaks), device, body);
}

void PaintReport(const Report& report, QPagedPaintDevice& device) {
  const std::unique_ptr<QTextDocument> document = LayOutReport(report, device);
  QPainter painter(&device);
  if (!painter.isActive()) return;
  const QSizeF body = document->pageSize();
  const qreal footerHeight = FooterHeight(device);
  const int pages = document->pageCount();
  for (int page = 0; page < pages; ++page) {
    if (page > 0) device.newPage();
    painter.save();
    const QRectF visible(0, page * body.height(), body.width(), body.height());
    painter.translate(0, -visible.top());
    painter.setClipRect(visible);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = visible;
    document->documentLayout()->draw(&painter, context);
    painter.restore();
    painter.setFont(ReportFont());
    painter.drawText(QRectF(0, body.height(), body.width(), footerHeight), Qt::AlignHCenter | Qt::AlignBottom,
                     QString::fromUtf8("Страница %1 из %2").arg(page + 1).arg(pages));
  }
}

}  // namespace zv
