#include "editor/reports_page.h"

namespace zv {

ReportsPage::ReportsPage(EditorContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  setObjectName(QStringLiteral("TabSheet6"));
}

void ReportsPage::Refresh() {}

}  // namespace zv
