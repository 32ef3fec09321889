#include "editor/indication_page.h"

namespace zv {

IndicationPage::IndicationPage(EditorContext& context, QWidget* parent)
    : EditorPage(context, "TabSheet11", "Индикация", parent) {}

}  // namespace zv
