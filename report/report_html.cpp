/*
 * Turns a Report into one HTML page: a fixed style sheet, h1 for the first section's title and h2
 * for the others, h3 for table captions, and each table as a "fields" or "grid" table. PageWriter
 * numbers tables in the order it writes them, and ReportPageBreaks refers to those numbers. A
 * table index in BeforeTable puts a page-break style on whatever opens that table. A (table, row)
 * pair in BeforeRow closes the table and reopens it, header included, before that row. Tables with
 * no columns are never written and get no number, so the numbering matches the tables the laid-out
 * document holds.
 */
#include "report/report_html.h"

#include <algorithm>

namespace zv {
namespace {

// Escapes the four markup characters so text is valid in element content and in quoted attributes;
// every other byte, UTF-8 included, is copied unchanged.
void Escaped(std::string& out, const std::string& text) {
  for (const char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += ch;
    }
  }
}

// Always writes exactly `columns` cells and pads short rows with empty ones, so every row of a
// table has the same width as its widest row or header.
void Row(std::string& out, const std::vector<std::string>& cells, const char* tag, size_t columns) {
  out += "<tr>";
  for (size_t i = 0; i < columns; ++i) {
    out += '<';
    out += tag;
    out += '>';
    if (i < cells.size()) Escaped(out, cells[i]);
    out += "</";
    out += tag;
    out += '>';
  }
  out += "</tr>\n";
}

constexpr const char* kBreak = " style=\"page-break-before: always\"";

// A heading; `breakBefore` starts a new printed page with it.
void Heading(std::string& out, const char* tag, const std::string& text, bool breakBefore) {
  out += '<';
  out += tag;
  if (breakBefore) out += kBreak;
  out += '>';
  Escaped(out, text);
  out += "</";
  out += tag;
  out += ">\n";
}

// A table without a header gets class "fields" and no thead. Reopening after a row break calls
// this again, so a grid table shows its header row on the new page.
void OpenTable(std::string& out, const ReportTable& table, size_t columns, bool breakBefore) {
  out += table.Header.empty() ? "<table class=\"fields\"" : "<table class=\"grid\"";
  out += " width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"";
  if (breakBefore) out += kBreak;
  out += ">\n";
  if (!table.Header.empty()) {
    out += "<thead>";
    Row(out, table.Header, "th", columns);
    out += "</thead>\n";
  }
  out += "<tbody>\n";
}

// Writes the page section by section; counts the tables as it writes them, so that the page
// breaks find theirs.
class PageWriter {
 public:
  PageWriter(std::string& out, const ReportPageBreaks& breaks) : out_(out), breaks_(breaks) {}

  // The heading carries the break when the section's first table is due to break; that table is
  // then passed as first of its section so it does not add a second break. A first table with no
  // columns never moves the heading.
  void Section(const ReportSection& section, bool first) {
    bool headingBreaks = false;
    if (!section.Tables.empty() && Columns(section.Tables.front()) > 0)
      headingBreaks = breaks_.BeforeTable.count(next_) != 0;
    Heading(out_, first ? "h1" : "h2", section.Title, headingBreaks);
    for (size_t t = 0; t < section.Tables.size(); ++t) Table(section.Tables[t], t == 0);
  }

 private:
  // Width is the longest of the header and all rows: a 2-cell header with one 3-cell row gives 3.
  static size_t Columns(const ReportTable& table) {
    size_t columns = table.Header.size();
    for (const auto& row : table.Rows) columns = std::max(columns, row.size());
    return columns;
  }

  // The first table of a section breaks with the section's heading.
  void Table(const ReportTable& table, bool firstOfSection) {
    const size_t columns = Columns(table);
    // The first table of a section never breaks here, because Section already put its break on the
    // h2.
    const bool breakHere = !firstOfSection && columns > 0 && breaks_.BeforeTable.count(next_);
    if (!table.Caption.empty()) Heading(out_, "h3", table.Caption, breakHere);
    // Returning before next_ is incremented keeps an empty table out of the count, matching
    // ReportTables, which finds no table for it.
    if (columns == 0) return;
    const size_t index = next_++;
    // When a caption exists, the break was already put on its h3, so the table does not break a
    // second time.
    OpenTable(out_, table, columns, breakHere && table.Caption.empty());
    for (size_t r = 0; r < table.Rows.size(); ++r) {
      // Row indices count body rows only. Row 0 never breaks, since a break before a table's first
      // row is a BeforeTable entry.
      if (r > 0 && breaks_.BeforeRow.count({index, r})) {
        out_ += "</tbody></table>\n";
        OpenTable(out_, table, columns, true);
      }
      Row(out_, table.Rows[r], "td", columns);
    }
    out_ += "</tbody></table>\n";
  }

  std::string& out_;
  const ReportPageBreaks& breaks_;
  // Index of the next table with columns, over the whole page and not per section.
  size_t next_ = 0;
};

}  // namespace

// With the default empty breaks the page has no page-break styles and only one table element per
// report table.
std::string ReportHtml(const Report& report, const ReportPageBreaks& breaks) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\">\n<title>";
  Escaped(out, report.Title);
  out += "</title>\n<style>\n"
         "body { font-family: '";
  out += kReportFontFamily;
  out += "', sans-serif; font-size: 8pt; }\n"
         "h1 { font-size: 14pt; }\n"
         "h2 { font-size: 11pt; margin-top: 12pt; }\n"
         "h3 { font-size: 9pt; margin-top: 6pt; margin-bottom: 2pt; }\n"
         "table { border-collapse: collapse; }\n"
         "table.grid { border: 1px solid #808080; }\n"
         "table.grid th, table.grid td { border: 1px solid #808080; }\n"
         "th { background-color: #e8e8e8; font-weight: bold; }\n"
         "table.fields td { border-bottom: 1px solid #d0d0d0; }\n"
         "td, th { vertical-align: top; text-align: left; }\n"
         "</style></head>\n<body>\n";
  PageWriter writer(out, breaks);
  for (size_t s = 0; s < report.Sections.size(); ++s) writer.Section(report.Sections[s], s == 0);
  out += "</body></html>\n";
  return out;
}

}  // namespace zv
