#include "editor/loops_page.h"

namespace zv {

LoopsPage::LoopsPage(EditorContext& context, QWidget* parent) : QWidget(parent), context_(context) {
  setObjectName(QStringLiteral("TabSheet3"));
}

void LoopsPage::Refresh() {}

}  // namespace zv
