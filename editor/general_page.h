#pragma once
// The "Общие" page of the main window: general communication settings of the device.
#include <QWidget>

#include "editor/editor_context.h"

namespace zv {

class GeneralPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Общие";

  explicit GeneralPage(EditorContext& context, QWidget* parent = nullptr);

  // Shows the configuration again after it was replaced as a whole.
  void Refresh();

 private:
  EditorContext& context_;
};

}  // namespace zv
