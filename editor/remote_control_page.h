#pragma once
// The "Управление" page of the main window: remote control by phone.
#include "editor/editor_page.h"

namespace zv {

class RemoteControlPage : public EditorPage {
  Q_OBJECT

 public:
  explicit RemoteControlPage(EditorContext& context, QWidget* parent = nullptr);
};

}  // namespace zv
