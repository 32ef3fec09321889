#include "app/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace zv {
namespace {

const char* const kDefaultsName = "ZavIved.ini";
const char* const kInstalledData = "../share/zuzavizar";  // relative to the executable
const char* const kUserFolder = "zuzavizar";
const char* const kSettingsName = "zuzavizar.conf";

QString UserConfigFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
      .filePath(QLatin1String(kUserFolder));
}

// The per-user copy, made from the installed file when it is missing. When it cannot be made
// the installed file is read instead (the program still starts; profile changes then fail).
QString UserDefaultsCopy(const QString& installed) {
  const QString folder = UserConfigFolder();
  const QString copy = QDir(folder).filePath(QLatin1String(kDefaultsName));
  if (QFileInfo::exists(copy)) return copy;
  if (!QDir().mkpath(folder) || !QFile::copy(installed, copy)) return installed;
  // The installed file is read-only; the copy belongs to the user.
  QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ReadGroup | QFileDevice::ReadOther);
  return copy;
}

}  // namespace

AppPaths PathsIn(const QString& folder) {
  return {folder, QDir(folder).filePath(QLatin1String(kDefaultsName)), folder, false,
          QDir(folder).filePath(QLatin1String(kSettingsName))};
}

AppPaths PathsForExecutableDir(const QString& executableDir) {
  const QDir dir(executableDir);
  const QString installed =
      QDir::cleanPath(dir.filePath(QLatin1String(kInstalledData) + QLatin1Char('/') + kDefaultsName));
  if (QFileInfo::exists(dir.filePath(QLatin1String(kDefaultsName))) || !QFileInfo::exists(installed))
    return PathsIn(executableDir);
  const QString data = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                           .filePath(QLatin1String(kUserFolder));
  return {executableDir, UserDefaultsCopy(installed), data, true,
          QDir(UserConfigFolder()).filePath(QLatin1String(kSettingsName))};
}

AppPaths PathsBesideExecutable() {
  return PathsForExecutableDir(QCoreApplication::applicationDirPath());
}

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString FromLocalPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace zv
