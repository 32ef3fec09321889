#pragma once
// The "Пользователи" page of the main window: users, passwords and touch-memory keys.
#include "editor/editor_page.h"

namespace zv {

class UsersPage : public EditorPage {
  Q_OBJECT

 public:
  explicit UsersPage(EditorContext& context, QWidget* parent = nullptr);
};

}  // namespace zv
