/*
 * Only names and titles the dialog; it adds no controls of its own.
 */
#include "editor/capture_choice_dialog.h"

namespace zv {

T_FileDialog::T_FileDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("_FileDialog"));
  setWindowTitle(QString::fromUtf8("Внимание"));
}

}  // namespace zv
