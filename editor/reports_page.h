#pragma once
// The "Отчёты" page of the main window: which destinations receive which events.
#include "editor/editor_page.h"

namespace zv {

class ReportsPage : public EditorPage {
  Q_OBJECT

 public:
  explicit ReportsPage(EditorContext& context, QWidget* parent = nullptr);
};

}  // namespace zv
