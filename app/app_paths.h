#pragma once
// Where the program finds its files. A program with its defaults file beside the executable
// (the build tree, an unpacked folder) is "portable" and keeps everything there. An installed
// program (its defaults file in ../share/zuzavizar) never writes under its prefix: it works on
// a per-user copy of the defaults file and keeps its own settings in the user's configuration
// folder, and "Settings", "Capture" and "Firmware" in the user's data folder (the XDG folders).
#include <QString>
#include <string>

namespace zv {

struct AppPaths {
  QString ApplicationDir;  // folder of the executable
  QString DefaultsPath;    // the defaults file the program checks, reads and writes
  QString DataDir;         // the folder that holds "Settings", "Capture" and "Firmware"
  bool Installed = false;
  QString SettingsPath;    // the program's own per-user settings (the recent files)
};

// The paths of a program whose executable lies in `executableDir`; for an installed program
// the per-user copy of the defaults file is made from the installed one on first start.
AppPaths PathsForExecutableDir(const QString& executableDir);
AppPaths PathsBesideExecutable();
// The portable layout in `folder` (tests).
AppPaths PathsIn(const QString& folder);

// A path as the core's file routines take it (the file system's encoding).
std::string LocalPath(const QString& path);
QString FromLocalPath(const std::string& path);

}  // namespace zv
