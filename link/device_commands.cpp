/*
 * Runs programming and reading inside RunWithAccess, which takes the port, password and portOpened
 * and calls a lambda with the DeviceLink. With a backup folder, programming first reads the whole
 * device into a separate configuration and saves it. ProgramDevice runs only after both succeed,
 * with the saved path as its SuccessNote.
 */
#include "link/device_commands.h"

#include <ctime>

#include "model/device_backups.h"
#include "model/set_defaults.h"

namespace zv {
namespace {

// Reads the device into a configuration of its own and keeps it in the backup folder. True
// with the path in `written`; otherwise the reason has been shown.
bool BackupDevice(const DeviceLink& link, const ProgramOptions& options, std::string& written) {
  // options.Defaults must be set whenever a backup folder is.
  const DefaultsFile& defaults = *options.Defaults;
  Configuration device;
  SetDefaults(device, defaults);
  ReadOptions quiet;
  // No success message for this read, since programming follows it.
  quiet.SuccessMessage.clear();
  if (ReadDevice(link, device, defaults, quiet) != 0) {
    link.Messages.Error("Копия устройства не считана: программирование не начато.");
    return false;
  }
  std::string error;
  written = SaveDeviceBackup(device, options.BackupFolder, std::time(nullptr), error);
  // An empty path means the save failed, with the reason in error.
  if (written.empty()) {
    link.Messages.Error("Копия устройства не сохранена: " + error + "\nПрограммирование не начато.");
    return false;
  }
  return true;
}

}  // namespace

int ProgramDeviceCommand(ComPort& port, const std::string& password, Configuration& c,
                         const ProgramOptions& options, const std::function<void()>& portOpened) {
  return RunWithAccess(port, password, portOpened, [&](const DeviceLink& link) {
    if (options.BackupFolder.empty()) return ProgramDevice(link, c, options);
    std::string written;
    if (!BackupDevice(link, options, written)) return 1;
    if (options.BackupWritten) *options.BackupWritten = written;
    // A copy, so the caller's options keep no note.
    ProgramOptions withNote = options;
    withNote.SuccessNote = "Копия устройства сохранена: " + written;
    return ProgramDevice(link, c, withNote);
  });
}

int ReadDeviceCommand(ComPort& port, const std::string& password, Configuration& c,
                      const DefaultsFile& defaults, const ReadOptions& options,
                      const std::function<void()>& portOpened) {
  return RunWithAccess(port, password, portOpened,
                       [&](const DeviceLink& link) { return ReadDevice(link, c, defaults, options); });
}

}  // namespace zv
