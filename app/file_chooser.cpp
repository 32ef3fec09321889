#include "app/file_chooser.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>

#include "model/feedback.h"

namespace zv {

namespace {

// Qt's own file dialog writes sizes and dates in the machine's locale and names folders with a
// text its Russian translation lacks; these columns follow the program's locale instead, like
// the rest of the dialog. (A platform dialog, where there is one, ignores this and speaks the
// desktop's language.)
class LocaleFileColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || index.column() == kName)
      return QIdentityProxyModel::data(index, role);
    const QFileInfo info = files->fileInfo(mapToSource(index));
    switch (index.column()) {
      case kSize:
        return info.isDir() ? QString() : QLocale().formattedDataSize(info.size());
      case kType:
        if (info.isDir())
          return QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")).comment();
        break;
      case kModified:
        return QLocale().toString(info.lastModified(), QLocale::ShortFormat);
    }
    return QIdentityProxyModel::data(index, role);
  }

  // The dialog's header sorts through its proxy, and an identity proxy does not sort by itself.
  void sort(int column, Qt::SortOrder order) override {
    if (sourceModel()) sourceModel()->sort(column, order);
  }

 private:
  enum Column { kName, kSize, kType, kModified };  // the columns of QFileSystemModel
};

QString AskFileName(QWidget* parent, const QString& caption, const QString& folder,
                    const QString& filter, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, caption, folder, filter);
  dialog.setAcceptMode(mode);
  if (mode == QFileDialog::AcceptOpen) {
    dialog.setFileMode(QFileDialog::ExistingFile);
  } else {
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
  }
  dialog.setProxyModel(new LocaleFileColumns(&dialog));
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

}  // namespace

QString DialogFileChooser::OpenFileName(QWidget* parent, const QString& folder,
                                        const QString& filter) {
  return AskFileName(parent, QString::fromUtf8("Открыть"), folder, filter, QFileDialog::AcceptOpen);
}

QString DialogFileChooser::SaveFileName(QWidget* parent, const QString& folder,
                                        const QString& filter) {
  return AskFileName(parent, QString::fromUtf8("Сохранить как"), folder, filter,
                     QFileDialog::AcceptSave);
}

bool MayReplace(const QString& path, Feedback& feedback) {
  return !QFileInfo::exists(path) ||
         feedback.Message(QFileInfo(path).fileName().toStdString() + " уже существует.\nЗаменить?",
                          kCaptionWarning, MessageIcon::Warning,
                          MessageButtons::YesNo) == MessageAnswer::Yes;
}

}  // namespace zv
