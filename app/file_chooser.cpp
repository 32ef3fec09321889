#include "app/file_chooser.h"

#include <QFileDialog>
#include <QFileInfo>

#include "model/feedback.h"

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

bool MayReplace(const QString& path, Feedback& feedback) {
  return !QFileInfo::exists(path) ||
         feedback.Message(QFileInfo(path).fileName().toStdString() + " уже существует.\nЗаменить?",
                          kCaptionWarning, MessageIcon::Warning,
                          MessageButtons::YesNo) == MessageAnswer::Yes;
}

}  // namespace zv
