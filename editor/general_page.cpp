#include "editor/general_page.h"

namespace zv {

GeneralPage::GeneralPage(EditorContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  setObjectName(QStringLiteral("TabSheet1"));
}

void GeneralPage::Refresh() {}

}  // namespace zv
