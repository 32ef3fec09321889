/*
 * Base of the main-window pages: keeps the context and tab caption, and Refresh refills every
 * binding by default.
 */
#include "editor/editor_page.h"

#include "editor/qt_text.h"

namespace zv {

EditorPage::EditorPage(EditorContext& context, const char* objectName, const char* caption,
                       QWidget* parent)
    : QWidget(parent), context_(context), caption_(U(caption)) {
  setObjectName(QLatin1String(objectName));
}

void EditorPage::Refresh() { bind_.FillAll(); }

}  // namespace zv
