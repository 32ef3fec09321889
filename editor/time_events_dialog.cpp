#include "editor/time_events_dialog.h"

namespace zv {

TForm4::TForm4(EditorContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("Form4"));
  setWindowTitle(QString::fromUtf8("Настройка событий по времени"));
}

}  // namespace zv
