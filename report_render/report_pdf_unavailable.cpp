// The PDF of a program built without Qt (ZV_GUI off): the report is then written as HTML only.
#include "report_render/report_pdf.h"

namespace zv {

bool ReportPdf(const Report&, std::string&, std::string& error) {
  error = "эта сборка программы пишет отчёт только в HTML (.html)";
  return false;
}

}  // namespace zv
