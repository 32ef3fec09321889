#include "editor/key_read_dialog.h"

namespace zv {

TForm3::TForm3(EditorContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(QString::fromUtf8("Запрос Кода"));
}

}  // namespace zv
