#include "editor/events_page.h"

namespace zv {

EventsPage::EventsPage(EditorContext& context, QWidget* parent)
    : EditorPage(context, "TabSheet5", "События", parent) {}

}  // namespace zv
