#pragma once
// The options of the subcommands that talk to a device: --port COMn|PATH, --password DIGITS
// (or the environment variable ZV_PASSWORD, which keeps it out of the process list) and
// --baud N. The password is never printed.
#include <string>

#include "cli/arguments.h"
#include "link/com_port.h"

// The option lines of the device subcommands' --help (a macro, to be joined with their texts).
#define ZV_CLI_DEVICE_OPTIONS_HELP                                                               \
  "  --port COMn|PATH    COM1 … COM8 (mapped to a device file by ZV_COM1 … ZV_COM8, otherwise\n" \
  "                      /dev/ttyS0 … /dev/ttyS7) or a device path such as /dev/ttyUSB0\n"     \
  "  --password DIGITS   the engineer password, at most 6 digits (default: none); the\n"       \
  "                      environment variable ZV_PASSWORD gives it without showing it in\n"    \
  "                      the process list\n"                                                   \
  "  --baud N            2400, 4800, 9600, 19200, 28800, 38400, 57600 or 115200 (default)\n"

namespace zv::cli {

inline constexpr OptionSpec kPortOption{"--port", true};
inline constexpr OptionSpec kPasswordOption{"--password", true};
inline constexpr OptionSpec kBaudOption{"--baud", true};
inline constexpr const char* kPasswordVariable = "ZV_PASSWORD";

struct DeviceOptions {
  int PortIndex = 0;     // COM1 = 0, when PortPath is empty
  std::string PortPath;  // a device path given instead of a COM name
  int BaudIndex = kDefaultBaudItem;
  std::string Password;
};

// False with `error` set (never holding the password) when an option is missing or wrong.
bool ReadDeviceOptions(const ParsedArgs& args, DeviceOptions& options, std::string& error);

// Chooses the port and speed on a ComPort as the programming page does.
void ApplyDeviceOptions(const DeviceOptions& options, ComPort& port);

}  // namespace zv::cli
