/*
 * Names, lists and writes dated backup copies of a device configuration in one folder and deletes
 * the oldest copies of the same address. A name joins the local time stamp and the device address,
 * with characters other than digits and Latin letters replaced. CopyNumber parses such names back,
 * so listing and pruning see only files of this naming pattern and of the given address.
 * SaveDeviceBackup creates the folder and picks a free name with a copy suffix. It saves a copy of
 * the configuration through SaveSettingsFile, then lists the folder again and removes the oldest
 * surplus copies.
 */
#include "model/device_backups.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <system_error>

#include "model/settings_file.h"

namespace zv {
namespace fs = std::filesystem;
namespace {

constexpr size_t kStampLength = 17;  // "ГГГГ-ММ-ДД_ЧЧММСС"

// The copy number of a name of the scheme for `address` (1 without a suffix), or 0 for any
// other name.
int CopyNumber(const std::string& name, const std::string& address) {
  // The address group is lazy, so a trailing underscore with one to six digits before ".dat" is
  // read as the copy number, and the address is what precedes it. The address must then equal the
  // given address exactly.
  static const std::regex scheme(R"(^(\d{4}-\d{2}-\d{2}_\d{6})_([0-9A-Za-z_]+?)(?:_(\d{1,6}))?\.dat$)");
  std::smatch m;
  if (!std::regex_match(name, m, scheme) || m[2].str() != address) return 0;
  // A name without a suffix counts as copy 1, so it sorts before its "_2" with the same stamp. A
  // suffix of "_0" gives 0, which callers treat as a name outside the pattern.
  return m[3].matched ? std::stoi(m[3].str()) : 1;
}

}  // namespace

std::string BackupAddressPart(const std::string& deviceAddress) {
  if (deviceAddress.empty()) return "0000";
  std::string part = deviceAddress;
  for (char& ch : part)
    if (!((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))) ch = '_';
  return part;
}

std::string BackupFileName(std::time_t when, const std::string& deviceAddress) {
  std::tm local{};
#ifdef _WIN32
  // The platform's reentrant local-time call fills the caller's own tm.
  localtime_s(&local, &when);
#else
  localtime_r(&when, &local);
#endif
  char stamp[32];
  // The stamp is 17 characters long, which is kStampLength, and the trailing copy suffix is parsed
  // after it.
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H%M%S", &local);
  return std::string(stamp) + "_" + BackupAddressPart(deviceAddress) + ".dat";
}

std::vector<std::string> BackupsOf(const std::string& folder, const std::string& deviceAddress) {
  const std::string address = BackupAddressPart(deviceAddress);
  std::vector<std::pair<std::pair<std::string, int>, std::string>> found;
  std::error_code ec;
  // The error_code overloads turn a missing or unreadable folder into an empty list instead of an
  // exception. An error during the walk ends the loop.
  for (fs::directory_iterator it(fs::path(folder), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Entries that match the name pattern but are not regular files, such as folders, are skipped.
    if (const int copy = CopyNumber(name, address); copy > 0 && it->is_regular_file(ec))
      found.push_back({{name.substr(0, kStampLength), copy}, it->path().string()});
  }
  // Entries sort by stamp text and then by copy number. The fixed-width stamp sorts in time order
  // as text, and numeric copies put "_10" after "_9". The path breaks any remaining tie.
  std::sort(found.begin(), found.end());
  std::vector<std::string> paths;
  for (auto& entry : found) paths.push_back(std::move(entry.second));
  return paths;
}

std::string SaveDeviceBackup(const Configuration& device, const std::string& folder, std::time_t when,
                             std::string& error) {
  std::error_code ec;
  // An existing folder is not an error for create_directories.
  fs::create_directories(fs::path(folder), ec);
  if (ec) {
    error = "Не удалось создать папку \"" + folder + "\": " + ec.message();
    return {};
  }
  const std::string name = BackupFileName(when, device.DeviceAddress);
  fs::path path = fs::path(folder) / fs::path(name);
  // The loop tries "_2", "_3" and so on until a name is free. name.size() - 4 strips ".dat".
  for (int copy = 2; fs::exists(path, ec); ++copy)
    path = fs::path(folder) / fs::path(name.substr(0, name.size() - 4) + "_" + std::to_string(copy) + ".dat");
  Configuration copy = device;  // saving renames the configuration after its file
  const std::string written = path.string();
  if (!SaveSettingsFile(copy, written, error)) return {};

  std::vector<std::string> kept = BackupsOf(folder, device.DeviceAddress);
  // The file just written is excluded by name, so pruning can never delete it.
  kept.erase(std::remove_if(kept.begin(), kept.end(),
                            [&](const std::string& p) { return fs::path(p).filename() == path.filename(); }),
             kept.end());
  const size_t keep = kBackupsPerAddress - 1;  // besides the one just written
  // kept is oldest first, so files are removed from the front until keep remain. For example, 120
  // other copies with keep 99 remove the first 21. Failed removals are ignored through ec.
  for (size_t i = 0; i + keep < kept.size(); ++i) fs::remove(fs::path(kept[i]), ec);
  return written;
}

}  // namespace zv
