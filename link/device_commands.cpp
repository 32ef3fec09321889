#include "link/device_commands.h"

namespace zv {
int ProgramDeviceCommand(ComPort& port, const std::string& password, Configuration& c,
                         const ProgramOptions& options, const std::function<void()>& portOpened) {
  return RunWithAccess(port, password, portOpened,
                       [&](const DeviceLink& link) { return ProgramDevice(link, c, options); });
}

int ReadDeviceCommand(ComPort& port, const std::string& password, Configuration& c,
                      const DefaultsFile& defaults, const ReadOptions& options,
                      const std::function<void()>& portOpened) {
  return RunWithAccess(port, password, portOpened,
                       [&](const DeviceLink& link) { return ReadDevice(link, c, defaults, options); });
}

}  // namespace zv
