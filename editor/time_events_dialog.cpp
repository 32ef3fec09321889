#include "editor/time_events_dialog.h"

namespace zv {

TForm4::TForm4(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Form4"));
  setWindowTitle(QString::fromUtf8("Настройка событий по времени"));
}

}  // namespace zv
