#include "loader/loader_window.h"

namespace zv {

TForm6::TForm6(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form6"));
  setWindowTitle(QString::fromUtf8("Загрузчик"));
}

}  // namespace zv
