#pragma once
// The "События" page of the main window: the event table.
#include "editor/editor_page.h"

namespace zv {

class EventsPage : public EditorPage {
  Q_OBJECT

 public:
  explicit EventsPage(EditorContext& context, QWidget* parent = nullptr);
};

}  // namespace zv
