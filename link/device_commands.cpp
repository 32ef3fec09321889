#include "link/device_commands.h"

namespace zv {
int ProgramDeviceCommand(ComPort& port, const std::string& password, Configuration& c,
                         const ProgramOptions& options, const std::function<void()>& portOpened) {
  return RunWithAccess(port, password, portOpened,
                       [&](const DeviceLink& link) { return ProgramDevice(link, c, options); });
}

int ReadDeviceCommand(ComPort& port, const std::string& password, Configuration& c,
                      const DefaultsFile& defaults, const ReadOptions& options,
                      const std::function<void()>& portOpened,
                      const std::function<void(int)>& readDone) {
  return RunWithAccess(port, password, portOpened, [&](const DeviceLink& link) {
    const int result = ReadDevice(link, c, defaults, options);
    if (readDone) readDone(result);
    return result;
  });
}

}  // namespace zv
