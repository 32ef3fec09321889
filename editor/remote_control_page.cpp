#include "editor/remote_control_page.h"

namespace zv {

RemoteControlPage::RemoteControlPage(EditorContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
  setObjectName(QStringLiteral("TabSheet9"));
}

void RemoteControlPage::Refresh() {}

}  // namespace zv
