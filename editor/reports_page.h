#pragma once
// The "Отчёты" page of the main window: routing of events to destinations.
#include <QWidget>

#include "editor/editor_context.h"

namespace zv {

class ReportsPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Отчёты";

  explicit ReportsPage(EditorContext& context, QWidget* parent = nullptr);

  // Shows the configuration again after it was replaced as a whole.
  void Refresh();

 private:
  EditorContext& context_;
};

}  // namespace zv
