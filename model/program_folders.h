#pragma once
// Where the program finds its defaults file and keeps its own files; the one rule of the window
// program and the command-line tool.
//
// A program with its defaults file beside the executable (the build tree, an unpacked folder)
// is "portable" and keeps everything there. An installed program (its defaults file read-only
// in ../share/zuzavizar) never writes under its prefix: it works on a per-user copy of the
// defaults file in the user's configuration folder, made from the installed one on the first
// start (the installed file itself when no copy can be made), and keeps "Settings", "Capture"
// and "Firmware" in the user's data folder (the XDG folders).
#include <string>
#include <vector>

namespace zv {

inline constexpr const char* kDefaultsFileName = "ZavIved.ini";

struct ProgramFolders {
  std::string ExecutableDir;
  // The defaults file the program checks, reads and writes; when none was found, the path
  // beside the executable (whose check then fails as for any missing file).
  std::string DefaultsPath;
  std::string DataDir;  // the folder that holds "Settings", "Capture" and "Firmware"
  std::string ConfigDir;  // the folder of the user's copy and of the window's own settings
  bool Installed = false;
  bool Found = false;
  std::vector<std::string> Tried;  // where the defaults file was looked for, in order
};

// The folders of a program whose executable lies in `executableDir`.
ProgramFolders FindProgramFolders(const std::string& executableDir);
// The portable layout in `folder`, whether or not the file is there (tests, --defaults).
ProgramFolders PortableFolders(const std::string& folder);

// The folder of the running executable ("." when it cannot be found out).
std::string RunningExecutableDir();

// The user's configuration and data folders: $XDG_CONFIG_HOME and $XDG_DATA_HOME when they
// are absolute paths, otherwise ~/.config and ~/.local/share.
std::string UserConfigHome();
std::string UserDataHome();

}  // namespace zv
