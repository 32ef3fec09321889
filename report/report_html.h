#pragma once
// The report as an HTML page (UTF-8). The same page is what the PDF and the print preview lay
// out, so it keeps to the HTML and CSS that a rich-text document understands: tables with a
// <thead> (repeated on every page a table runs over), no scripts.
#include <set>
#include <string>
#include <utility>

#include "report/report.h"

namespace zv {

// The face the report is set in; it covers Cyrillic and is embedded into a PDF.
inline constexpr const char* kReportFontFamily = "DejaVu Sans";

// Where printed pages break, found by laying the page out (report_render/): before the k-th
// table of the page (counting the tables the page holds, in order; its headings go with it),
// or before a row of one (the table goes on under its header row again). HTML for a screen
// has none.
struct ReportPageBreaks {
  std::set<size_t> BeforeTable;
  std::set<std::pair<size_t, size_t>> BeforeRow;  // table, row
};

std::string ReportHtml(const Report& report, const ReportPageBreaks& breaks = {});

}  // namespace zv
