#include "editor/users_page.h"

namespace zv {

UsersPage::UsersPage(EditorContext& context, QWidget* parent)
    : EditorPage(context, "TabSheet8", "Пользователи", parent) {}

}  // namespace zv
