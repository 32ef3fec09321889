#pragma once
// The "События" page of the main window: the event table.
#include <QWidget>

#include "editor/editor_context.h"

namespace zv {

class EventsPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "События";

  explicit EventsPage(EditorContext& context, QWidget* parent = nullptr);

  // Shows the configuration again after it was replaced as a whole.
  void Refresh();

 private:
  EditorContext& context_;
};

}  // namespace zv
