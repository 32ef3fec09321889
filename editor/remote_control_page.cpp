#include "editor/remote_control_page.h"

namespace zv {

RemoteControlPage::RemoteControlPage(EditorContext& context, QWidget* parent)
    : EditorPage(context, "TabSheet9", "Управление", parent) {}

}  // namespace zv
