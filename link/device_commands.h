#pragma once
// "Загрузить" and "Считать" of the programming page without the window: open the port, take
// access with the engineer password, program or read, and close the port in every case.
#include <functional>
#include <string>

#include "link/com_port.h"
#include "link/program_device.h"
#include "link/read_device.h"

namespace zv {

// 0 when the device has been programmed; otherwise the failing step's nonzero result (reported).
int ProgramDeviceCommand(ComPort& port, const std::string& password, Configuration& c,
                         const ProgramOptions& options = {},
                         const std::function<void()>& portOpened = {});

// 0 when the configuration has been read; a failed read leaves `c` as it was.
[[nodiscard]] int ReadDeviceCommand(ComPort& port, const std::string& password, Configuration& c,
                      const DefaultsFile& defaults, const ReadOptions& options = {},
                      const std::function<void()>& portOpened = {});

}  // namespace zv
