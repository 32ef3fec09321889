#pragma once
// Where the window program finds its files, in Qt's strings; the rule itself, shared with the
// command-line tool, is FindProgramFolders (model/program_folders.h).
#include <QString>
#include <string>

namespace zv {

struct AppPaths {
  QString ApplicationDir;  // folder of the executable
  QString DefaultsPath;    // the defaults file the program checks, reads and writes
  QString DataDir;         // the folder that holds "Settings", "Capture" and "Firmware"
  bool Installed = false;
  QString SettingsPath;    // the program's own per-user settings (recent files, the programming ticks)
};

// The paths of a program whose executable lies in `executableDir`; for an installed program
// the per-user copy of the defaults file is made from the installed one on first start.
AppPaths PathsForExecutableDir(const QString& executableDir);
AppPaths PathsBesideExecutable();
// The portable layout in `folder` (tests).
AppPaths PathsIn(const QString& folder);

// "Backups" beside "Settings": the copies of devices kept before programming and after reading.
QString BackupsFolder(const AppPaths& paths);

// A path as the core's file routines take it (the file system's encoding).
std::string LocalPath(const QString& path);
QString FromLocalPath(const std::string& path);

}  // namespace zv
