/*
 * Turns a folder layout into AppPaths of QStrings, with the settings file named inside the
 * configuration folder; the layout comes from FindProgramFolders for an executable's folder or
 * from PortableFolders for a given one. Paths pass between Qt and the core through QFile's
 * file-system encoding, in both directions.
 */
#include "app/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "model/program_folders.h"

namespace zv {
namespace {

const char* const kSettingsName = "zuzavizar.conf";
const char* const kBackupsFolder = "Backups";

// The braced values follow the declaration order of AppPaths: ApplicationDir, DefaultsPath,
// DataDir, Installed, SettingsPath. Reordering the struct's fields would misplace them.
AppPaths FromFolders(const ProgramFolders& folders) {
  return {FromLocalPath(folders.ExecutableDir), FromLocalPath(folders.DefaultsPath),
          FromLocalPath(folders.DataDir), folders.Installed,
          QDir(FromLocalPath(folders.ConfigDir)).filePath(QLatin1String(kSettingsName))};
}

}  // namespace

AppPaths PathsIn(const QString& folder) { return FromFolders(PortableFolders(LocalPath(folder))); }

AppPaths PathsForExecutableDir(const QString& executableDir) {
  return FromFolders(FindProgramFolders(LocalPath(executableDir)));
}

AppPaths PathsBesideExecutable() {
  return PathsForExecutableDir(QCoreApplication::applicationDirPath());
}

QString BackupsFolder(const AppPaths& paths) {
  return QDir(paths.DataDir).filePath(QLatin1String(kBackupsFolder));
}

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString FromLocalPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace zv
