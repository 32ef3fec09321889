/*
 * Looks up numbered line edits under root by object name and gives each range its hint text. Names
 * that are not found are skipped.
 */
#include "editor/hint_texts.h"

#include <QLineEdit>

namespace zv {

void ApplyNumberEditHints(QWidget* root) {
  auto apply = [root](const char* text, int first, int last) {
    for (int n = first; n <= last; ++n)
      if (auto* edit = root->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n)))
        edit->setToolTip(QString::fromUtf8(text));
  };
  apply(hint::kNumberEdit, 1, 4);
  apply(hint::kDialEdit, 5, 7);
  apply(hint::kWorkPhoneEdit, 12, 19);
}

}  // namespace zv
