#include "editor/general_page.h"

namespace zv {

GeneralPage::GeneralPage(EditorContext& context, QWidget* parent)
    : EditorPage(context, "TabSheet1", "Общие", parent) {}

}  // namespace zv
