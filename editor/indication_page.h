#pragma once
// The "Индикация" page of the main window: what the indicator unit shows and announces.
#include "editor/editor_page.h"

namespace zv {

class IndicationPage : public EditorPage {
  Q_OBJECT

 public:
  explicit IndicationPage(EditorContext& context, QWidget* parent = nullptr);
};

}  // namespace zv
