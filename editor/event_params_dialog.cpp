#include "editor/event_params_dialog.h"

namespace zv {

TForm2::TForm2(EditorContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QString::fromUtf8("Параметры события: "));
}

}  // namespace zv
