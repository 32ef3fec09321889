/*
 * Gives the empty dialog its object name and title; it has no controls or slots.
 */
#include "editor/extra_form.h"

namespace zv {

TForm8::TForm8(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form8"));
  setWindowTitle(QString::fromUtf8("Form8"));
}

}  // namespace zv
