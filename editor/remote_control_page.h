#pragma once
// The "Управление" page of the main window: remote-control rights.
#include <QWidget>

#include "editor/editor_context.h"

namespace zv {

class RemoteControlPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Управление";

  explicit RemoteControlPage(EditorContext& context, QWidget* parent = nullptr);

  // Shows the configuration again after it was replaced as a whole.
  void Refresh();

 private:
  EditorContext& context_;
};

}  // namespace zv
