#include "editor/voice_page.h"

namespace zv {

VoicePage::VoicePage(EditorContext& context, QWidget* parent)
    : EditorPage(context, "TabSheet10", "Голос. сообщения", parent) {}

}  // namespace zv
