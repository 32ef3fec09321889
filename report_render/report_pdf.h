#pragma once
// The report as a PDF, for callers that know no window toolkit (the command-line tool). The
// implementation lays the HTML out with Qt's text document; a program built without Qt gets
// one that refuses.
#include <string>

#include "report/report.h"

namespace zv {

// The PDF of a report: A4, the report's font embedded, page numbers in the footer, tables that
// run over a page break repeating their header row and never splitting a row. False with a
// reason (UTF-8) when it cannot be made.
bool ReportPdf(const Report& report, std::string& pdf, std::string& error);

}  // namespace zv
