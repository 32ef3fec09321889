#include "editor/destinations_page.h"

namespace zv {

DestinationsPage::DestinationsPage(EditorContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  setObjectName(QStringLiteral("TabSheet2"));
}

void DestinationsPage::Refresh() {}

}  // namespace zv
