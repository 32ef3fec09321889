#include "editor/sms_editor_dialog.h"

namespace zv {

TForm7::TForm7(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form7"));
  setWindowTitle(QString::fromUtf8("Sms"));
}

}  // namespace zv
