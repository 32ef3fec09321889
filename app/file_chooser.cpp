#include "app/file_chooser.h"

#include <QFileDialog>

namespace zv {

QString DialogFileChooser::OpenFileName(QWidget* parent, const QString& folder,
                                        const QString& filter) {
  return QFileDialog::getOpenFileName(parent, QString::fromUtf8("Открыть"), folder, filter);
}

QString DialogFileChooser::SaveFileName(QWidget* parent, const QString& folder,
                                        const QString& filter) {
  return QFileDialog::getSaveFileName(parent, QString::fromUtf8("Сохранить как"), folder, filter,
                                      nullptr, QFileDialog::DontConfirmOverwrite);
}

}  // namespace zv
