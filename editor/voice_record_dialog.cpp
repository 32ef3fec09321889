#include "editor/voice_record_dialog.h"

namespace zv {

TForm9::TForm9(EditorContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("Form9"));
  setWindowTitle(QString::fromUtf8("Запись сообщений"));
}

}  // namespace zv
