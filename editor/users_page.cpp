#include "editor/users_page.h"

namespace zv {

UsersPage::UsersPage(EditorContext& context, QWidget* parent) : QWidget(parent), context_(context) {
  setObjectName(QStringLiteral("TabSheet8"));
}

void UsersPage::Refresh() {}

}  // namespace zv
