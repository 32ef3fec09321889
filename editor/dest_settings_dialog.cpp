#include "editor/dest_settings_dialog.h"

namespace zv {

TForm5::TForm5(EditorContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("Form5"));
  setWindowTitle(QString::fromUtf8("Настройки адресата"));
}

}  // namespace zv
