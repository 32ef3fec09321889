#pragma once
// Where the program finds its files: everything lies beside the executable.
#include <QString>
#include <string>

namespace zv {

struct AppPaths {
  QString ApplicationDir;  // folder of the executable
  QString DefaultsPath;    // ApplicationDir + "ZavIved.ini"
};

AppPaths PathsBesideExecutable();
AppPaths PathsIn(const QString& folder);

// A path as the core's file routines take it (the file system's encoding).
std::string LocalPath(const QString& path);
QString FromLocalPath(const std::string& path);

}  // namespace zv
