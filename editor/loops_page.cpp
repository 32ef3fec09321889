#include "editor/loops_page.h"

namespace zv {

LoopsPage::LoopsPage(EditorContext& context, QWidget* parent)
    : EditorPage(context, "TabSheet3", "Шлейфы", parent) {}

}  // namespace zv
