#include "model/program_folders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "model/replace_file.h"

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace zv {
namespace {

namespace fs = std::filesystem;

const char* const kInstalledData = "../share/zuzavizar";  // relative to the executable
const char* const kUserFolder = "zuzavizar";

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

#ifdef _WIN32
// Windows keeps both in the user's local application data.
std::string XdgFolder(const char*, const char*) {
  const char* local = std::getenv("LOCALAPPDATA");
  return local && *local ? local : ".";
}
#else
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/";
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are to be
// ignored), otherwise its default under the home folder.
std::string XdgFolder(const char* variable, const char* besideHome) {
  if (const char* value = std::getenv(variable); value && fs::path(value).is_absolute()) return value;
  return (fs::path(HomeFolder()) / besideHome).string();
}
#endif

fs::path UserConfigDir() { return fs::path(UserConfigHome()) / kUserFolder; }

// The per-user copy, made from the installed file when it is missing. When it cannot be made
// the installed file is read instead (the program still works; profile changes then fail).
std::string UserDefaultsCopy(const fs::path& installed) {
  const fs::path folder = UserConfigDir();
  const fs::path copy = folder / kDefaultsFileName;
  if (IsFile(copy)) return copy.string();
  std::ifstream in(installed, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::string reason;
  // Written whole or not at all: another program starting at the same moment never reads a
  // half-made copy. The copy belongs to the user, whatever the installed file's mode.
  if (!in || ec || !ReplaceFileContents(copy.string(), bytes, reason)) return installed.string();
  return copy.string();
}

}  // namespace

ProgramFolders PortableFolders(const std::string& folder) {
  const std::string beside = (fs::path(folder) / kDefaultsFileName).string();
  return {folder, beside, folder, folder, false, IsFile(beside), {beside}};
}

ProgramFolders FindProgramFolders(const std::string& executableDir) {
  ProgramFolders portable = PortableFolders(executableDir);
  if (portable.Found) return portable;
  const fs::path installed =
      (fs::path(executableDir) / kInstalledData / kDefaultsFileName).lexically_normal();
  portable.Tried.push_back(installed.string());
  if (!IsFile(installed)) return portable;
  const std::string data = (fs::path(UserDataHome()) / kUserFolder).string();
  return {executableDir, UserDefaultsCopy(installed), data, UserConfigDir().string(), true, true,
          portable.Tried};
}

std::string RunningExecutableDir() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : self.parent_path().string();
}

std::string UserConfigHome() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }
std::string UserDataHome() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

}  // namespace zv
