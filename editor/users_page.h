#pragma once
// The "Пользователи" page of the main window: users, passwords and touch-memory keys.
#include <QWidget>

#include "editor/editor_context.h"

namespace zv {

class UsersPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Пользователи";

  explicit UsersPage(EditorContext& context, QWidget* parent = nullptr);

  // Shows the configuration again after it was replaced as a whole.
  void Refresh();

 private:
  EditorContext& context_;
};

}  // namespace zv
