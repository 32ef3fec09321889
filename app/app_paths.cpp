#include "app/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace zv {

AppPaths PathsIn(const QString& folder) {
  return {folder, QDir(folder).filePath(QStringLiteral("ZavIved.ini"))};
}

AppPaths PathsBesideExecutable() { return PathsIn(QCoreApplication::applicationDirPath()); }

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString FromLocalPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace zv
