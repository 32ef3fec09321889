#include "editor/reports_page.h"

namespace zv {

ReportsPage::ReportsPage(EditorContext& context, QWidget* parent)
    : EditorPage(context, "TabSheet6", "Отчёты", parent) {}

}  // namespace zv
