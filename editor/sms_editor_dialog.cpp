#include "editor/sms_editor_dialog.h"

namespace zv {

TForm7::TForm7(EditorContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("Form7"));
  setWindowTitle(QString::fromUtf8("Sms"));
}

}  // namespace zv
