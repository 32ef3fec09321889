#include "editor/indication_page.h"

namespace zv {

IndicationPage::IndicationPage(EditorContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  setObjectName(QStringLiteral("TabSheet11"));
}

void IndicationPage::Refresh() {}

}  // namespace zv
