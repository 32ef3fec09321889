/*
 * Turns the parsed device options into DeviceOptions. The port becomes a path or a COM index, the
 * baud an index into BaudListItems, and the password comes from the option or the environment.
 * ApplyDeviceOptions then copies only the port and speed onto a ComPort; the password stays in
 * DeviceOptions for the caller to pass on.
 */
#include "cli/device_options.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "link/port_names.h"

namespace zv::cli {
namespace {

// "COM1" … "COM8" in any letter case: its index; -1 otherwise.
int ComIndex(const std::string& name) {
  // Upper-cased first, so "com3" matches "COM3" and yields 2; the number of accepted names follows
  // PortListItems().size().
  std::string upper = name;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char ch) { return char(std::toupper(ch)); });
  for (int i = 0; i < int(PortListItems().size()); ++i)
    if (upper == "COM" + std::to_string(i + 1)) return i;
  return -1;
}

}  // namespace

bool ReadDeviceOptions(const ParsedArgs& args, DeviceOptions& options, std::string& error) {
  const auto port = args.Value(kPortOption.Name);
  if (!port || port->empty()) {
    error = "--port is needed";
    return false;
  }
  // Any '/' makes it a path, taken as given without checking that it exists.
  if (port->find('/') != std::string::npos) {
    options.PortPath = *port;
  } else if (int index = ComIndex(*port); index >= 0) {
    options.PortIndex = index;
  } else {
    error = "--port takes COM1 … COM8 or a device path, not '" + *port + "'";
    return false;
  }

  if (const auto baud = args.Value(kBaudOption.Name)) {
    const auto& items = BaudListItems();
    // An exact text match against the list, so "9600" is found but "09600" is not.
    const auto found = std::find(items.begin(), items.end(), *baud);
    if (found == items.end()) {
      error = "--baud takes one of 2400, 4800, 9600, 19200, 28800, 38400, 57600, 115200";
      return false;
    }
    options.BaudIndex = int(found - items.begin());
  }

  // `source` names where the password came from, so the error names the option or the variable and
  // never the value.
  std::string source = kPasswordOption.Name;
  if (const auto password = args.Value(kPasswordOption.Name)) {
    options.Password = *password;
  } else if (const char* fromEnvironment = std::getenv(kPasswordVariable)) {
    options.Password = fromEnvironment;
    source = kPasswordVariable;
  }
  // The device takes six digits; anything else would be cut or packed into a different code.
  const bool digits = std::all_of(options.Password.begin(), options.Password.end(),
                                  [](char ch) { return ch >= '0' && ch <= '9'; });
  // An empty password passes, since all_of over nothing is true, and means no password.
  if (!digits || options.Password.size() > 6) {
    error = source + ": the engineer password must be at most 6 digits";
    return false;
  }
  return true;
}

// The password is not copied onto the port.
void ApplyDeviceOptions(const DeviceOptions& options, ComPort& port) {
  port.PortIndex = options.PortIndex;
  port.PortPath = options.PortPath;
  port.BaudIndex = options.BaudIndex;
}

}  // namespace zv::cli
