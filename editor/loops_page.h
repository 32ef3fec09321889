#pragma once
// The "Шлейфы" page of the main window: the four loops and their intervals.
#include "editor/editor_page.h"

namespace zv {

class LoopsPage : public EditorPage {
  Q_OBJECT

 public:
  explicit LoopsPage(EditorContext& context, QWidget* parent = nullptr);
};

}  // namespace zv
