#pragma once
// The "Общие" page of the main window: general communication settings of the device.
#include "editor/editor_page.h"

namespace zv {

class GeneralPage : public EditorPage {
  Q_OBJECT

 public:
  explicit GeneralPage(EditorContext& context, QWidget* parent = nullptr);
};

}  // namespace zv
