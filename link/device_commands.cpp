#include "link/device_commands.h"

namespace zv {
namespace {

int RunWithAccess(ComPort& port, const std::string& password, const std::function<void()>& portOpened,
                  const std::function<int(const DeviceLink&)>& operation) {
  if (int opened = port.OpenPort(); opened != 0) return opened;
  if (portOpened) portOpened();
  const DeviceLink link = LinkOf(port);
  int result = kDeviceError;
  if (!TakeAccess(link, password)) {
    result = operation(link);
    if (result != 0) link.Messages.SetProgress(0);
  }
  port.ClosePort();
  return result;
}

}  // namespace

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
