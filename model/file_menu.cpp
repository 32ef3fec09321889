/*
 * Path, caption and save helpers for the file menu. Name and extension rules look only past the
 * last separator of either kind, so a dot in a folder name is not an extension. A folder that
 * cannot be created gives the executable's folder instead of an error.
 */
#include "model/file_menu.h"

#include <filesystem>
#include <system_error>

#include "model/settings_file.h"
#include "model/text_1251.h"

namespace zv {
namespace {

// Both separators count: a name may come from either platform's dialogs.
size_t NameStart(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? 0 : slash + 1;
}

}  // namespace

std::string FileNameOf(const std::string& path) { return path.substr(NameStart(path)); }

std::string WithDefaultExtension(const std::string& chosen, const std::string& extension) {
  // "C:\a.b\conf" has no dot after its separator and gets ".dat"; "conf.txt" is kept.
  if (chosen.find('.', NameStart(chosen)) != std::string::npos) return chosen;
  return chosen + extension;
}

std::string WithDatExtension(const std::string& chosen) {
  return WithDefaultExtension(chosen, ".dat");
}

std::string SettingsFolder(const std::string& executableDir) {
  return (std::filesystem::path(executableDir) / kSettingsFolderName).string();
}

std::string PrepareSettingsFolder(const std::string& executableDir) {
  return PrepareFolderBeside(executableDir, kSettingsFolderName);
}

std::string PrepareFolderBeside(const std::string& executableDir, const std::string& name) {
  const std::string folder = (std::filesystem::path(executableDir) / name).string();
  std::error_code ec;
  // Errors go to ec instead of throwing; is_directory then decides the result, so a folder that
  // already exists is returned.
  std::filesystem::create_directories(folder, ec);
  return std::filesystem::is_directory(folder, ec) ? folder : executableDir;
}

std::string MainWindowCaption(const Configuration& c) {
  std::string caption = std::string(kWindowCaptionBase) + " - " + FileNameOf(c.CurrentFileName);
  if (!c.ConfigStamp.empty()) caption += " ( " + Cp1251ToUtf8(c.ConfigStamp) + " )";
  return caption;
}

std::string SoftwareVersionText(const Configuration& c) {
  const auto [major, minor] = c.DeviceSoftwareVersion;
  // A major version of 0 stands for an unknown version.
  if (major == 0) return {};
  return "Версия ПО: v. " + std::to_string(major) + "." + std::to_string(minor);
}

bool SaveSettings(Configuration& c, const std::string& path, Feedback& feedback) {
  std::string error;
  if (SaveSettingsFile(c, path, error)) return true;
  // The text that SaveSettingsFile left in error is shown as it is.
  feedback.Error(error);
  return false;
}

bool SaveSettingsAs(Configuration& c, const std::string& chosen, Feedback& feedback) {
  return SaveSettings(c, WithDatExtension(chosen), feedback);
}

}  // namespace zv
