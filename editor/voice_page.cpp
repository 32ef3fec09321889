#include "editor/voice_page.h"

namespace zv {

VoicePage::VoicePage(EditorContext& context, QWidget* parent) : QWidget(parent), context_(context) {
  setObjectName(QStringLiteral("TabSheet10"));
}

void VoicePage::Refresh() {}

}  // namespace zv
