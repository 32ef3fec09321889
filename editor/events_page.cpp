#include "editor/events_page.h"

namespace zv {

EventsPage::EventsPage(EditorContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  setObjectName(QStringLiteral("TabSheet5"));
}

void EventsPage::Refresh() {}

}  // namespace zv
